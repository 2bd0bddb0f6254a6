# shellcheck shell=sh
# For the checks that work in a fresh Debian root of their own, which mmdebstrap made in $1:
# enter_debian_root puts in it a clone of this commit, at /hero, and the machine's network as the
# root's would be set up on it (its name servers, and the certificate authorities it adds to
# Debian's, as a network that inspects TLS has one: Debian's ca-certificates takes them in when
# it is installed there); then makes it the root of this mount namespace, with /proc, /dev (with
# a /dev/shm of its own), /sys and a /tmp of its own. What was the root stays at /old. Call it
# from a mount namespace of the check's own, in this checkout.
enter_debian_root() {
    cp /etc/resolv.conf "$1/etc/resolv.conf"
    if [ -d /usr/local/share/ca-certificates ]; then
        cp -r /usr/local/share/ca-certificates/. "$1/usr/local/share/ca-certificates/"
    fi
    git clone -q --no-checkout . "$1/hero"
    git -C "$1/hero" checkout -q "$(git rev-parse HEAD)"
    mount --bind "$1" "$1"
    mount -t proc proc "$1/proc"
    mount --rbind /dev "$1/dev"
    mount -t tmpfs -o mode=1777 hero-shm "$1/dev/shm"
    mount --rbind /sys "$1/sys"
    mount -t tmpfs hero-tmp "$1/tmp"
    mkdir "$1/old"
    cd "$1" || return
    pivot_root . old
}
