# shellcheck shell=sh
# For the scripts that make a Debian root with mmdebstrap (make-debian-root.sh, and CI's arm64
# builder), from the archive this machine's apt uses: $codename, this machine's release of
# Debian, and $sources, its apt sources files, one word a file.
# shellcheck disable=SC1091 # the machine's own
. /etc/os-release
# shellcheck disable=SC2034 # for the scripts that source this
codename=$VERSION_CODENAME
sources=$(ls /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
[ -n "$sources" ] || { echo "no apt sources in /etc/apt to make a root from" >&2; exit 1; }
