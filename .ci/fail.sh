# shellcheck shell=sh
# For the checks that source it: `fail what` says what is wrong with what the check checks (the
# file or program it names in $checked) on standard error, and ends the check with status 1.
fail() {
    echo "${checked:-$0}: $*" >&2
    exit 1
}
