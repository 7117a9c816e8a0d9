#!/usr/bin/env bash
# Runs "ardok-folimar create" on Linux and on Windows (its console form,
# ardok-folimar.com, under Wine) on copies of the same small folder, with the
# same arguments, and checks that both give the same exit status, the same
# messages and byte-identical pages, thumbnails and web copies.
# Usage: create-matches-linux.sh LINUX-PROGRAM WINDOWS-PROGRAM WINE-RUNNER PHOTO-WRITER
# PHOTO-WRITER is the Linux build's write-photos: the cases named "photos ..."
# take its small JPEG, HEIC, PNG and WebP photos.
set -euo pipefail
trap 'echo "FAILED: the comparison itself broke at line $LINENO"' ERR
linux="$1" windows="$2" wine_run="$3" write_photos="$4"
for program in "$linux" "$write_photos"; do
    if [[ ! -x "$program" ]]; then
        echo "FAILED: no Linux program at $program: build the Linux side first" >&2
        exit 1
    fi
done
work="$(mktemp -d "${TMPDIR:-/tmp}/ardok-create-compare.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir "$work/photos"
"$write_photos" --small "$work/photos"

# Pictures only need a name and a size for their pages; photos are decoded.
make_folder() {
    mkdir -p "$1"
    if [[ $2 == photos* ]]; then
        cp "$work/photos"/* "$1"
        # A thumbnail records its picture's time: the same whole second on both sides.
        touch -d @1700000000 "$1"/*
        return
    fi
    local i
    for i in 01 02 03 04 05 06 07 08 09 10 11; do head -c $((10#$i * 700)) /dev/zero >"$1/p$i.jpg"; done
    head -c 46080 /dev/zero >"$1/Ant.GIF"
    head -c 512 /dev/zero >"$1/moth.jpeg"
    head -c 2560 /dev/zero >"$1/Žaba in čmrlj.jpg"
    head -c 1 /dev/zero >"$1/notes.txt"
}

failures=0
# One case a line: a name, then the arguments after the folder's place (FOLDER).
while IFS='|' read -r name args; do
    [[ -z "$name" || "$name" == \#* ]] && continue
    eval "words=($args)"
    for side in linux windows; do
        folder="$work/$name/$side"
        make_folder "$folder" "$name"
        run=()
        for w in "${words[@]}"; do run+=("${w//FOLDER/$folder}"); done
        program=("$linux" create)
        if [[ $side == windows ]]; then program=("$wine_run" "$windows" create); fi
        code=0
        (cd "$folder" && "${program[@]}" "${run[@]}") >"$work/$name/$side.out" \
            2>"$work/$name/$side.err" || code=$?
        echo "$code" >"$work/$name/$side.code"
        # The Windows console program ends its lines with CR LF.
        sed -i 's/\r$//' "$work/$name/$side.out" "$work/$name/$side.err"
    done
    problems=()
    cmp -s "$work/$name/linux.code" "$work/$name/windows.code" ||
        problems+=("exit status $(cat "$work/$name/linux.code") on Linux, $(cat "$work/$name/windows.code") on Windows")
    if ! cmp -s "$work/$name/linux.err" "$work/$name/windows.err"; then problems+=("different messages"); fi
    # The printed index path differs by its folder only.
    if [[ "$(sed 's|.*[/\\]||' "$work/$name/linux.out")" != "$(sed 's|.*[/\\]||' "$work/$name/windows.out")" ]]; then
        problems+=("different output")
    fi
    if ! diff -r "$work/$name/linux" "$work/$name/windows" >/dev/null; then
        problems+=("different pages: $(diff -rq "$work/$name/linux" "$work/$name/windows" | head -3 | tr '\n' ' ' || true)")
    fi
    # Equal is not enough for the photos: the Windows side must have decoded them.
    if [[ $name == photos* ]]; then
        for made in thumbs/phone.heic.jpg web/phone.heic.jpg web/dunes.webp.jpg web/editor.png.jpg; do
            [[ -s "$work/$name/windows/$made" ]] || problems+=("no $made on Windows")
        done
        grep -qs 'Zlate ribice' "$work/$name/windows"/*.html ||
            problems+=("no caption from the photo named beyond any code page")
    fi
    pages=$(find "$work/$name/linux" -name '*.html' | wc -l)
    if ((${#problems[@]})); then
        echo "FAILED $name: ${problems[*]}"
        for f in out err; do
            echo "  Linux $f: $(head -c 300 "$work/$name/linux.$f")"
            echo "  Windows $f: $(head -c 300 "$work/$name/windows.$f")"
        done
        failures=$((failures + 1))
    else
        echo "same on both: $name (exit $(cat "$work/$name/linux.code"), $pages pages)"
    fi
done <<'CASES'
every picture, sorted|--quiet FOLDER
chosen pictures in Slovene|--quiet --language sl --name galerija --title 'Dogodivščine ✓ 日本' --bold --italic --mp3 --table-color 00FF00 --columns 3 --border 2 --keywords 'čšž, izlet' --background-picture ozadje.gif FOLDER 'Žaba in čmrlj.jpg' gone.jpg Ant.GIF
German with its own style|--quiet --language de --title-size -1 --title-face Courier --text-color 112233 --background-color FFFFFF --home-page https://example.org/ FOLDER moth.jpeg
one picture in Portuguese|--language pt FOLDER p05.jpg
a picture that is not there|--quiet FOLDER none.gif
picture outside the folder|FOLDER ../p01.jpg
columns out of range|--columns 30 FOLDER
unknown option|--colour red FOLDER
help|--help
version|--version
photos with web copies, thumbnails and captions|--quiet --modern-pages --captions --web-copies --web-copy-size 640 --thumbnails FOLDER
photos named, in Slovene|--quiet --language sl --modern-pages --captions --web-copies --thumbnail-size 96 FOLDER phone.heic 'Ψάρια 金魚 čmrlj.jpg' dunes.webp editor.png
CASES
exit $((failures > 0))
