#!/bin/sh
# Unzips the Windows zip into a folder of its own and plays every transcript on the hero.exe found
# there, under Wine in a prefix of its own; also checks the text files end their lines in CRLF.
# Usage: check-windows-zip.sh path/to/hero-<version>-windows-x86_64.zip path/to/hero_program_tests
set -eu
zip=$(realpath "$1")
program_tests=$(realpath "$2")
work=$(mktemp -d)
export WINEPREFIX="$work/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
trap 'wineserver -k </dev/null >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

mkdir "$work/unzipped"
(cd "$work/unzipped" && unzip -q "$zip")
[ "$(ls "$work/unzipped")" = "$(printf 'LICENSE.txt\nREADME.txt\nhero.exe')" ]
for text in README.txt LICENSE.txt; do
    # Every line ends in CRLF: none ends without a CR.
    if grep -qv "$(printf '\r')\$" "$work/unzipped/$text"; then
        echo "$text has a line that does not end in CRLF" >&2
        exit 1
    fi
done

mkdir "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1
wineboot --init </dev/null >/dev/null 2>&1
HERO_TEST_RUN_UNDER=wine HERO_TEST_PROGRAM="$work/unzipped/hero.exe" \
    "$program_tests" --gtest_filter='Runs/Transcript.*' --gtest_brief=1
echo "unzipped, text in CRLF, played every transcript under Wine: $zip"
