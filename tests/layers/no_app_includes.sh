#!/bin/sh
# Fails, naming each line, when a file under ROOT's windows/ or session/
# includes a header from app/: those rooms are handed what they need from
# the main window and never reach up for it.
root=${1:?usage: no_app_includes.sh ROOT}
for dir in "$root/windows" "$root/session"; do
    if [ ! -d "$dir" ]; then
        echo "no folder $dir" >&2
        exit 2
    fi
done
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]app/' \
    "$root/windows" "$root/session")
if [ -n "$found" ]; then
    echo "$found"
    echo "windows/ and session/ must not include headers from app/" >&2
    exit 1
fi
exit 0
