#!/usr/bin/env bash
# Makes the package for Windows users: builds what it needs first (the Windows
# libraries once, into their cache, and the program), then packs
#   build-windows/ardok-folimar-VERSION-windows-x64.zip
# holding one folder with ardok-folimar.exe (the program, its window),
# ardok-folimar.com (its console form), the help files, readme.txt and
# file_id.diz. Prints the zip's path.
# With --built it only packs what the build folder holds (scripts/test-windows.sh,
# which has just built it, tests the program from the zip).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ARDOK_WINDOWS_BUILD_DIR:-$root/build-windows}"
jobs="${ARDOK_JOBS:-$(nproc)}"

if [[ "${1:-}" != --built ]]; then
    "$root/scripts/ensure-deps.sh" --windows
    "$root/scripts/configure-windows.sh" "$build"
    cmake --build "$build" --parallel "$jobs" --target ardok-folimar ardok-folimar-console >&2
fi

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
name="ardok-folimar-$version-windows-x64"
stage="$build/package/$name"
rm -rf "$build/package"
mkdir -p "$stage"
app="$build/src/app"
for program in ardok-folimar.exe ardok-folimar.com; do
    x86_64-w64-mingw32-strip -o "$stage/$program" "$app/$program"
done
cp "$root"/help/*.hlp "$root/dist/readme.txt" "$root/dist/file_id.diz" "$stage/"

zip="$build/$name.zip"
rm -f "$zip"
(cd "$build/package" && zip -q -r -9 -X "$zip" "$name")
echo "$zip"
