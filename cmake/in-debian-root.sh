#!/bin/sh
# Runs PROGRAM of a Debian root that make-debian-root.sh made, which copies this script into
# the root's bin/ as run: as if that root's /usr were this machine's, in user and mount
# namespaces of its own, where the root's /usr is mounted over /usr and every other path is as
# it is here, so that a build reads and writes its own files where they are; but for CMake's own
# folders in /usr/share, which stay this machine's: CMake compiles sources of its own from there. A root of another architecture
# runs under qemu-user, registered with binfmt_misc in those namespaces alone (Linux 6.7 and
# later), or else as this machine registered it for itself.
# Usage: FOLDER/bin/run PROGRAM [ARG...]
set -eu
# This machine's own tools run the root's, whatever PATH the caller had (the root's bin/, say).
PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
folder=$(dirname "$(dirname "$(realpath "$0")")")
exec unshare --user --map-root-user --mount sh -c '
    folder=$1
    shift
    binfmt=$(cat "$folder/binfmt")
    if [ -n "$binfmt" ]; then
        # Registered before the root is mounted over /usr, where qemu-user is: binfmt_misc opens
        # the emulator then (flag F).
        if mount -t binfmt_misc hero-binfmt /proc/sys/fs/binfmt_misc 2>/dev/null; then
            echo "$binfmt" >/proc/sys/fs/binfmt_misc/register
        elif name=$(echo "$binfmt" | cut -d: -f2) &&
            ! grep -qx enabled "/proc/sys/fs/binfmt_misc/$name" 2>/dev/null; then
            echo "$0: this machine cannot run the programs of $folder: its kernel has no" \
                "binfmt_misc of a namespace'"'"'s own (Linux 6.7 and later have)," \
                "and $name is not registered" >&2
            exit 1
        fi
    fi
    for share in /usr/share/cmake*; do
        mount --rbind "$share" "$folder/root$share"
    done
    mount --rbind "$folder/root/usr" /usr
    # The root programs call the root ones, whatever PATH the caller had.
    PATH=/usr/bin exec "$@"' "$0" "$folder" "$@"
