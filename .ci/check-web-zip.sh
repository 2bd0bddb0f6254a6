#!/bin/sh
# Unzips the web zip into a folder of its own, checks that it holds one folder named like the zip
# with the page and its license, and that the page is, byte for byte, the page a web build of the
# same commit made and its page tests played: the release builds it the same way.
# Usage: check-web-zip.sh path/to/hero-<version>-web.zip path/to/build/web/hero.html
set -eu
zip=$(realpath "$1")
tested=$(realpath "$2")
# shellcheck source-path=SCRIPTDIR source=scratch.sh
. "$(dirname "$0")/scratch.sh"

folder=$(basename "$zip" .zip)
(cd "$work" && unzip -q "$zip")
[ "$(ls "$work")" = "$folder" ]
[ "$(ls "$work/$folder")" = "$(printf 'LICENSE.txt\nhero.html')" ]
cmp "$work/$folder/hero.html" "$tested" || {
    echo "$zip: its page is not the page the web build tested; build and test the web preset" \
        "at this commit first" >&2
    exit 1
}
echo "unzipped; its page is the page the web build tested: $zip"
