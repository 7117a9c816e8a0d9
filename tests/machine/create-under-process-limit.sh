#!/usr/bin/env bash
# `ardok-folimar create` as a user whose process limit (ulimit -u) lets no
# thread, or only a few, start beside the program's own: it exits 0 with the
# very gallery a run without the limit writes, pages alone and with thumbnails,
# for 300 pictures. Becoming that user needs root (as in CI); elsewhere the
# check is skipped (77).
#
# Usage: create-under-process-limit.sh PROGRAM PICTURE_FOLDER
set -euo pipefail
program=$1
pictures=$2

if [[ $(id -u) != 0 ]] || ! command -v setpriv >/dev/null; then
    echo "skipped: needs root and setpriv to run as another user"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
# A user of its own, so that no other process counts against its limit.
user=$((200000 + $$ % 100000))
# Where the user can reach it, whatever the build folder's modes.
cp "$program" "$work/ardok-folimar"
mkdir "$work/home" "$work/pictures"
samples=("$pictures"/*)
for ((i = 0; i < 300; ++i)); do
    sample=${samples[i % ${#samples[@]}]}
    cp -p "$sample" "$work/pictures/$(printf 'p%03d.%s' "$i" "${sample##*.}")"
done
chown -R "$user:$user" "$work/home"

# Runs the command as the user under a limit of $1 processes (threads count).
as_limited_user() {
    local limit=$1
    shift
    # shellcheck disable=SC2016 # the inner shell expands them
    setpriv --reuid="$user" --regid="$user" --clear-groups -- \
        env -i PATH=/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 \
        bash -c 'ulimit -u "$0" && exec "$@"' "$limit" "$@"
}

# The limit binds: with room for one process, not a single thread starts.
if as_limited_user 1 python3 -c 'import threading; threading.Thread(target=len, args=[""]).start()' \
    2>/dev/null; then
    echo "FAILED: a thread started under ulimit -u 1; the check would prove nothing"
    exit 1
fi

# A fresh copy of the pictures, modification times kept (thumbnails record them).
gallery_copy() {
    rm -rf "${work:?}/${1:?}"
    cp -a "$work/pictures" "$work/$1"
    chown -R "$user:$user" "$work/$1"
}

status=0
for options in "" "--thumbnails"; do
    gallery_copy reference
    "$work/ardok-folimar" create $options "$work/reference" >"$work/reference.out"
    pages=$(find "$work/reference" -maxdepth 1 -name '*.html' | wc -l)
    thumbnails=$(find "$work/reference" -path '*/thumbs/*.jpg' | wc -l)
    expected=0
    [[ -z $options ]] || expected=300
    if ((pages != 301 || thumbnails != expected)); then
        echo "FAILED: the run without a limit wrote $pages pages and $thumbnails thumbnails"
        exit 1
    fi
    # 1: the program's own thread alone; 3: two more, fewer than it asks for.
    for limit in 1 3; do
        gallery_copy limited
        what="create ${options:-without thumbnails} under ulimit -u $limit"
        set +e
        as_limited_user "$limit" "$work/ardok-folimar" create $options "$work/limited" \
            >"$work/limited.out" 2>"$work/limited.err"
        code=$?
        set -e
        if ((code != 0)); then
            echo "FAILED: $what exited $code:"
            cat "$work/limited.err"
            status=1
        elif ! diff -r "$work/reference" "$work/limited" >/dev/null; then
            echo "FAILED: $what wrote another gallery:"
            diff -r "$work/reference" "$work/limited" | head -20
            status=1
        else
            echo "ok: $what"
        fi
    done
done
exit "$status"
