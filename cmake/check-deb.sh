#!/bin/sh
# Installs the built .deb, runs the transcript tests against hero found on PATH, checks the
# manual page is there, and removes the package again. Needs root.
# Usage: check-deb.sh path/to/hero.deb path/to/hero_program_tests
set -eu
deb=$1
program_tests=$2
dpkg -i "$deb" >/dev/null
trap 'dpkg -r hero >/dev/null' EXIT

[ "$(command -v hero)" = /usr/bin/hero ]
HERO_TEST_PROGRAM=hero "$program_tests" --gtest_filter='Runs/Transcript.*' --gtest_brief=1
[ -f /usr/share/man/man6/hero.6.gz ] || [ -f /usr/share/man/man6/hero.6 ]
echo "installed, played every transcript from PATH, manual page present: $deb"
