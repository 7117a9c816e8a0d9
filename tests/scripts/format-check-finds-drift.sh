#!/usr/bin/env bash
# check-format.sh in a small repository of its own: it passes over formatted
# sources, fails naming each tracked source that drifts (and no file git does not
# track, nor a formatted one), and --fix leaves nothing for it to name.
# Usage: format-check-finds-drift.sh SOURCE-ROOT
set -euo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}

mkdir -p "$work/scripts" "$work/src/a b"
cp "$root/scripts/check-format.sh" "$work/scripts/"
cp "$root/.clang-format" "$work/"
cd "$work"
git init -q .
printf 'int Good() {\n    return 1;\n}\n' >src/Good.cpp
printf '#pragma once\nint Good();\n' >src/Good.h
git add -A
scripts/check-format.sh 2>log || fail "formatted sources were refused: $(cat log)"

printf 'int  Bad( ){return 1;}\n' >"src/a b/Bad One.cpp"
printf 'inline int Worse(){\nreturn 2;}\n' >src/Worse.inl
printf 'int  Untracked( ){return 1;}\n' >src/Untracked.cpp
printf 'not c++ at all {\n' >src/notes.txt
git add "src/a b/Bad One.cpp" src/Worse.inl src/notes.txt
if scripts/check-format.sh 2>log; then
    fail "drifting sources passed"
fi
named="$(sed -n 's/^  //p' log | sort)"
expected="$(printf '%s\n' "src/a b/Bad One.cpp" src/Worse.inl | sort)"
[[ "$named" == "$expected" ]] || fail "named the wrong files: $(cat log)"

scripts/check-format.sh --fix 2>log || fail "--fix failed: $(cat log)"
scripts/check-format.sh 2>log || fail "after --fix: $(cat log)"
[[ "$(cat src/Untracked.cpp)" == 'int  Untracked( ){return 1;}' ]] || fail "--fix changed an untracked file"
echo "the check names what drifts, and --fix mends it"
