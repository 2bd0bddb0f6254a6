#!/bin/sh
# Checks every file git tracks against what .editorconfig asks of it, as the editorconfig tool
# (Debian's editorconfig) reads the rules for that file: UTF-8, LF line ends, a final newline,
# no trailing blanks, indentation without tabs. Prints each file that breaks a rule, and fails
# if any does. The rules of all files are read at once, and each rule is checked over all the
# files it holds for at once, so the check takes a handful of processes, not some per file.
# Usage: check-editorconfig.sh (from anywhere in the checkout)
set -eu
cd "$(git rev-parse --show-toplevel)"
# shellcheck source-path=SCRIPTDIR source=scratch.sh
. "$(dirname "$0")/scratch.sh"

# Each tracked file (that is there) with each rule it holds for: "rule file" lines.
git ls-files -z | xargs -0 sh -c 'for f; do [ -f "$f" ] && printf "%s\n" "$PWD/$f"; done' sh |
    tr '\n' '\0' | xargs -0 editorconfig |
    sed -n "s|^\[$PWD/\(.*\)\]\$|\1|p; s|^\(charset=utf-8\)\$|&|p; s|^\(end_of_line=lf\)\$|&|p; s|^\(insert_final_newline=true\)\$|&|p; s|^\(trim_trailing_whitespace=true\)\$|&|p; s|^\(indent_style=space\)\$|&|p" |
    awk '/=/ { print $0 " " file; next } { file = $0 }' >"$work/rules"
# The files a rule holds for, one a line.
holding() {
    sed -n "s|^$1 ||p" "$work/rules"
}
# Prints each of the files a rule holds for that `command` (run on them all at once, listing
# the ones that break it) lists, with what is wrong.
breaking() {
    rule=$1 what=$2
    shift 2
    holding "$rule" | tr '\n' '\0' | xargs -0 -r "$@" | sed "s|\$|: $what|" >>"$work/broken"
}
tab=$(printf '\t')
cr=$(printf '\r')
: >"$work/broken"
breaking charset=utf-8 "not UTF-8" env LC_ALL=C.UTF-8 grep -laxv '.*'
breaking end_of_line=lf "has a CR line end" grep -l "$cr"
breaking trim_trailing_whitespace=true "has trailing blanks" grep -l "[ $tab]\$"
breaking indent_style=space "indents with a tab" grep -l "^ *$tab"
# The last byte of each file that is not empty, in the files' order: a line feed, or not.
holding insert_final_newline=true | tr '\n' '\0' |
    xargs -0 -r sh -c 'find "$@" -maxdepth 0 -size +0c -print' sh >"$work/nonempty"
tr '\n' '\0' <"$work/nonempty" | xargs -0 -r tail -q -c 1 | od -An -v -tx1 | tr -s ' ' '\n' |
    sed '/^$/d' | paste -d ' ' - "$work/nonempty" |
    sed -n 's|^\([0-9a-f]*\) \(.*\)$|\1 \2|; /^0a /d; s|^[0-9a-f]* \(.*\)$|\1: does not end with a newline|p' \
    >>"$work/broken"
if [ -s "$work/broken" ]; then
    sort "$work/broken" >&2
    exit 1
fi
