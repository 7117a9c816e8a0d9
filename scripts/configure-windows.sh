#!/usr/bin/env bash
# Configures the Windows build in the given folder (once; again when the
# libraries or the options given change) against the libraries that
# scripts/build-windows-deps.sh builds or finds in its cache.
# Usage: configure-windows.sh BUILD-FOLDER [-DNAME=VALUE ...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
shift

deps="$("$root/scripts/build-windows-deps.sh")"
options=(-DARDOK_WINDOWS_DEPS="$deps" -DARDOK_BUILD_GUI=ON "$@")

in_cache() { # NAME VALUE: whether the cache holds that value already
    local line
    line="$(grep -E "^$1:[A-Z]+=" "$build/CMakeCache.txt" 2>/dev/null || true)"
    [[ -n "$line" && "${line#*=}" == "$2" ]]
}

# New libraries are found anew: what the cache found belongs to the old ones.
if [[ ! -f "$build/build.ninja" ]] || ! in_cache ARDOK_WINDOWS_DEPS "$deps"; then
    rm -f "$build/CMakeCache.txt"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" "${options[@]}" >&2
    exit 0
fi
for option in "${options[@]}"; do
    name="${option#-D}" name="${name%%=*}"
    if ! in_cache "$name" "${option#*=}"; then
        cmake "$build" "${options[@]}" >&2
        exit 0
    fi
done
