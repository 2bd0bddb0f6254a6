#!/bin/sh
# Installs the built .deb, plays one ending with hero from PATH, checks the manual page is
# there, and removes the package again. Needs root; usage: check-deb.sh path/to/hero.deb
set -eu
deb=$1
dpkg -i "$deb" >/dev/null
trap 'dpkg -r hero >/dev/null' EXIT

played=$(printf 'Ann axe 2\n' | hero; echo "status $?")
expected=$(printf '%s\n' \
    "Enter your hero's name:" \
    "Enter you weapon of choice:" \
    "" \
    "The brave and fearless Ann was walking oneday in an open field. " \
    "As Ann walked over the horizion, he noticed trouble afoot. " \
    "The presence of danger could be felt around Ann's ankles. " \
    "What should Ann do now. " \
    "Press 1 to Examine or 2 to Ignore" \
    "" \
    "You feel uneasy about the situation and move along. You failed to attack and all of the villagers lose their lives" \
    "Press Enter to continue . . . " \
    "status 0")
if [ "$played" != "$expected" ]; then
    echo "the installed hero did not play as expected:" >&2
    printf '%s\n' "$played" >&2
    exit 1
fi
[ "$(command -v hero)" = /usr/bin/hero ]
[ -f /usr/share/man/man6/hero.6.gz ] || [ -f /usr/share/man/man6/hero.6 ]
echo "installed, played one ending from PATH, manual page present: $deb"
