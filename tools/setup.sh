#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine: installs what is missing,
# builds, then either starts the program or runs every test.
#   setup.sh run   [args for vornik...]   needs a display
#   setup.sh test                         needs none
#   setup.sh sanitize                     the tests once more under ASan+UBSan
#   setup.sh tsan                         the port and hand-over tests under
#                                         ThreadSanitizer
set -euo pipefail

mode=${1:-}
shift || true
top=$(cd "$(dirname "$0")/.." && pwd)

packages=(cmake g++ make qt6-base-dev)
case "$mode" in
run) packages+=(fonts-noto-cjk) ;;
test | sanitize | tsan) packages+=(socat) ;; # the port tests run socat beside the port
*)
    echo "usage: $0 run|test|sanitize|tsan" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc)
build() { # dir, cmake args...
    local dir=$1
    shift
    cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

case "$mode" in
run)
    build "$top/build"
    exec "$top/build/app/vornik" "$@"
    ;;
test)
    build "$top/build"
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$top/build" --output-on-failure -j "$jobs"
    ;;
sanitize)
    build "$top/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVORNIK_SANITIZE=ON -DVORNIK_BUILD_BENCH=OFF
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$top/build-asan" --output-on-failure -j "$jobs"
    ;;
tsan)
    # Only the tests that run threads of ours without windows: Qt is not
    # built with the sanitizer, tools/tsan.supp says what of it is excused.
    cmake -S "$top" -B "$top/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNIK_TSAN=ON \
        -DVORNIK_BUILD_BENCH=OFF >/dev/null
    cmake --build "$top/build-tsan" -j "$jobs" --target test_serial test_receivepath
    QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="suppressions=$top/tools/tsan.supp" \
        ctest --test-dir "$top/build-tsan" --output-on-failure -j "$jobs" \
        -R '^(test_serial|test_receivepath)$'
    ;;
esac
