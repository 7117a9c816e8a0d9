#!/usr/bin/env bash
# Configures (once) and builds incrementally into build/ beside the sources.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ARDOK_BUILD_DIR:-$root/build}"
if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
# ARDOK_JOBS limits the build when several builds share the machine.
cmake --build "$build" --parallel "${ARDOK_JOBS:-$(nproc)}" >&2
