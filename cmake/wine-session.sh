#!/bin/sh
# Starts or stops the Wine session the Windows tests run in: one prefix (WINEPREFIX, inside the
# build tree) and one wineserver kept alive across all cases, so each case starts Wine only once.
# Everything Wine starts in the background is cut off from the caller's output, or the test
# runner would wait for it.
set -eu
case "${1:-}" in
    start)
        mkdir -p "$WINEPREFIX"
        wineserver -p </dev/null >/dev/null 2>&1
        # Creates the prefix on first use and starts Wine's own services before any case runs.
        wineboot --init </dev/null >/dev/null 2>&1
        ;;
    stop)
        wineserver -k </dev/null >/dev/null 2>&1 || true
        ;;
    *)
        echo "usage: $0 start|stop" >&2
        exit 2
        ;;
esac
