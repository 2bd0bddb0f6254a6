#!/bin/sh
# What the named jobs need from Debian (needs.txt beside this script) that is not installed here.
# Usage: needs.sh [--install | --tell] job...
#   --tell     (the default) prints the one command line that installs what is missing, and
#              exits 1, or prints nothing and exits 0 when nothing is missing
#   --install  installs what is missing with apt-get (as root), adding another architecture
#              first where a package is that architecture's (name:arch)
# HERO_NEEDS_FILE names another list of the same form.
set -eu
needs=${HERO_NEEDS_FILE:-$(dirname "$0")/needs.txt}
mode=tell
case ${1:-} in
    --install | --tell)
        mode=${1#--}
        shift
        ;;
esac

missing=
architectures=
foreign=$(dpkg --print-foreign-architectures 2>/dev/null || true)
native=$(dpkg --print-architecture)
# What the installed packages provide besides themselves: a node from outside Debian provides
# npm, which Debian's nodejs leaves to a package of its own.
provided=$(dpkg-query -W -f='${db:Status-Status} ${Provides}\n' 2>/dev/null |
    sed -n 's/^installed //p' | tr ',' '\n' | sed 's/ *(.*//; s/^ *//' | sort -u)
for job in "$@"; do
    grep -q "^$job:" "$needs" || {
        echo "$needs names no job $job" >&2
        exit 2
    }
    for package in $(sed -n "s/^$job://p" "$needs"); do
        status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
        [ "$status" = installed ] && continue
        echo "$provided" | grep -qx "$package" && continue
        case " $missing " in *" $package "*) continue ;; esac
        missing="$missing $package"
        case $package in
            *:*)
                arch=${package#*:}
                if [ "$arch" != "$native" ] && ! echo "$foreign" | grep -qx "$arch"; then
                    case " $architectures " in *" $arch "*) ;; *) architectures="$architectures $arch" ;; esac
                fi
                ;;
        esac
    done
done
[ -n "$missing" ] || exit 0

if [ "$mode" = tell ]; then
    line=
    for arch in $architectures; do
        line="${line}sudo dpkg --add-architecture $arch && "
    done
    echo "${line}sudo apt update && sudo apt install${missing}"
    exit 1
fi
echo "== installing${missing}"
for arch in $architectures; do
    dpkg --add-architecture "$arch"
done
apt-get update -qq
# shellcheck disable=SC2086 # one word a package
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
