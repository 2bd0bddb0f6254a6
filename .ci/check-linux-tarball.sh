#!/bin/sh
# Unpacks a tarball for any Linux into a folder of its own and checks what it holds: one folder
# named like the tarball, with hero, hero.6, README and LICENSE; hero statically linked (no
# loader, no shared library), position-independent where its build found the C library can
# make it so, RELRO bound at start, and hardened as the .debs' program is
# (check-hardening.sh). Then runs the program tests on that hero with nothing of the system
# within its reach: on this machine's own processor in a chroot that holds only the program and
# /dev/tty (and the process limits' tests on it directly), on another under qemu-user with no
# system root, as the oldest processor the README names for it (emulators.sh).
# Needs root (chroot, mknod).
# Usage: check-linux-tarball.sh path/to/hero-<version>-linux-<cpu>.tar.gz path/to/its/build/folder
#        path/to/hero_program_tests
set -eu
tarball=$(realpath "$1")
build=$(realpath "$2")
program_tests=$(realpath "$3")
# shellcheck source-path=SCRIPTDIR source=scratch.sh
. "$(dirname "$0")/scratch.sh"
checked=$tarball
# shellcheck source-path=SCRIPTDIR source=fail.sh
. "$(dirname "$0")/fail.sh"

folder=$(basename "$tarball" .tar.gz)
mkdir "$work/unpacked"
tar -xzf "$tarball" -C "$work/unpacked"
[ "$(ls "$work/unpacked")" = "$folder" ] || fail "does not unpack into the one folder $folder"
unpacked=$work/unpacked/$folder
[ "$(ls "$unpacked")" = "$(printf 'LICENSE\nREADME\nhero\nhero.6')" ] ||
    fail "holds other files than hero, hero.6, README and LICENSE"
program=$unpacked/hero
[ -x "$program" ] || fail "hero is not executable"

headers=$(readelf -l -W "$program")
if echo "$headers" | grep -q INTERP; then
    fail "hero asks for a loader: it is not statically linked"
fi
if readelf -d "$program" | grep -q NEEDED; then
    fail "hero needs shared libraries"
fi
echo "$headers" | grep -q GNU_RELRO || fail "hero has no RELRO segment"
type=$(readelf -h "$program" | sed -n 's/^ *Type: *\([A-Z]*\).*/\1/p')
# Static and position-independent where the build found the C library's start files for that
# (src/CMakeLists.txt), else static at a fixed address.
if grep -q '^HERO_HAVE_STATIC_PIE:INTERNAL=1$' "$build/CMakeCache.txt"; then
    [ "$type" = DYN ] || fail "hero is $type, not a static position-independent executable"
    readelf -d "$program" | grep -q 'FLAGS.*BIND_NOW' || fail "hero is not bound at start"
else
    [ "$type" = EXEC ] || fail "hero is $type, not a static executable"
fi
"$(dirname "$0")/check-hardening.sh" "$program" "$build"

# The processor, as uname -m and qemu-user name it.
case $(readelf -h "$program" | sed -n 's/^ *Machine: *//p') in
    *X86-64*) cpu=x86_64 ;;
    *AArch64*) cpu=aarch64 ;;
    *ARM*) cpu=arm ;;
    *) fail "hero is for no processor this check knows" ;;
esac
if [ "$cpu" = "$(uname -m)" ]; then
    root=$work/root
    mkdir -p "$root/dev"
    cp "$program" "$root/hero"
    mknod -m 666 "$root/dev/tty" c 5 0
    HERO_TEST_RUN_UNDER="chroot $root" HERO_TEST_PROGRAM=/hero "$program_tests" --gtest_brief=1
    # The process limits must bind the program itself, not chroot: those tests run on it
    # directly, where it reaches nothing of the system all the same.
    HERO_TEST_PROGRAM=$program "$program_tests" --gtest_brief=1 --gtest_filter='*Limits.*'
    # It plays the story within the address space its README and manual page give.
    needs=$(cmake -P "$(dirname "$0")/../cmake/About.cmake" | sed -n 's/^static program needs, MiB: //p')
    printf 'Ann axe 2\n\n' | prlimit --as=$((needs << 20)) "$program" >"$work/played" ||
        fail "does not play within the $needs MiB its README gives"
    grep -q '^Press Enter to continue \. \. \. $' "$work/played" ||
        fail "does not reach the pause within the $needs MiB its README gives"
    where="in a chroot holding only it and /dev/tty, the limits on it directly"
else
    . "$(dirname "$0")/emulators.sh"
    emulator=$(emulator_for "$cpu")
    HERO_TEST_RUN_UNDER=$emulator HERO_TEST_PROGRAM=$program \
        HERO_TEST_TIME_SCALE="$(emulator_time_scale)" "$program_tests" --gtest_brief=1
    where="under $emulator with no system root"
fi
echo "static, hardened, the program tests passed on it $where: $tarball"
