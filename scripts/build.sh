#!/usr/bin/env bash
# Configures (once) and builds incrementally into build/ beside the sources.
#   scripts/build.sh                        a warning is shown, the build goes on
#   scripts/build.sh --warnings-as-errors   a warning in the project's own code fails
#                                           the build (./test), and stays on in build/
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ARDOK_BUILD_DIR:-$root/build}"
strict=OFF
case "${1:-}" in
--warnings-as-errors) strict=ON ;;
"") ;;
*)
    echo "usage: scripts/build.sh [--warnings-as-errors]" >&2
    exit 2
    ;;
esac
if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DARDOK_WARNINGS_AS_ERRORS="$strict" >&2
elif [[ "$strict" == ON ]] && ! grep -qx 'ARDOK_WARNINGS_AS_ERRORS:BOOL=ON' "$build/CMakeCache.txt"; then
    cmake "$build" -DARDOK_WARNINGS_AS_ERRORS=ON >&2
fi
# ARDOK_JOBS limits the build when several builds share the machine.
cmake --build "$build" --parallel "${ARDOK_JOBS:-$(nproc)}" >&2
