#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine: installs what is missing,
# builds, then either starts the program or runs every test.
#   setup.sh run   [args for vornik...]   needs a display; builds only the program
#   setup.sh test                         needs none; builds and runs everything
#   setup.sh sanitize                     the tests once more under ASan+UBSan
#   setup.sh tsan                         the port and hand-over tests
#                                         under ThreadSanitizer
#   setup.sh package                      the Debian package, in build-package/
# Each step prints how long it took.
set -euo pipefail

mode=${1:-}
shift || true
top=$(cd "$(dirname "$0")/.." && pwd)

# What the build needs, plus a font for every mode: the windows and the tests
# lay out text, and the tests must not depend on what happens to be installed.
packages=(cmake g++ make pkg-config qt6-base-dev liblua5.4-dev fonts-dejavu-core
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n) # the interface languages, built in
case "$mode" in
run) packages+=(fonts-noto-cjk) ;; # the captions are Chinese
# The port tests run socat beside the port; the window tests measure the
# Chinese captions in a font that has them.
test | sanitize | tsan) packages+=(socat fonts-noto-cjk) ;;
package) packages+=(dpkg-dev file) ;; # dpkg-shlibdeps, and CPack's test for it
*)
    echo "usage: $0 run|test|sanitize|tsan|package" >&2
    exit 2
    ;;
esac

step_start=$SECONDS
step() { # name: reports the step that just ended
    echo "setup: $1 took $((SECONDS - step_start)) s" >&2
    step_start=$SECONDS
}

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
step "installing ${missing[*]:-nothing}"

jobs=$(nproc)
build() { # dir, targets ('all' for everything; several separated by blanks), cmake args...
    local dir=$1 targets=$2
    shift 2
    cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    step "configuring"
    # shellcheck disable=SC2086 # one word per target
    cmake --build "$dir" -j "$jobs" --target $targets
    step "building $targets"
}

case "$mode" in
run)
    build "$top/build" vornik
    exec "$top/build/app/vornik" "$@"
    ;;
test)
    build "$top/build" all
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$top/build" --output-on-failure -j "$jobs"
    step "testing"
    ;;
sanitize)
    build "$top/build-asan" all -DCMAKE_BUILD_TYPE=Debug -DVORNIK_SANITIZE=ON -DVORNIK_BUILD_BENCH=OFF
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir "$top/build-asan" --output-on-failure -j "$jobs"
    step "testing"
    ;;
package)
    # Debian's hardening flags, as a Debian build of the package would use.
    eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
    export CXXFLAGS="${CPPFLAGS:-} $CXXFLAGS" # CMake does not read CPPFLAGS
    build "$top/build-package" all -DVORNIK_BUILD_TESTS=OFF -DVORNIK_BUILD_BENCH=OFF
    (cd "$top/build-package" && cpack -G DEB)
    step "packaging"
    ;;
tsan)
    # Only the tests that run threads of ours without windows: Qt is not
    # built with the sanitizer, tools/tsan.supp says what of it is excused.
    # Not the session's: its threads meet only through Qt's queued calls,
    # whose ordering the sanitizer cannot see in an uninstrumented Qt.
    build "$top/build-tsan" "test_serial test_receivepath" -DVORNIK_TSAN=ON \
        -DVORNIK_BUILD_BENCH=OFF
    QT_QPA_PLATFORM=offscreen TSAN_OPTIONS="suppressions=$top/tools/tsan.supp" \
        ctest --test-dir "$top/build-tsan" --output-on-failure -j "$jobs" \
        -R '^(test_serial|test_receivepath)$'
    step "testing"
    ;;
esac
