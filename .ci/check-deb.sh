#!/bin/sh
# Checks a built .deb as a distribution checks its own: lintian --pedantic must say nothing but
# what the package overrides, hardening-check must find every protection it can see in the
# program, and check-hardening.sh the rest. Then installs it, runs the program tests on the hero
# found on PATH (with /usr/games on it, as on a player's), checks the manual page is there, and
# removes the package again.
# The package is installed, played and removed in namespaces of this script's own (mount, PID),
# over a layer on the system's /usr, /etc and /var that takes every change and goes with them
# (overlayfs on a tmpfs): the machine's own package database never sees it, however this ends,
# and a hero package the machine has stays as it is.
# A package for another architecture (arm64, armhf) installs beside that architecture's own
# libraries (Debian's multiarch), and its program runs under qemu-user (emulators.sh).
# Needs root.
# Usage: check-deb.sh path/to/hero.deb path/to/its/build/folder path/to/hero_program_tests
set -eu
if [ "${1:-}" = --installed-in-a-layer ]; then
    shift
    deb=$1
    program_tests=$2
    layer=$3
    mount -t tmpfs hero-layer "$layer"
    for folder in usr etc var; do
        mkdir "$layer/$folder" "$layer/$folder-work"
        mount -t overlay overlay \
            -o "lowerdir=/$folder,upperdir=$layer/$folder,workdir=$layer/$folder-work" "/$folder"
    done
    dpkg -i "$deb" >/dev/null
    PATH=$PATH:/usr/games
    [ "$(command -v hero)" = /usr/games/hero ]
    arch=$(dpkg-deb --field "$deb" Architecture)
    if [ "$arch" = "$(dpkg --print-architecture)" ]; then
        HERO_TEST_PROGRAM=hero "$program_tests" --gtest_brief=1
    else
        . "$(dirname "$0")/emulators.sh"
        cpu=$(dpkg-architecture --host-arch "$arch" --query DEB_HOST_GNU_CPU 2>/dev/null)
        HERO_TEST_RUN_UNDER=$(emulator_for "$cpu") HERO_TEST_PROGRAM=$(command -v hero) \
            HERO_TEST_TIME_SCALE="$(emulator_time_scale)" "$program_tests" --gtest_brief=1
    fi
    [ -f /usr/share/man/man6/hero.6.gz ]
    man -l /usr/share/man/man6/hero.6.gz 2>/dev/null | grep -q 'EXIT STATUS' ||
        zcat /usr/share/man/man6/hero.6.gz | grep -q '^\.SH EXIT STATUS'
    dpkg -r hero >/dev/null
    [ ! -e /usr/games/hero ]
    echo "installed, the program tests passed on hero from PATH ($arch), manual page present," \
        "removed: $deb"
    exit
fi

deb=$(realpath "$1")
build=$2
program_tests=$(realpath "$3")
# shellcheck source-path=SCRIPTDIR source=scratch.sh
. "$(dirname "$0")/scratch.sh"

lintian --pedantic --fail-on error,warning,info,pedantic "$deb" 2>/dev/null
mkdir "$work/unpacked" "$work/layer"
dpkg-deb -x "$deb" "$work/unpacked"
hardening-check --nofortify --nocfprotection "$work/unpacked/usr/games/hero"
"$(dirname "$0")/check-hardening.sh" "$work/unpacked/usr/games/hero" "$build"

unshare --mount --pid --mount-proc --propagation private --fork --kill-child \
    "$0" --installed-in-a-layer "$deb" "$program_tests" "$work/layer"
