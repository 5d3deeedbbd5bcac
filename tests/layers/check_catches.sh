#!/bin/sh
# The include check must fail on the fixture and name both offending files,
# and only them.
check=${1:?usage: check_catches.sh CHECK FIXTURE}
fixture=${2:?usage: check_catches.sh CHECK FIXTURE}
out=$(sh "$check" "$fixture" 2>/dev/null)
status=$?
fail() {
    echo "$1"
    echo "$out"
    exit 1
}
[ "$status" -eq 1 ] || fail "expected status 1, got $status"
echo "$out" | grep -q 'windows/Bad.cpp' || fail "windows/Bad.cpp not named"
echo "$out" | grep -q 'session/Bad.h' || fail "session/Bad.h not named"
echo "$out" | grep -q 'Fine.cpp' && fail "windows/Fine.cpp named"
exit 0
