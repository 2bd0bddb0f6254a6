#!/bin/sh
# Unzips the web zip into a folder of its own, checks that it holds one folder named like the zip
# with the page and its license, and plays one case both ways on the page found there, in
# headless Chromium, with the page tests of a web build (after its own tests have run).
# Usage: check-web-zip.sh path/to/hero-<version>-web.zip path/to/build/web
set -eu
zip=$(realpath "$1")
web=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

folder=$(basename "$zip" .zip)
(cd "$work" && unzip -q "$zip")
[ "$(ls "$work")" = "$folder" ]
[ "$(ls "$work/$folder")" = "$(printf 'LICENSE.txt\nhero.html')" ]
cd "$web/tests/web/page-tests"
HERO_WEB_GROUP=attack_goblin HERO_WEB_PAGE="$work/$folder/hero.html" \
    HERO_WEB_EXPECTED="$web/tests/web/web_expected_page.js" \
    HERO_CHROMIUM="$(command -v chromium)" HERO_WEB_SHOTS="$work" node --test page.test.js
echo "unzipped and played a story on the page: $zip"
