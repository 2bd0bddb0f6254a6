#!/bin/sh
# Checks that a Linux program of the release was built with the protections a distribution
# builds its own with, from what its build folder compiled (compile_commands.json) and from the
# program itself:
#   - every source compiled with the stack protector, stack clash protection and
#     _FORTIFY_SOURCE (which hardening-check cannot see in this program: its only fortifiable
#     calls, read, poll and memcpy, have sizes the compiler cannot know or has proved safe);
#   - control-flow protection (x86 IBT and SHSTK, arm64 BTI and PAC) on every object file of the
#     program's own: the linker marks a program only when every object in it is marked, and
#     Debian 12's C start files are not;
#   - stripped: no symbol table, debugging sections or .comment.
# Usage: check-hardening.sh path/to/hero path/to/its/build/folder
set -eu
program=$1
build=$2
checked=$program
# shellcheck source-path=SCRIPTDIR source=fail.sh
. "$(dirname "$0")/fail.sh"

commands=$build/compile_commands.json
[ -f "$commands" ] || fail "no $commands: configure with CMAKE_EXPORT_COMPILE_COMMANDS=ON"
compiled=$(grep '"command":' "$commands")
[ -n "$compiled" ] || fail "$commands holds no command"
for flag in -fstack-protector-strong -fstack-clash-protection '-D_FORTIFY_SOURCE=[23]'; do
    if echo "$compiled" | grep -q -v -e "$flag"; then
        fail "a source was compiled without $flag"
    fi
done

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
    fail "keeps a .comment, debugging or symbol section"
fi
echo "hardened and stripped: $program"
