#!/bin/sh
# Builds the source tarball as a distribution would: unpacked in a folder of its own, with the
# minimal debian/ a packager writes first (dh with the cmake build system, the program in
# /usr/games), by dpkg-buildpackage with every hardening flag. Then checks that dh_auto_test ran
# the project's tests, that blhc finds no flag missing in the build log, that lintian says
# nothing but what that debian/ leaves as a placeholder, and where the package puts the files.
# The debian/ is written here, in a temporary folder, and kept nowhere.
# Needs debhelper, blhc, lintian, and what the tests need (libgtest-dev).
# Usage: check-source-package.sh path/to/hero-<version>.tar.gz
set -eu
tarball=$(realpath "$1")
# shellcheck source-path=SCRIPTDIR source=scratch.sh
. "$(dirname "$0")/scratch.sh"
checked=$tarball
# shellcheck source-path=SCRIPTDIR source=fail.sh
. "$(dirname "$0")/fail.sh"

folder=$(basename "$tarball" .tar.gz)
version=${folder#hero-}
cp "$tarball" "$work/hero_$version.orig.tar.gz"
tar -xzf "$tarball" -C "$work"
[ "$(ls "$work")" = "$(printf '%s\n%s' "$folder" "hero_$version.orig.tar.gz")" ] ||
    fail "does not unpack into the one folder $folder"

# Who maintains it, what it is and where Debian files it, as the sources say (About.cmake); the
# changelog is the sources' own, as the first Debian revision of the release.
about() {
    cmake -P "$work/$folder/cmake/About.cmake" | sed -n "s/^$1: //p"
}
maintainer=$(about maintainer)
debian=$work/$folder/debian
mkdir -p "$debian/source"
echo '3.0 (quilt)' >"$debian/source/format"
cp "$work/$folder/packaging/debian/copyright" "$debian/copyright"
cmake -D HERO_CHANGELOG="$debian/changelog" -D HERO_DEBIAN_REVISION=-1 -P "$work/$folder/cmake/About.cmake"
cat >"$debian/control" <<EOF
Source: hero
Section: $(about 'debian section')
Priority: $(about 'debian priority')
Maintainer: $maintainer
Build-Depends: debhelper-compat (= 13),
               cmake,
               libgtest-dev <!nocheck>
Standards-Version: 4.6.2
Rules-Requires-Root: no

Package: hero
Architecture: any
Depends: \${misc:Depends}, \${shlibs:Depends}
Description: $(about 'debian synopsis')
$(about 'description line' | sed 's/^/ /')
EOF
printf '%s\n' '#!/usr/bin/make -f' 'export DEB_BUILD_MAINT_OPTIONS = hardening=+all' '' \
    '%:' '	dh $@ --buildsystem=cmake' '' 'override_dh_auto_configure:' \
    '	dh_auto_configure -- -DCMAKE_INSTALL_BINDIR=games' >"$debian/rules"
chmod +x "$debian/rules"

log=$work/build.log
if ! (cd "$work/$folder" && DEB_BUILD_OPTIONS=parallel=2 dpkg-buildpackage -us -uc) >"$log" 2>&1; then
    cat "$log"
    fail "dpkg-buildpackage failed"
fi

# dh_auto_test ran ctest, which closes with its count of tests.
summary=$(grep -E '^[0-9]+% tests passed, 0 tests failed out of [1-9][0-9]*$' "$log") ||
    fail "dh_auto_test ran no tests, or some failed"
echo "dh_auto_test: $summary"

blhc --all "$log" || fail "blhc finds build flags missing"
echo "blhc: nothing missing"

# What lintian may say of a debian/ written in a hurry: no bug closed by the first upload, no
# watch file, no upstream signing key.
# It also warns when run as root, as CI runs it.
placeholders='initial-upload-closes-no-bugs|debian-watch-file-is-missing|no-upstream-changelog'
said=$(lintian --fail-on none "$work"/hero_"$version"-1_*.changes 2>&1 |
    grep -v -E ": ($placeholders)( |$)|^running with root privileges" || true)
[ -z "$said" ] || fail "lintian: $said"

deb=$(ls "$work"/hero_"$version"-1_*.deb)
files=$(dpkg-deb --contents "$deb")
echo "$files" | grep -q ' \./usr/games/hero$' || fail "the package has no /usr/games/hero"
echo "$files" | grep -q ' \./usr/share/man/man6/hero\.6\.gz$' || fail "the package has no hero.6"
echo "built by dpkg-buildpackage, tested by dh_auto_test, clean for blhc and lintian: $tarball"
