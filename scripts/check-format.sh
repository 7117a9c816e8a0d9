#!/usr/bin/env bash
# Checks that the C and C++ sources git tracks follow .clang-format: lists every
# file that drifts and fails when there is any. ./test runs it.
#   scripts/check-format.sh          check
#   scripts/check-format.sh --fix    reformat the drifting files in place
# The formatter is pinned to one version, since each version formats a little
# differently; ARDOK_CLANG_FORMAT names another binary.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
formatter="${ARDOK_CLANG_FORMAT:-clang-format-14}"
if ! command -v "$formatter" >/dev/null; then
    echo "check-format: $formatter is missing (scripts/ensure-deps.sh --test installs it)" >&2
    exit 1
fi

cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' files < <(git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' '*.inl')
else
    # An exported tree without git: every source below the project's own folders.
    mapfile -d '' files < <(find src tests bench tools fuzz -type f \
        \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \
        -o -name '*.inl' \) -print0 | sort -z)
fi

# One formatter run over all of them; it names each file that would change, and
# fails itself only when it cannot read a file or the style.
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
if ! printf '%s\0' "${files[@]}" |
    xargs -0 "$formatter" --style=file --dry-run --ferror-limit=1 2>"$report"; then
    cat "$report" >&2
    echo "check-format: $formatter failed" >&2
    exit 1
fi
mapfile -t drifting < <(sed -n \
    's/^\(.*\):[0-9]*:[0-9]*: [a-z]*: code should be clang-formatted.*/\1/p' "$report" |
    sort -u)

if ((${#drifting[@]} == 0)); then
    echo "Format: all ${#files[@]} sources follow .clang-format" >&2
    exit 0
fi
if [[ "${1:-}" == "--fix" ]]; then
    "$formatter" --style=file -i "${drifting[@]}"
    printf 'Reformatted: %s\n' "${drifting[@]}" >&2
    exit 0
fi
echo "Format: ${#drifting[@]} files drift from .clang-format ($formatter):" >&2
printf '  %s\n' "${drifting[@]}" >&2
echo "scripts/check-format.sh --fix reformats them." >&2
exit 1
