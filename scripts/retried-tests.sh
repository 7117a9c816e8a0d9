#!/usr/bin/env bash
# Names the tests of a `ctest --repeat until-pass:N` log that failed a try and
# then passed: each line of their own, sorted. scripts/test-windows.sh prints them,
# so a test that passes only now and then does not go unseen.
# Usage: retried-tests.sh CTEST-LOG
set -euo pipefail
awk '
    # The summary at the end lists the tests that failed every try.
    /^The following tests FAILED:/ { summary = 1; next }
    summary && match($0, /[0-9]+ - [^ ]+/) {
        split(substr($0, RSTART, RLENGTH), f, " - "); failed[f[2]] = 1; next }
    # A try that failed, timed out or did not run: "Test #7: Name ....***Failed".
    match($0, /Test +#[0-9]+: [^ ]+ \.+\*\*\*/) {
        name = substr($0, RSTART, RLENGTH); sub(/^Test +#[0-9]+: /, "", name)
        sub(/ .*/, "", name); tried[name] = 1 }
    END { for (name in tried) if (!(name in failed)) print name }' "$1" | sort
