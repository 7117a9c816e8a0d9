#!/usr/bin/env bash
# Builds the decoders' libFuzzer targets with clang and runs each for a bounded
# time, a few at once. Not part of ./test.
#   scripts/fuzz.sh [seconds-per-target] [target ...]
# Targets: jpeg gif png webp heif location wmf emf bmp ico (all by default).
# Seconds default to 600.
# ARDOK_FUZZ_PARALLEL: targets run at the same time (default 3).
# Findings (crashes, leaks, hangs) land in build-fuzz/findings/<target>/; the
# script fails when there is any. Logs: build-fuzz/logs/<target>.log.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ARDOK_FUZZ_BUILD_DIR:-$root/build-fuzz}"
seconds="${1:-600}"
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
    targets=(jpeg gif png webp heif location wmf emf bmp ico)
fi

"$root/scripts/ensure-deps.sh"
"$root/scripts/ensure-deps.sh" --fuzz
if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        -DARDOK_FUZZ=ON -DARDOK_BUILD_TESTS=OFF >&2
fi
cmake --build "$build" --parallel "${ARDOK_JOBS:-4}" \
    --target fuzz-make-seeds "${targets[@]/#/fuzz-}" >&2

seeds="$build/seeds"
rm -rf "$seeds"
"$build/fuzz/fuzz-make-seeds" "$seeds"

mkdir -p "$build/logs"
run_one() {
    local target="$1"
    local corpus="$build/corpus/$target" findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    cp -n "$seeds/$target"/* "$corpus/" 2>/dev/null || true
    # The stored corpus that ./test replays (fuzz/corpus/) starts it too.
    cp -n "$root/fuzz/corpus/$target"/* "$corpus/" 2>/dev/null || true
    # A single input taking over 10 s counts as a hang.
    QT_QPA_PLATFORM=offscreen "$build/fuzz/fuzz-$target" "$corpus" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -artifact_prefix="$findings/" -print_final_stats=1 \
        >"$build/logs/$target.log" 2>&1
}

parallel="${ARDOK_FUZZ_PARALLEL:-3}"
declare -A pids=()
failed=()
for target in "${targets[@]}"; do
    while (($(jobs -rp | wc -l) >= parallel)); do
        wait -n || true
    done
    echo "fuzzing $target for ${seconds}s" >&2
    run_one "$target" &
    pids[$target]=$!
done
for target in "${!pids[@]}"; do
    if ! wait "${pids[$target]}"; then
        failed+=("$target")
    fi
done

status=0
for target in "${targets[@]}"; do
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$target.log" | grep -o '[0-9]*$' || echo "?")
    found=$(find "$build/findings/$target" -type f | wc -l)
    echo "$target: ${runs} runs, ${found} findings (log: $build/logs/$target.log)"
    if ((found > 0)); then status=1; fi
done
if ((${#failed[@]})); then
    echo "fuzzers that stopped on a finding: ${failed[*]}" >&2
    status=1
fi
exit $status
