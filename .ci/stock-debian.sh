#!/bin/bash
# A contributor's first hour on a stock Debian 12, as the README says it: a fresh Debian root of
# this machine's architecture with the essential packages, apt and git alone, made by mmdebstrap
# from the archive apt uses here, and in it a clone of the last commit. There, as root with no
# standard input: what needs.txt's build line names is installed, then the README's play command
# runs (the story on an empty input) and its test command; then what the web line names, and
# the web preset.
# It runs in mount and PID namespaces of its own, which end with it, and all in them, however
# this ends; the root is in this script's scratch folder (.ci/debian-root.sh enters it). Needs
# root.
# Usage: stock-debian.sh
set -euo pipefail
if [ "${1:-}" = --inside ]; then
    work=$2
    root=$work/root
    # shellcheck source-path=SCRIPTDIR source=../cmake/debian-archive.sh
    . "$(dirname "$0")/../cmake/debian-archive.sh"
    started=$SECONDS
    # shellcheck disable=SC2086 # one word a sources file
    mmdebstrap --quiet --mode=root --variant=apt --include=git "$codename" "$root" $sources \
        >"$work/mmdebstrap.log" 2>&1 || { cat "$work/mmdebstrap.log" >&2; exit 1; }
    echo "== a stock Debian $codename root, made in $((SECONDS - started)) s"
    # shellcheck source-path=SCRIPTDIR source=debian-root.sh
    . "$(dirname "$0")/debian-root.sh"
    enter_debian_root "$root"
    exec env -i HOME=/root PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin \
        TERM=dumb /bin/bash -c '
        set -eu
        cd /hero
        export DEBIAN_FRONTEND=noninteractive
        step() { echo "== $1 ($((SECONDS - started)) s so far)"; }
        started=$SECONDS
        apt-get update -qq
        step "the build line"
        apt-get install -y -q $(sed -n "s/^build: //p" packaging/debian/needs.txt) |
            grep -E "^(Need to get|After this operation)"
        step "the play command"
        cmake --workflow --preset default >/dev/null && ./build/default/hero
        step "the test command"
        cmake --workflow --preset tests >/tmp/tests.log 2>&1 || { tail -n 60 /tmp/tests.log; exit 1; }
        tail -n 3 /tmp/tests.log
        step "the web line"
        apt-get install -y -q $(sed -n "s/^web: //p" packaging/debian/needs.txt) |
            grep -E "^(Need to get|After this operation)"
        step "the web preset"
        cmake --workflow --preset web >/tmp/web.log 2>&1 || { tail -n 60 /tmp/web.log; exit 1; }
        tail -n 3 /tmp/web.log
        step "done"' </dev/null
fi

# shellcheck source-path=SCRIPTDIR source=scratch.sh
. "$(dirname "$0")/scratch.sh"
unshare --mount --pid --fork --kill-child --propagation private "$0" --inside "$work" &
inside=$!
# Ended first, with all in its namespaces, when this ends before it: by SIGKILL, as unshare
# ignores SIGTERM while it waits.
trap 'kill -KILL "$inside" 2>/dev/null || true; wait "$inside" 2>/dev/null || true; rm -rf "$work"' EXIT
wait "$inside"
