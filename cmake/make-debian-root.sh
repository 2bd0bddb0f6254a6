#!/bin/sh
# Makes in FOLDER a Debian root of the architecture ARCH (amd64, arm64, armhf...) that holds
# PACKAGES (comma-separated; g++ by default: that architecture's own compiler, binutils and C
# and C++ libraries) and what they depend on, as the archive this machine's apt uses has them
# now:
#   FOLDER/root          the root
#   FOLDER/packages      its packages with their versions, "package:arch (= version)" a line
#   FOLDER/architecture  its Debian architecture
#   FOLDER/cpu           its processor, as GNU names it
#   FOLDER/binfmt        how binfmt_misc runs its programs here, or nothing if natively
#   FOLDER/bin           each program of the root's /usr/bin, running the root's own
#                        (in-debian-root.sh)
# A program built with them is built as on a Debian machine of that architecture with those
# packages installed.
# Making the root runs nothing of its architecture: mmdebstrap only unpacks the packages, in a
# user namespace where it can be root without being so. Needs mmdebstrap, and qemu-user-static
# to run another architecture's programs.
# What FOLDER held is replaced: the root is made afresh, from the archive as it is now.
# Usage: make-debian-root.sh ARCH FOLDER [PACKAGES]
set -eu
arch=$1
folder=$2
packages=${3:-g++}
here=$(dirname "$(realpath "$0")")
rm -rf "$folder"
mkdir -p "$folder/bin"

# shellcheck source-path=SCRIPTDIR source=debian-archive.sh
. "$here/debian-archive.sh"
# The packages, as they are fetched, before mmdebstrap removes them.
listing='for deb in "$1"/var/cache/apt/archives/*.deb; do
    dpkg-deb --show --showformat="\${Package}:\${Architecture} (= \${Version})\n" "$deb"
done | sort >"$1/../packages.part"'
# shellcheck disable=SC2086 # one word a sources file
unshare --user --map-root-user mmdebstrap --quiet --mode=root --variant=extract --arch="$arch" \
    --include="$packages" --hook-dir=/usr/share/mmdebstrap/hooks/merged-usr \
    --extract-hook="$listing" "$codename" "$folder/root" $sources >"$folder/log" 2>&1 ||
    { cat "$folder/log" >&2; exit 1; }

# How this machine runs the root's programs: under qemu-user, as the line qemu-user-static has
# for binfmt_misc says; natively when they are its own, or when qemu-user-static has no line for
# them, as for armhf on arm64, whose processors mostly run 32-bit ARM programs themselves.
cpu=$(dpkg-architecture --host-arch "$arch" --query DEB_HOST_GNU_CPU 2>/dev/null)
binfmt=/usr/lib/binfmt.d/qemu-$cpu.conf
if [ "$arch" = "$(dpkg --print-architecture)" ] || [ ! -f "$binfmt" ]; then
    : >"$folder/binfmt"
else
    cp "$binfmt" "$folder/binfmt"
fi
echo "$cpu" >"$folder/cpu"
echo "$arch" >"$folder/architecture"
for program in "$folder"/root/usr/bin/*; do
    tool=$(basename "$program")
    printf '#!/bin/sh\nexec "${0%%/*}/run" /usr/bin/%s "$@"\n' "$tool" >"$folder/bin/$tool"
done
cp "$here/in-debian-root.sh" "$folder/bin/run"
chmod 755 "$folder/bin"/*
# Where CMake's own sources, which its checks compile, are mounted in the root (in-debian-root.sh).
for share in /usr/share/cmake*; do
    mkdir -p "$folder/root$share"
done
mv "$folder/packages.part" "$folder/packages"
