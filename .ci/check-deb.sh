#!/bin/sh
# Checks a built .deb as a distribution checks its own: lintian --pedantic must say nothing but
# what the package overrides, hardening-check must find every protection it can see in the
# program, and check-hardening.sh the rest. Then installs it, runs the program tests on the hero
# found on PATH (with /usr/games on it, as on a player's), checks the manual page is there, and
# removes the package again.
# A package for another architecture (arm64, armhf) installs beside that architecture's own
# libraries (Debian's multiarch), and its program runs under qemu-user.
# Needs root.
# Usage: check-deb.sh path/to/hero.deb path/to/its/build/folder path/to/hero_program_tests
set -eu
deb=$1
build=$2
program_tests=$3

lintian --pedantic --fail-on error,warning,info,pedantic "$deb" 2>/dev/null
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
hardening-check --nofortify --nocfprotection "$unpacked/usr/games/hero"
"$(dirname "$0")/check-hardening.sh" "$unpacked/usr/games/hero" "$build"

dpkg -i "$deb" >/dev/null
trap 'rm -rf "$unpacked"; dpkg -r hero >/dev/null' EXIT

PATH=$PATH:/usr/games
[ "$(command -v hero)" = /usr/games/hero ]
arch=$(dpkg-deb --field "$deb" Architecture)
if [ "$arch" = "$(dpkg --print-architecture)" ]; then
    HERO_TEST_PROGRAM=hero "$program_tests" --gtest_brief=1
else
    cpu=$(dpkg-architecture --host-arch "$arch" --query DEB_HOST_GNU_CPU 2>/dev/null)
    HERO_TEST_RUN_UNDER="qemu-$cpu" HERO_TEST_PROGRAM=$(command -v hero) HERO_TEST_TIME_SCALE=3 \
        "$program_tests" --gtest_brief=1
fi
[ -f /usr/share/man/man6/hero.6.gz ]
man -l /usr/share/man/man6/hero.6.gz 2>/dev/null | grep -q 'EXIT STATUS' || zcat /usr/share/man/man6/hero.6.gz | grep -q '^\.SH EXIT STATUS'
echo "installed, the program tests passed on hero from PATH ($arch), manual page present: $deb"
