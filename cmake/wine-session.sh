#!/bin/sh
# Runs a command (a test program that starts hero.exe under wine) inside a Wine session of its
# own: the prefix given, created on first use, and one wineserver kept alive for the whole
# command, so each run of hero.exe starts Wine only once. The session ends with the command,
# however it ends. Everything Wine starts in the background is cut off from the caller's output,
# or whoever reads it would wait for it.
# Usage: wine-session.sh path/to/wine-prefix command [argument...]
set -eu
[ $# -ge 2 ] || {
    echo "usage: $0 path/to/wine-prefix command [argument...]" >&2
    exit 2
}
WINEPREFIX=$(realpath -m "$1")
shift
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
mkdir -p "$WINEPREFIX"
trap 'wineserver -k </dev/null >/dev/null 2>&1 || true' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
wineserver -p </dev/null >/dev/null 2>&1
# Wine's own services start here, before the command's first case runs.
wineboot --init </dev/null >/dev/null 2>&1
"$@"
