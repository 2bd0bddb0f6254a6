# shellcheck shell=sh
# For the checks that source it: a scratch folder of the check's own, $work, removed however the
# check ends, on a signal too (HUP, INT, TERM), where dash would end the script without running
# its exit trap.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
