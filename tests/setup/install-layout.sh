#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a package would hold.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
    bin/ardok-folimar
    share/ardok-folimar/qz_eng.hlp
    share/ardok-folimar/qz_slo.hlp
    share/ardok-folimar/qz_deu.hlp
    share/ardok-folimar/readme.txt
    share/ardok-folimar/file_id.diz
    share/applications/ardok-folimar.desktop
    share/icons/hicolor/scalable/apps/ardok-folimar.svg
)
# The window, in a file of its own where the build made one.
window=0
if [[ -f "$build/src/app/ardok-folimar-window.so" ]]; then
    expected+=(lib/ardok-folimar/ardok-folimar-window.so)
    window=1
fi
for file in "${expected[@]}"; do
    [[ -f "$prefix/$file" ]] || { echo "missing: $file"; exit 1; }
done
extra="$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort | comm -23 - <(printf '%s\n' "${expected[@]}" | sort))"
[[ -z "$extra" ]] || { echo "not expected: $extra"; exit 1; }
[[ -x "$prefix/bin/ardok-folimar" ]] || { echo "bin/ardok-folimar is not executable"; exit 1; }
desktop-file-validate "$prefix/share/applications/ardok-folimar.desktop"
"$prefix/bin/ardok-folimar" create --help >/dev/null
# The installed readme.txt and file_id.diz name the version the program reports.
version="$("$prefix/bin/ardok-folimar" --version)"
for file in readme.txt file_id.diz; do
    heading="$(head -n 1 "$prefix/share/ardok-folimar/$file")"
    [[ "$heading" == "Ardok Folimar ${version#ardok-folimar }" ]] ||
        { echo "$file names \"$heading\", the program is $version"; exit 1; }
done
# The installed program finds its window: without a display it is the window
# that says so.
if ((window)); then
    said="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/ardok-folimar" 2>&1 || true)"
    [[ "$said" == *"cannot open the display"* ]] ||
        { echo "the installed program did not reach its window: $said"; exit 1; }
fi
echo "installed layout ok"
