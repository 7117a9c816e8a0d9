#!/usr/bin/env bash
# The Windows program as a user meets it, under Wine on a display: a fresh Wine
# prefix (an empty registry, its own home), the program's files as the zip holds
# them (the zip itself when ARDOK_WINDOWS_ZIP names it), and pictures in the
# user's Pictures folder, where the window starts.
# Started, the program offers its setup, which installs it into C:\Ardok Folimar
# 0.9 with a shortcut in the Start menu; then the pictures are selected and
# Create pressed, the finished dialog shown and closed, and the session ended,
# which must save the settings. Checked afterwards: the pages, byte for byte the
# Linux program's; the settings in the registry, read with "reg query"; the
# installed files and their shortcut; the console form's create with
# thumbnails and web copies, over the pictures and a phone's HEIC, a PNG and a
# WebP photo, again the Linux program's; its upload of the gallery to a
# loopback FTP server.
# Usage: program-under-wine.sh PROGRAM-FOLDER LINUX-PROGRAM PICTURES-FOLDER PHOTO-WRITER
# PHOTO-WRITER is the Linux build's write-photos.
# The display is ARDOK_TEST_DISPLAY (scripts/test-windows.sh starts one);
# ARDOK_SCREENSHOT names a PNG file for the main window with the finished dialog.
set -euo pipefail
trap 'echo "FAILED: the run itself broke at line $LINENO"' ERR
program_folder="$1" linux="$2" pictures="$3" write_photos="$4"
servers="$(cd "$(dirname "$0")/../publish/servers" && pwd)"
if [[ -z "${ARDOK_TEST_DISPLAY:-}" ]]; then
    echo "FAILED: no display to show the windows on (ARDOK_TEST_DISPLAY)"
    exit 1
fi
export DISPLAY="$ARDOK_TEST_DISPLAY"

work="$(mktemp -d "${TMPDIR:-/tmp}/ardok-windows-run.XXXXXX")"
export HOME="$work/home" WINEPREFIX="$work/prefix" WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
program_pid=""
server_pid=""
cleanup() {
    if [[ -n "$program_pid" ]]; then kill "$program_pid" 2>/dev/null || true; fi
    if [[ -n "$server_pid" ]]; then kill "$server_pid" 2>/dev/null || true; fi
    timeout 30 wineserver -k >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$HOME"
wine_run() { timeout --kill-after=10 120 wine "$@" </dev/null; }

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

timeout 300 wine wineboot -i >/dev/null 2>&1 || {
    echo "FAILED: wineboot could not make a Wine prefix"
    exit 1
}
# Debian's Wine looks for its own fonts (Tahoma, the face of its dialogs) only in
# the prefix's Fonts folder, which it leaves empty: without them every window
# would show the first font the system lists, a serif one. Windows has its own.
for font in /usr/share/wine/fonts/*.ttf; do
    if [[ -f $font ]]; then cp "$font" "$WINEPREFIX/drive_c/windows/Fonts/"; fi
done

# The download: the zip for Windows users unpacked (ARDOK_WINDOWS_ZIP, which
# scripts/test-windows.sh makes), or the program's files as the zip holds them.
if [[ -n "${ARDOK_WINDOWS_ZIP:-}" ]]; then
    mkdir -p "$work/unpacked"
    python3 -m zipfile -e "$ARDOK_WINDOWS_ZIP" "$work/unpacked"
    download="$work/unpacked/$(basename "$ARDOK_WINDOWS_ZIP" .zip)"
    [[ -f "$download/ardok-folimar.exe" ]] || {
        echo "FAILED: the zip holds no folder $(basename "$download") with the program"
        exit 1
    }
else
    download="$work/download"
    mkdir -p "$download"
    cp "$program_folder"/ardok-folimar.exe "$program_folder"/ardok-folimar.com \
        "$program_folder"/*.hlp "$program_folder"/readme.txt "$program_folder"/file_id.diz \
        "$download/"
fi

# The pictures, one of them named beyond ASCII, in the Pictures folder.
user_folder="$WINEPREFIX/drive_c/users/$(id -un)"
gallery="$(readlink -f "$user_folder/Pictures")"
cp "$pictures"/* "$gallery/"
cp "$pictures/sunrise.jpg" "$gallery/Žaba in čmrlj ✓.jpg"
expected="$work/expected"
cp -a "$gallery" "$expected"

# ---- the window ---------------------------------------------------------------

known_windows=" "
window=""
# Waits for a window of that title that was not there before: its id in $window.
new_window() {
    local title="$1" id
    for _ in $(seq 1 120); do
        for id in $(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null); do
            if [[ "$known_windows" != *" $id "* ]]; then
                known_windows+="$id "
                window="$id"
                return 0
            fi
        done
        sleep 0.5
    done
    return 1
}
# Keys typed into a window as a user types them, once it has the focus.
press() {
    local id="$1"
    shift
    xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
    sleep 0.5
    xdotool key --clearmodifiers "$@"
}
typed() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    sleep 0.3
    xdotool type --clearmodifiers --delay 30 "$2"
}
gone() { # waits for the window to close
    for _ in $(seq 1 "${2:-120}"); do
        xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
        sleep 0.5
    done
    return 1
}
# Answers a box or a dialog with keys and waits for it to close; keys that
# reached the window before it took the focus are given again.
answer() {
    local id="$1"
    shift
    sleep 1
    for _ in 1 2 3; do
        press "$id" "$@"
        gone "$id" 20 && return 0
    done
    return 1
}
stuck() {
    fail "the window never got that far: $*"
    local id
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        echo "  window $id '$(xdotool getwindowname "$id")' $(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')"
    done
    echo "  the one answered: $window; focused: $(xdotool getwindowfocus 2>/dev/null)"
    if [[ -n "${ARDOK_SCREENSHOT:-}" ]]; then import -window root "$ARDOK_SCREENSHOT" || true; fi
    exit 1
}

(cd "$download" && exec wine ./ardok-folimar.exe >"$work/program.log" 2>&1) &
program_pid=$!
disown "$program_pid" # Wine ends it with the session; no word of that from the shell

new_window "Ardok Folimar" || stuck "main window"
main="$window"
# The first start offers the setup: welcome, the target, a new folder, done.
new_window Information || stuck "welcome box"
answer "$window" Return || stuck "the welcome box stays"
new_window "Ardok Install Helper" || stuck "setup window"
setup="$window"
sleep 1
press "$setup" ctrl+a
typed "$setup" 'C:\Ardok Folimar 0.9'
press "$setup" Tab Tab Tab space # the folder list, the drive box, the install button
new_window "Ardok Folimar" || stuck "question for the new folder"
answer "$window" Return || stuck "the question for the new folder stays"
new_window Information || stuck "installed box"
answer "$window" Return || stuck "the installed box stays"

# The focus starts on the drive box: the folder list, the folder's name, the
# filter and then the file list, where every picture is selected; then Create.
press "$main" Tab Tab Tab Tab
press "$main" ctrl+a
press "$main" ctrl+s
new_window "Ardok Folimar" || stuck "finished dialog"
if [[ -n "${ARDOK_SCREENSHOT:-}" ]]; then
    sleep 1
    import -window root "$ARDOK_SCREENSHOT" 2>/dev/null ||
        echo "no screenshot: ImageMagick's import could not take one"
fi
# Its buttons: view, upload, publish changes, nothing; Esc does not close it.
answer "$window" Tab Tab Tab space || stuck "the finished dialog stays"

# Logging off closes the window as its close box does, and its settings are saved.
wine_run wineboot --end-session >/dev/null 2>&1 || fail "the session did not end"
for _ in $(seq 1 60); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.5
done
if kill -0 "$program_pid" 2>/dev/null; then fail "the program did not end with the session"; fi
program_pid=""

# ---- what the window did -------------------------------------------------------

# The pictures and pages of both folders (Wine keeps files of its own in the home).
visible_files() { find "$1" -maxdepth 1 -type f ! -name '.*' -printf '%f\n' | sort; }
(cd "$expected" && "$linux" create --quiet . >/dev/null)
if [[ "$(visible_files "$expected")" != "$(visible_files "$gallery")" ]]; then
    fail "the window's files differ from the Linux program's:" $(visible_files "$gallery")
else
    while read -r name; do
        cmp -s "$expected/$name" "$gallery/$name" || fail "$name differs from the Linux program's"
    done < <(visible_files "$expected")
fi
pages=$(visible_files "$gallery" | grep -c '\.html$' || true)
pictures_given=$(visible_files "$expected" | grep -vc '\.html$' || true)
((pages == pictures_given + 1)) || fail "$pages pages for $pictures_given pictures"

settings="$(wine_run reg query 'HKCU\Software\Brenvale\Ardok Folimar' 2>/dev/null | tr -d '\r')"
for value in 'verzija +REG_SZ +0\.9' 'naslov\.naslov +REG_SZ +Great adventures' \
    'startdir +REG_SZ +C:\\users\\[^\\]+\\Pictures' 'jezik +REG_SZ +2' 'width +REG_SZ +[0-9]+'; do
    grep -Eq "^ +$value\$" <<<"$settings" || fail "no setting '$value' in the registry: $settings"
done

target="$WINEPREFIX/drive_c/Ardok Folimar 0.9"
for name in ardok-folimar.exe ardok-folimar.com qz_eng.hlp qz_slo.hlp qz_deu.hlp readme.txt \
    file_id.diz; do
    cmp -s "$download/$name" "$target/$name" || fail "setup did not install $name"
done
link="$user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Ardok Folimar 0.9.lnk"
if [[ ! -f "$link" ]]; then
    fail "no shortcut in the Start menu"
elif ! grep -aq 'C:\\Ardok Folimar 0.9\\ardok-folimar.exe' "$link"; then
    fail "the shortcut does not start the installed program"
fi

# ---- the console form ----------------------------------------------------------

console="$target/ardok-folimar.com"
thumbnails="$work/thumbnails"
mkdir -p "$thumbnails/linux" "$thumbnails/windows"
cp "$expected"/*.jpg "$expected"/*.JPG "$expected"/*.gif "$expected"/*.GIF "$thumbnails/linux/"
"$write_photos" --small "$thumbnails/linux"
# A thumbnail records its picture's time: the same whole second on both sides.
touch -d @1700000000 "$thumbnails/linux"/*
cp -a "$thumbnails/linux/." "$thumbnails/windows/"
"$linux" create --quiet --thumbnails --web-copies --title 'Čmrlji' "$thumbnails/linux" >/dev/null
(cd "$thumbnails/windows" && wine_run "$console" create --quiet --thumbnails --web-copies \
    --title 'Čmrlji' . >/dev/null 2>"$work/create.err") || fail "create failed: $(cat "$work/create.err")"
diff -r "$thumbnails/linux" "$thumbnails/windows" >/dev/null ||
    fail "the console form's gallery with thumbnails differs from the Linux program's"
[[ -s "$thumbnails/windows/thumbs/phone.heic.jpg" && -s "$thumbnails/windows/web/phone.heic.jpg" ]] ||
    fail "the phone's HEIC photo got no thumbnail or web copy"

server_root="$work/server"
mkdir -p "$server_root"
# The server runs until its standard input, a pipe from here, closes.
coproc server { exec /usr/bin/python3 "$servers/local_ftp_server.py" "$server_root" web secret; }
server_pid=$server_PID
read -r -t 30 word port <&"${server[0]}" || true
if [[ "${word:-}" != PORT ]]; then
    fail "the FTP server did not start"
else
    mapfile -t sent < <(visible_files "$gallery")
    (cd "$gallery" && ARDOK_FOLIMAR_PASSWORD=secret wine_run "$console" upload \
        --host "127.0.0.1:$port" --user web --cwd gallery "${sent[@]}" >"$work/upload.out" 2>&1) ||
        fail "upload failed: $(tr -d '\r' <"$work/upload.out" | tail -5)"
    while read -r name; do
        cmp -s "$gallery/$name" "$server_root/gallery/$name" || fail "$name did not arrive as it is"
    done < <(visible_files "$gallery")
fi

if ((failures == 0)); then
    echo "the Windows program installed itself, made $pages pages as on Linux, kept its" \
        "settings and uploaded the gallery"
fi
exit $((failures > 0))
