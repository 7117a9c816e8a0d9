#!/usr/bin/env bash
# Runs one Windows program under Wine, for the tests of the Windows build.
# It never uses the user's own Wine prefix: scripts/test-windows.sh passes a
# fresh one, and a direct run falls back to a test prefix under the temp folder.
set -euo pipefail
export WINEPREFIX="${ARDOK_WINEPREFIX:-${TMPDIR:-/tmp}/ardok-test-wine-$(id -u)}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installers: the programs need neither, and they would ask.
# No menu builder: it would copy every shortcut a test saves into the Linux menu.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
# Programs run headless (window tests draw offscreen), unless ARDOK_WINE_DISPLAY
# names the X server a test shows its windows on.
unset DISPLAY WAYLAND_DISPLAY
if [[ -n "${ARDOK_WINE_DISPLAY:-}" ]]; then export DISPLAY="$ARDOK_WINE_DISPLAY"; fi
# Wine names files on the Linux side in the locale's character set, so it always
# gets a UTF-8 locale. ARDOK_WINE_LOCALE (such as sl_SI.UTF-8) picks another one,
# and with it the Windows code pages Wine gives the program; it is compiled once
# into a private folder (the system's stays untouched) and handed over by env, so
# this shell never needs it itself.
locale=(LC_ALL=C.UTF-8)
if [[ -n "${ARDOK_WINE_LOCALE:-}" ]]; then
    locales="${ARDOK_LOCALE_DIR:-${TMPDIR:-/tmp}/ardok-test-locales-$(id -u)}"
    if [[ ! -f "$locales/$ARDOK_WINE_LOCALE/LC_CTYPE" ]]; then
        mkdir -p "$locales"
        (
            flock 9
            if [[ ! -f "$locales/$ARDOK_WINE_LOCALE/LC_CTYPE" ]]; then
                localedef -i "${ARDOK_WINE_LOCALE%%.*}" -f "${ARDOK_WINE_LOCALE#*.}" \
                    "$locales/$ARDOK_WINE_LOCALE" >&2 || true
            fi
        ) 9>"$locales/.lock"
    fi
    locale=(LOCPATH="$locales" LC_ALL="$ARDOK_WINE_LOCALE")
fi
exec env "${locale[@]}" timeout --kill-after=10 "${ARDOK_WINE_TIMEOUT:-600}" wine "$@" </dev/null
