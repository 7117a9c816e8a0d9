#!/usr/bin/env bash
# retried-tests.sh over the log of a real `ctest --repeat until-pass:2` run:
# the tests that failed or timed out once and then passed are named, those that
# failed both tries and those that passed at once are not, also where one name
# begins another.
# Usage: retried-tests-are-named.sh RETRIED-TESTS-SCRIPT
set -euo pipefail
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A test that fails its first try leaves a mark, and passes when it finds one.
cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(retries NONE)
enable_testing()
function(once name first)
    add_test(NAME ${name} COMMAND sh -c
             "if [ -e ${name}.tried ]; then exit 0; fi; touch ${name}.tried; ${first}")
endfunction()
once(Flaky "exit 1")
once(BrokenOnce "exit 1")
once(Slow "sleep 5")
add_test(NAME Broken COMMAND false)
add_test(NAME Fine COMMAND true)
CMAKE
cmake -S "$work" -B "$work/build" -G Ninja >/dev/null
status=0
(cd "$work/build" && ctest --timeout 1 --repeat until-pass:2 --parallel 3 >"$work/log" 2>&1) ||
    status=$?
if ((status == 0)); then
    echo "FAILED: the run with a broken test passed"
    cat "$work/log"
    exit 1
fi

named=$("$script" "$work/log" | tr '\n' ' ')
if [[ "$named" != "BrokenOnce Flaky Slow " ]]; then
    echo "FAILED: named \"$named\", expected \"BrokenOnce Flaky Slow \""
    cat "$work/log"
    exit 1
fi
echo "named: $named"
