#!/usr/bin/env bash
# Builds the Debian package into build-deb/: the program for prefix /usr, no tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ARDOK_DEB_BUILD_DIR:-$root/build-deb}"
"$root/scripts/ensure-deps.sh"
# Warnings the release optimisation brings out are shown but do not stop the package;
# ./test's build is the one that fails on them.
if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX=/usr -DARDOK_BUILD_TESTS=OFF -DARDOK_WARNINGS_AS_ERRORS=OFF >&2
fi
cmake --build "$build" --parallel "${ARDOK_JOBS:-$(nproc)}" >&2
(cd "$build" && cpack -G DEB >&2)
ls "$build"/ardok-folimar_*.deb
