#!/usr/bin/env bash
# Cross-builds the plain C++ core and its tests for Windows with mingw-w64 into
# build-windows/, and runs the tests under Wine in a fresh, temporary Wine
# prefix that is removed again afterwards (never the user's own ~/.wine).
# Runs headless: console programs need no display. Arguments go to CTest, as
# ./test passes its own: `-R Name` runs only the Windows tests that match.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ARDOK_WINDOWS_BUILD_DIR:-$root/build-windows}"
jobs="${ARDOK_JOBS:-$(nproc)}"

# The Linux program the Windows console program's pages are compared with.
linux_program="${ARDOK_BUILD_DIR:-$root/build}/src/app/ardok-folimar"
# As ./test's Linux build, a warning in the project's own code fails this one.
if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DARDOK_BUILD_GUI=OFF \
        -DARDOK_LINUX_PROGRAM="$linux_program" -DARDOK_WARNINGS_AS_ERRORS=ON >&2
elif ! grep -qx "ARDOK_LINUX_PROGRAM:FILEPATH=$linux_program" "$build/CMakeCache.txt" ||
    ! grep -qx 'ARDOK_WARNINGS_AS_ERRORS:BOOL=ON' "$build/CMakeCache.txt"; then
    cmake "$build" -DARDOK_LINUX_PROGRAM="$linux_program" -DARDOK_WARNINGS_AS_ERRORS=ON >&2
fi
# A filter that picks no Windows test needs neither the build nor Wine.
if (($#)) && ctest --test-dir "$build" -N "$@" | grep -qx 'Total Tests: 0'; then
    echo "No Windows test matches: $*" >&2
    exit 0
fi
cmake --build "$build" --parallel "$jobs" >&2

# Locales the tests ask Wine for are compiled once beside the build.
export ARDOK_LOCALE_DIR="$build/locales"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/ardok-wine.XXXXXX")"
export ARDOK_WINEPREFIX="$scratch/prefix"
cleanup() {
    WINEPREFIX="$ARDOK_WINEPREFIX" timeout 30 wineserver -k >/dev/null 2>&1 || true
    rm -rf "$scratch"
}
trap cleanup EXIT

# Makes the prefix once, before the tests start side by side.
echo "Preparing a Wine prefix in $ARDOK_WINEPREFIX" >&2
ARDOK_WINE_TIMEOUT=300 "$root/scripts/wine-run.sh" wineboot -i >/dev/null 2>&1 || {
    echo "wineboot failed: Wine cannot run here" >&2
    exit 1
}

cd "$build"
# Under heavy load Wine now and then fails to start a program at all (no output,
# a few milliseconds); such a test gets one more try, a real failure fails twice.
# A test that passed only on its retry is named at the end, so it does not go unseen.
status=0
ctest --output-on-failure --timeout 300 --repeat until-pass:2 --parallel "$jobs" "$@" |
    tee "$scratch/ctest.log" || status=$?
retried="$("$root/scripts/retried-tests.sh" "$scratch/ctest.log")"
if [[ -n "$retried" ]]; then
    echo "Windows tests that passed only on their retry:" $retried >&2
fi
exit "$status"
