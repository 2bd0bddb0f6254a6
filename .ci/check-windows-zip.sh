#!/bin/sh
# Unzips the Windows zip into a folder of its own and checks what it holds: one folder named like
# the zip, with hero.exe stripped, at most 1 MiB, importing only DLLs that come with Windows, and
# marked for ASLR (dynamic base, high-entropy VA) and DEP (NX compatible), with the game's icon
# and version information of the zip's version; text files in CRLF.
# Then runs the program tests on that hero.exe under Wine, in a prefix of its own, where Wine can
# run it: on an x86_64 machine. Elsewhere it says so, and the release's bytes being the same as an
# x86_64 builder's stand for the run.
# Usage: check-windows-zip.sh path/to/hero-<version>-windows-x86_64.zip path/to/hero_program_tests
set -eu
zip=$(realpath "$1")
program_tests=$(realpath "$2")
# shellcheck source-path=SCRIPTDIR source=scratch.sh
. "$(dirname "$0")/scratch.sh"
checked=$zip
# shellcheck source-path=SCRIPTDIR source=fail.sh
. "$(dirname "$0")/fail.sh"

folder=$(basename "$zip" .zip)
mkdir "$work/unzipped"
(cd "$work/unzipped" && unzip -q "$zip")
[ "$(ls "$work/unzipped")" = "$folder" ] || fail "does not unpack into the one folder $folder"
unzipped=$work/unzipped/$folder
[ "$(ls "$unzipped")" = "$(printf 'LICENSE.txt\nREADME.txt\nhero.exe')" ] ||
    fail "holds other files than hero.exe, README.txt and LICENSE.txt"
for text in README.txt LICENSE.txt; do
    # Every line ends in CRLF: none ends without a CR.
    if grep -qv "$(printf '\r')\$" "$unzipped/$text"; then
        fail "$text has a line that does not end in CRLF"
    fi
done

exe=$unzipped/hero.exe
size=$(stat -c %s "$exe")
[ "$size" -le 1048576 ] || fail "hero.exe is $size bytes, more than 1 MiB"
headers=$(x86_64-w64-mingw32-objdump -h "$exe")
if echo "$headers" | grep -q -E ' \.(debug|zdebug)'; then
    fail "hero.exe still has debugging sections"
fi
pe=$(x86_64-w64-mingw32-objdump -p "$exe")
echo "$pe" | grep -q -E '^[[:space:]]+symbols stripped$' || fail "hero.exe still has symbols"
for flag in HIGH_ENTROPY_VA DYNAMIC_BASE NX_COMPAT; do
    echo "$pe" | grep -q -E "^[[:space:]]+$flag\$" || fail "hero.exe is not marked $flag"
done
resources=$(wrestool --list "$exe")
echo "$resources" | grep -q -- '--type=14 .*\[type=group_icon' || fail "hero.exe has no icon"
version=${folder#hero-}
version=${version%%-*}
wrestool --extract --raw --type=16 "$exe" | strings -e l | grep -qx "$version" ||
    fail "hero.exe's version information does not say $version"
imports=$(echo "$pe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
[ "$imports" = "kernel32.dll msvcrt.dll " ] || fail "hero.exe imports more than Windows' own DLLs: $imports"

if [ "$(uname -m)" = x86_64 ]; then
    . "$(dirname "$0")/emulators.sh"
    HERO_TEST_RUN_UNDER=wine HERO_TEST_PROGRAM="$exe" HERO_TEST_TIME_SCALE="$(emulator_time_scale)" \
        "$(dirname "$0")/../cmake/wine-session.sh" "$work/wine-prefix" "$program_tests" --gtest_brief=1
    tested="the program tests passed on it under Wine"
else
    tested="not run: Wine runs hero.exe on x86_64 alone, and this is $(uname -m)"
fi
echo "unzipped into $folder/: hero.exe $size bytes, stripped, ASLR and DEP, icon and version" \
    "$version, imports $imports;" \
    "text in CRLF; $tested: $zip"
