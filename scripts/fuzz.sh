#!/usr/bin/env bash
# Builds the fuzz configuration (clang, libFuzzer, AddressSanitizer, UBSan) and runs every
# loader's fuzzer for SECONDS each (60 unless given), after feeding it the saved inputs of
# earlier faults. Any crash, sanitizer report, leak or hang fails the run; its input is left in
# build-fuzz/artifacts/. A summary of executions per target goes to build-fuzz/fuzz-summary.txt.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$here/build-fuzz"

cmake --preset fuzz -S "$here" >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzzers font_data songs puzzle_pictures title_art ship_data

data="$build/data"
seeds_from_data() {
    case "$1" in
        font) echo "$data/standard.vlf" ;;
        song) ls "$data"/tsl2_*.vlj ;;
        picture) ls "$data"/*.v~l ;;
        best_times) echo "$data/ptimes.vl!" ;;
        saved_game_load | saved_game_save) echo "$data/piecedat.vl!" ;;
        script) ls "$here"/tests/soak/*.txt 2>/dev/null || true ;;
    esac
}
max_len() {
    case "$1" in
        picture) echo 70000 ;;  # beyond the largest buffer, 65220 bytes
        saved_game_load | saved_game_save) echo 20000 ;;
        *) echo 8192 ;;
    esac
}

mkdir -p "$build/artifacts"
summary="$build/fuzz-summary.txt"
: >"$summary"
failed=0
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for fuzzer in "$build"/fuzz/fuzz_*; do
    name=${fuzzer##*/fuzz_}
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    cp -n "$here/tests/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true
    for seed in $(seeds_from_data "$name"); do
        cp -n "$seed" "$corpus/" || true
    done
    log="$build/fuzz-$name.log"
    # The inputs of faults found before, each run once.
    regressions="$here/tests/fuzz_regressions/inputs/$name"
    if [[ -d "$regressions" ]] && ls "$regressions"/* >/dev/null 2>&1; then
        if ! "$fuzzer" -runs=1 "$regressions"/* >"$log.regressions" 2>&1; then
            echo "fuzz $name: a saved input fails again, see $log.regressions" >&2
            failed=1
        fi
    fi
    echo "fuzz $name: $seconds s"
    if "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len="$(max_len "$name")" -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$name-" "$corpus" >"$log" 2>&1; then
        result=ok
    else
        result=FAILED
        failed=1
        tail -40 "$log" >&2
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    printf '%-16s %-6s %12s executions in %s s, corpus %s files\n' "$name" "$result" \
        "${runs:-?}" "$seconds" "$(ls "$corpus" | wc -l)" | tee -a "$summary"
done
exit $failed
