#!/bin/sh
# Makes a Debian package built by cpack the same bytes on any file system: cpack counts each
# folder of the package at the size the file system gives it (4 KiB on ext4, less on tmpfs), so
# its Installed-Size changes with the build folder's. The package is unpacked, its Installed-Size
# counted as dpkg-gencontrol counts it (each file and symbolic link in whole KiB, rounded up,
# every other entry 1 KiB), and packed again by dpkg-deb, which stamps its members with
# SOURCE_DATE_EPOCH and takes the files in their names' order, owned by root.
# Usage: settle-deb.sh PACKAGE.deb
set -eu
deb=$(realpath "$1")
tree=$deb.tree
rm -rf "$tree"
dpkg-deb --raw-extract "$deb" "$tree"
size=$(find "$tree" -path "$tree/DEBIAN" -prune -o \( -type f -o -type l \) -printf '%s\n' -o \
    -printf 'other\n' | awk '$1 == "other" { kib += 1; next } { kib += int(($1 + 1023) / 1024) }
    END { print kib }')
sed -i "s/^Installed-Size: .*/Installed-Size: $size/" "$tree/DEBIAN/control"
dpkg-deb --root-owner-group -Zgzip --build "$tree" "$deb" >/dev/null
rm -rf "$tree"
