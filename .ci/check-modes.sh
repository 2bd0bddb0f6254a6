#!/bin/sh
# Checks the modes of every entry of the release's archives and packages, as Debian wants them
# whatever the umask of whoever built them: folders rwxr-xr-x, files rw-r--r--, programs
# rwxr-xr-x, and nothing else (no write for group or others, no set-id bits, no links).
# Usage: check-modes.sh artefact...
set -eu
status=0
for artefact in "$@"; do
    case $artefact in
        *.deb) modes=$(dpkg-deb --fsys-tarfile "$artefact" | tar -tvf - | cut -c1-10) ;;
        *.tar.gz) modes=$(tar -tvzf "$artefact" | cut -c1-10) ;;
        *.zip) modes=$(zipinfo "$artefact" | sed -n 's/^\([-a-z]\{10\}\) .*/\1/p') ;;
        *) echo "$artefact: not an archive this check reads" >&2; exit 2 ;;
    esac
    [ -n "$modes" ] || { echo "$artefact: no entries" >&2; exit 1; }
    wrong=$(echo "$modes" | grep -v -x -e drwxr-xr-x -e -rw-r--r-- -e -rwxr-xr-x | sort | uniq -c || true)
    if [ -n "$wrong" ]; then
        echo "$artefact: entries with other modes than rwxr-xr-x folders and rw-r--r-- or" \
            "rwxr-xr-x files:" >&2
        echo "$wrong" >&2
        status=1
    fi
done
[ $status -ne 0 ] || echo "modes as Debian wants them in $# artefacts"
exit $status
