#!/usr/bin/env bash
# Cross-builds the program and its tests for Windows with mingw-w64 into
# build-windows/, against the libraries scripts/build-windows-deps.sh keeps in
# its cache, and runs the tests under Wine in a fresh, temporary Wine prefix that
# is removed again afterwards (never the user's own ~/.wine). The window tests
# draw offscreen; the end-to-end run of the program shows its windows on a
# private X server (Xvfb with openbox) started here.
# Arguments go to CTest, as ./test passes its own: `-R Name` runs only the
# Windows tests that match.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ARDOK_WINDOWS_BUILD_DIR:-$root/build-windows}"
jobs="${ARDOK_JOBS:-$(nproc)}"

# The Linux program the Windows program's pages are compared with.
linux_program="${ARDOK_BUILD_DIR:-$root/build}/src/app/ardok-folimar"
# As ./test's Linux build, a warning in the project's own code fails this one.
"$root/scripts/configure-windows.sh" "$build" -DARDOK_LINUX_PROGRAM="$linux_program" \
    -DARDOK_WARNINGS_AS_ERRORS=ON
# A filter that picks no Windows test needs neither the build nor Wine.
if (($#)) && ctest --test-dir "$build" -N "$@" | grep -qx 'Total Tests: 0'; then
    echo "No Windows test matches: $*" >&2
    exit 0
fi
cmake --build "$build" --parallel "$jobs" >&2
# The zip for Windows users: the run of the program as a user meets it starts from it.
ARDOK_WINDOWS_ZIP="$(ARDOK_WINDOWS_BUILD_DIR="$build" "$root/scripts/build-windows-zip.sh" --built)"
export ARDOK_WINDOWS_ZIP

# Locales the tests ask Wine for are compiled once beside the build.
export ARDOK_LOCALE_DIR="$build/locales"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/ardok-wine.XXXXXX")"
# The test servers' own user (sshd's, vsftpd's) reaches the folders the tests
# make in the prefix only through this one, which mktemp keeps to its owner.
chmod 711 "$scratch"
export ARDOK_WINEPREFIX="$scratch/prefix"
# Wine links the prefix's Documents, Pictures and the like to the home folder:
# a home of its own keeps the tests out of the user's.
export HOME="$scratch/home"
mkdir -p "$HOME"
helper_pids=()
cleanup() {
    WINEPREFIX="$ARDOK_WINEPREFIX" timeout 30 wineserver -k >/dev/null 2>&1 || true
    local pid
    for pid in "${helper_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$scratch"
}
trap cleanup EXIT

# Makes the prefix once, before the tests start side by side.
echo "Preparing a Wine prefix in $ARDOK_WINEPREFIX" >&2
ARDOK_WINE_TIMEOUT=300 "$root/scripts/wine-run.sh" wineboot -i >/dev/null 2>&1 || {
    echo "wineboot failed: Wine cannot run here" >&2
    exit 1
}

# A private X server on a free display number, with a window manager, for the
# tests that show real windows (ARDOK_TEST_DISPLAY; the others stay headless).
# A display given in ARDOK_TEST_DISPLAY is used as it is.
if [[ -z "${ARDOK_TEST_DISPLAY:-}" ]]; then
    exec 8< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -auth /dev/null 2>/dev/null)
    helper_pids+=($!)
    if read -r -t 30 number <&8; then
        export ARDOK_TEST_DISPLAY=":$number"
        DISPLAY="$ARDOK_TEST_DISPLAY" openbox >/dev/null 2>&1 &
        helper_pids+=($!)
    else
        echo "Xvfb did not start: the tests that show windows fail" >&2
    fi
fi

# The Linux servers the publishing tests talk to are started by a launcher on the
# Linux side (ARDOK_TEST_SERVER_LAUNCHER: its port and key): a Windows program
# under Wine has no pipe to a Linux program it starts.
key="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
exec 7< <(ARDOK_LAUNCHER_KEY="$key" exec /usr/bin/python3 "$root/tests/publish/servers/server_launcher.py")
helper_pids+=($!)
if read -r -t 30 word port <&7 && [[ $word == LAUNCHER ]]; then
    export ARDOK_TEST_SERVER_LAUNCHER="$port $key" ARDOK_TEST_SERVER_UID="$(id -u)"
else
    echo "The test server launcher did not start: the publishing tests fail" >&2
fi

# The Windows libheif decodes only: the HEIF pictures the tests read are encoded
# by the Linux build's heif-fixture-encoder (ARDOK_TEST_HEIF_ENCODER: its port and key).
encoder="${ARDOK_BUILD_DIR:-$root/build}/tests/fixtures/heif-fixture-encoder"
if [[ -x "$encoder" ]]; then
    exec 6< <(ARDOK_HEIF_ENCODER_KEY="$key" exec "$encoder")
    helper_pids+=($!)
    if read -r -t 30 word port <&6 && [[ $word == ENCODER ]]; then
        export ARDOK_TEST_HEIF_ENCODER="$port $key"
    else
        echo "The HEIF fixture encoder did not start: the tests that read HEIF pictures fail" >&2
    fi
else
    echo "No HEIF fixture encoder at $encoder (build the Linux side first):" \
        "the tests that read HEIF pictures fail" >&2
fi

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
