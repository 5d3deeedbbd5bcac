#!/usr/bin/env bash
# Proves the Debian package on new machines: builds it in a fresh Debian 12
# root, installs it with apt in a second fresh root, and checks the installed
# program there. Tests the committed HEAD, not the work tree. Run from the
# project's root, as root (the clean room needs it).
#   tools/package-test.sh [OUTDIR]   OUTDIR keeps the .deb, lintian's report
#                                    and a screenshot (default: a temporary one)
# In the second root it runs itself as: tools/package-test.sh --check DIR
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

fail() {
    echo "package-test: FAIL: $*" >&2
    exit 1
}

# Waits up to 20 s for the process to hold a pseudo-terminal master: the
# simulated drive is up, so the program got past its start.
holds_pty_master() { # pid
    local i fd
    for ((i = 0; i < 200; i++)); do
        kill -0 "$1" 2>/dev/null || return 1
        for fd in /proc/"$1"/fd/*; do
            [[ $(readlink "$fd") == */ptmx ]] && return 0
        done
        sleep 0.1
    done
    return 1
}

stop() { # pid
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

check() { # DIR holding the .deb; runs in the second root
    local dir=$1 deb version pid i rc
    deb=$(echo "$dir"/vornik_*_amd64.deb)
    [ -f "$deb" ] || fail "no package in $dir"
    version=$(dpkg-deb -f "$deb" Version)
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    # The package alone first, so that nothing installed for the checks below
    # can stand in for a missing dependency.
    (cd "$dir" && apt-get install -y -qq "./$(basename "$deb")" >/dev/null)
    dpkg-query -W -f='${Depends}\n' vornik

    # No display in the room: these must not need one.
    [ "$(vornik --version)" = "vornik $version" ] || fail "vornik --version: $(vornik --version)"
    local help option
    help=$(vornik --help)
    for option in --port --simulate --simulate-rate --scrollback --no-log --help --version; do
        grep -Eq -- "^  (-h, )?$option( |$)" <<<"$help" || fail "--help does not list $option"
    done
    rc=0
    vornik --bogus 2>/dev/null || rc=$?
    [ "$rc" = 2 ] || fail "an unknown option gave status $rc"
    if dpkg -L vornik | grep -Ei 'test|bench'; then fail "tests or benchmarks installed"; fi
    for page in vornik vornik-drive-sim; do
        zcat "/usr/share/man/man1/$page.1.gz" | grep -q '^\.TH' || fail "no manual page for $page"
    done

    local sim_out
    sim_out=$(mktemp)
    command -v vornik-drive-sim >/dev/null || fail "vornik-drive-sim is not on the PATH"
    vornik-drive-sim >"$sim_out" &
    pid=$!
    for ((i = 0; i < 100; i++)); do
        [ -s "$sim_out" ] && break
        sleep 0.1
    done
    [ -c "$(head -1 "$sim_out")" ] || fail "vornik-drive-sim printed no terminal: $(cat "$sim_out")"
    kill -TERM "$pid"
    wait "$pid" || fail "vornik-drive-sim did not end cleanly on SIGTERM"

    # The program from its installed paths, with only what the package pulled in.
    QT_QPA_PLATFORM=offscreen vornik --simulate &
    pid=$!
    holds_pty_master "$pid" || fail "vornik --simulate did not start"
    stop "$pid"
    echo "package-test: installed program runs"

    apt-get install -y -qq --no-install-recommends desktop-file-utils lintian xvfb x11-utils \
        x11-apps >/dev/null
    desktop-file-validate /usr/share/applications/vornik.desktop || fail "desktop entry"
    lintian --fail-on error --display-info "$deb" | tee "$dir/lintian.txt" ||
        fail "lintian reports errors"

    # On an X server: the main window comes up with its caption.
    local display_file display
    display_file=$(mktemp)
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 3>"$display_file" 2>/dev/null &
    local xvfb=$!
    for ((i = 0; i < 100; i++)); do
        [ -s "$display_file" ] && break
        sleep 0.1
    done
    display=:$(cat "$display_file")
    DISPLAY=$display vornik --simulate &
    pid=$!
    holds_pty_master "$pid" || fail "vornik did not start on X"
    for ((i = 0; i < 100; i++)); do
        DISPLAY=$display xwininfo -root -tree | grep -q "\"Vornik $version\"" && break
        sleep 0.1
    done
    DISPLAY=$display xwininfo -root -tree | grep -q "\"Vornik $version\"" ||
        fail "no main window on X"
    sleep 2 # let it paint before the picture
    DISPLAY=$display xwd -root -silent >"$dir/main-window.xwd"
    stop "$pid"
    stop "$xvfb"
    echo "package-test: all checks passed"
}

if [ "${1:-}" = --check ]; then
    check "$2"
    exit
fi

clean_room=${CLEAN_ROOM:-$top/../shared/tools/clean-room}
[ -x "$clean_room" ] || fail "$clean_room is missing"
out=${1:-}
if [ -z "$out" ]; then
    out=$(mktemp -d /tmp/vornik-package.XXXXXX)
    trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out"
rm -f "$out"/vornik_*.deb
cd "$top"
start=$SECONDS
CLEAN_ROOM_BIND=$out "$clean_room" 'bash tools/setup.sh package && cp build-package/vornik_*.deb /room/out/'
built=$SECONDS
CLEAN_ROOM_BIND=$out "$clean_room" 'bash tools/package-test.sh --check /room/out'
echo "package-test: built in $((built - start)) s; installed and checked in $((SECONDS - built)) s"
