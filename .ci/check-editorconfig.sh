#!/bin/sh
# Checks every file git tracks against what .editorconfig asks of it, as the editorconfig tool
# (Debian's editorconfig) reads the rules for that file: UTF-8, LF line ends, a final newline,
# no trailing blanks, indentation without tabs. Prints each file that breaks a rule, and fails
# if any does.
# Usage: check-editorconfig.sh (from anywhere in the checkout)
set -eu
cd "$(git rev-parse --show-toplevel)"
status=0
fail() {
    echo "$1: $2" >&2
    status=1
}
tab=$(printf '\t')
cr=$(printf '\r')
for file in $(git ls-files); do
    [ -f "$file" ] || continue
    rules=$(editorconfig "$PWD/$file")
    has() { echo "$rules" | grep -qx "$1"; }
    if has 'charset=utf-8' && ! iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1; then
        fail "$file" "not UTF-8"
    fi
    if has 'end_of_line=lf' && grep -q "$cr" "$file"; then
        fail "$file" "has a CR line end"
    fi
    if has 'insert_final_newline=true' && [ -s "$file" ] && [ "$(tail -c 1 "$file" | od -An -c | tr -d ' ')" != '\n' ]; then
        fail "$file" "does not end with a newline"
    fi
    if has 'trim_trailing_whitespace=true' && grep -q "[ $tab]\$" "$file"; then
        fail "$file" "has trailing blanks"
    fi
    if has 'indent_style=space' && grep -q "^ *$tab" "$file"; then
        fail "$file" "indents with a tab"
    fi
done
exit $status
