#!/bin/sh
# Checks a built .deb as a distribution checks its own: lintian --pedantic must say nothing but
# what the package overrides, and hardening-check must find every protection in the program.
# Two of its checks cannot speak for this program, so they are checked another way:
#   - fortified functions: the only fortifiable calls (read, poll, memcpy) have sizes the
#     compiler cannot know, or has proved safe already, so no checked version is ever called;
#     the build folder's flags must show _FORTIFY_SOURCE instead.
#   - control-flow protection (x86 IBT and SHSTK, arm64 BTI and PAC): the linker marks a program
#     only when every object in it is marked, and Debian 12's C start files (crt1.o, crti.o) are
#     not; every object file of the program's own must carry the marks instead.
#   (armhf has neither protection.)
# Usage: check-hardening.sh path/to/hero_<version>_<arch>.deb path/to/its/build/folder
set -eu
deb=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "$deb: $*" >&2
    exit 1
}

lintian --pedantic --fail-on error,warning,info,pedantic "$deb" 2>/dev/null

dpkg-deb -x "$deb" "$work"
program=$work/usr/games/hero
hardening-check --nofortify --nocfprotection "$program"

grep -q -- '-D_FORTIFY_SOURCE=[23]' "$build/src/CMakeFiles/hero.dir/flags.make" ||
    fail "the program was built without _FORTIFY_SOURCE"
case $(readelf -h "$program" | sed -n 's/^ *Machine: *//p') in
    *X86-64*) marks='x86 feature: IBT, SHSTK' ;;
    *AArch64*) marks='AArch64 feature: BTI, PAC' ;;
    *) marks='' ;;
esac
if [ -n "$marks" ]; then
    objects=$(find "$build/src" -name '*.o')
    [ -n "$objects" ] || fail "no object files in $build/src"
    for object in $objects; do
        readelf -n "$object" | grep -q "$marks" || fail "$object lacks $marks"
    done
fi
if readelf -S -W "$program" | grep -q -E ' \.(comment|debug_[a-z]+|symtab) '; then
    fail "the packaged program keeps a .comment, debugging or symbol section"
fi
echo "lintian quiet but for its overrides; hardened, stripped, no .comment: $deb"
