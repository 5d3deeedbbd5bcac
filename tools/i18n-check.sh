#!/usr/bin/env bash
# Fails when a translation is not finished: lupdate, run over the sources as
# the build runs it but keeping what the sources no longer have, must leave
# no entry unfinished, vanished or obsolete in any resources/i18n/*.ts.
#   i18n-check.sh LUPDATE TOP DIR...   (DIR: source folders under TOP)
# The committed files stay as they are; lupdate works on copies.
set -euo pipefail

lupdate=$1
top=$2
shift 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t sources < <(cd "$top" && for d in "$@"; do find "$d" -name '*.cpp' -o -name '*.h'; done | sort)
status=0
for ts in "$top"/resources/i18n/*.ts; do
    copy="$work/$(basename "$ts")"
    cp "$ts" "$copy"
    (cd "$top" && "$lupdate" -silent -locations none -I . "${sources[@]}" -ts "$copy")
    bad=$(grep -c -E 'type="(unfinished|vanished|obsolete)"' "$copy" || true)
    if [ "$bad" -ne 0 ]; then
        echo "i18n-check: $(basename "$ts"): $bad entries unfinished, vanished or obsolete:" >&2
        grep -B3 -E 'type="(unfinished|vanished|obsolete)"' "$copy" | grep -E '<source>|<name>' >&2 || true
        status=1
    fi
done
if [ "$status" -ne 0 ]; then
    echo "i18n-check: run 'cmake --build BUILD --target update_translations', translate" \
        "the new entries (resources/i18n/GLOSSARY.md), and commit the .ts files." >&2
fi
exit "$status"
