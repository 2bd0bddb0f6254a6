#!/bin/bash
# Builds the release of the last commit as an arm64 machine with Debian 12 does, and compares it
# with this machine's: the builder is a fresh Debian arm64 root, made by mmdebstrap from the
# archive apt uses here and run under qemu-user-static; in it, packaging/debian/needs.sh
# --install release, then the README's release command. Its SHA256SUMS must equal this machine's
# line for line; diffoscope shows what differs.
# All of it runs in user, mount and PID namespaces of this script's own, which map the ids 0 to
# 65535 as they are: the emulator is registered with binfmt_misc there alone, and everything in
# them ends with them, however this ends.
# A program that qemu-user runs has threads of qemu's own, and the kernel gives no user namespace
# to a process with threads, so in the builder unshare is busybox's for x86_64, run natively;
# and the amd64, tools and armhf roots' programs run as this machine runs them (natively, and
# under its own qemu-arm registered here), where a real arm64 machine would register an emulator
# for each in a namespace of its own. What the roots build is the same whichever runs them.
# Needs root.
# Usage: release-on-arm64.sh path/to/this/machine's/dist
set -euo pipefail
if [ "${1:-}" = --inside ]; then
    work=$2
    read -r _ <"$work/go"
    root=$work/root
    mount -t binfmt_misc hero-binfmt /proc/sys/fs/binfmt_misc
    for cpu in aarch64 arm; do
        cat "/usr/lib/binfmt.d/qemu-$cpu.conf" >/proc/sys/fs/binfmt_misc/register
    done
    # shellcheck source-path=SCRIPTDIR source=../cmake/debian-archive.sh
    . "$(dirname "$0")/../cmake/debian-archive.sh"
    # shellcheck disable=SC2086 # one word a sources file
    mmdebstrap --quiet --mode=root --variant=apt --arch=arm64 --include=ca-certificates \
        "$codename" "$root" $sources >"$work/mmdebstrap.log" 2>&1 ||
        { cat "$work/mmdebstrap.log" >&2; exit 1; }
    (cd "$work" && apt-get download -qq busybox-static && dpkg-deb -x busybox-static_*.deb busybox)
    cp "$work/busybox/bin/busybox" "$root/usr/local/bin/busybox-x86_64"
    cat >"$root/usr/local/bin/unshare" <<'EOF'
#!/bin/sh
# util-linux's options, as the release's scripts give them, for busybox's unshare.
options=
while :; do
    case $1 in
        --user) ;;
        --map-root-user) options="$options -r" ;;
        --mount) options="$options -m" ;;
        *) break ;;
    esac
    shift
done
exec /usr/local/bin/busybox-x86_64 unshare $options "$@"
EOF
    chmod 755 "$root/usr/local/bin/unshare"
    # shellcheck source-path=SCRIPTDIR source=debian-root.sh
    . "$(dirname "$0")/debian-root.sh"
    enter_debian_root "$root"
    exec /bin/bash -c '
        set -eu
        cd /hero
        export DEBIAN_FRONTEND=noninteractive
        packaging/debian/needs.sh --install release
        if ! {
            cmake -G Ninja -S release -B build/release &&
                cmake --build build/release --target release_root_amd64 release_root_arm64 \
                    release_root_armhf release_root_tools &&
                : >build/release/roots/amd64/binfmt && : >build/release/roots/armhf/binfmt &&
                : >build/release/roots/tools/binfmt &&
                cmake -G Ninja -S release -B build/release -DHERO_DEBIAN_ROOTS=$PWD/build/release/roots &&
                cmake --build build/release
        } >/release.log 2>&1; then
            tail -n 60 /release.log >&2
            exit 1
        fi'
fi

dist=$(realpath "$1")
# shellcheck source-path=SCRIPTDIR source=scratch.sh
. "$(dirname "$0")/scratch.sh"
mkfifo "$work/ready" "$work/go"
unshare --user --mount --pid --fork --kill-child --propagation private \
    sh -c 'echo >"$1/ready" && exec "$0" --inside "$1"' "$0" "$work" &
builder=$!
# Ended first, with all in its namespaces, when this ends before it: by SIGKILL, as unshare
# ignores SIGTERM while it waits, and the first process of a PID namespace takes from outside
# only the signals it handles.
trap 'kill -KILL "$builder" 2>/dev/null || true; wait "$builder" 2>/dev/null || true; rm -rf "$work"' EXIT
read -r _ <"$work/ready"
echo '0 0 65536' >"/proc/$builder/uid_map"
echo '0 0 65536' >"/proc/$builder/gid_map"
echo >"$work/go"
wait "$builder"

theirs=$work/root/hero/build/release/dist
if ! diff "$dist/SHA256SUMS" "$theirs/SHA256SUMS"; then
    for artefact in $(cut -c67- "$dist/SHA256SUMS"); do
        cmp -s "$dist/$artefact" "$theirs/$artefact" ||
            diffoscope --text - "$dist/$artefact" "$theirs/$artefact" || true
    done
    echo "an arm64 builder's release differs from this machine's" >&2
    exit 1
fi
echo "an arm64 builder's release is this machine's, artefact for artefact:"
cat "$theirs/SHA256SUMS"
