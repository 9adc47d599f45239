#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the test configuration (preset check: clang, libFuzzer, AddressSanitizer, UBSan) and
# runs all seven loaders' fuzzers at once for SECONDS (60 unless given), each after feeding it
# the saved inputs of earlier faults. Any crash, sanitizer report, leak or hang fails the run;
# its input is left in build-check/artifacts/. The corpora grow in build-check/corpus/, so a
# later run goes on from where this one stopped. scripts/test.sh runs it for a few seconds as
# a smoke test; a proper campaign is half an hour or more.
#
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$here/build-check"

# A build that is there is only brought up to date (cmake --build configures again when needed).
[[ -f $build/CMakeCache.txt ]] || "$here/scripts/configure.sh" check >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzzers font_data songs puzzle_pictures \
    title_art ship_data >"$build/fuzz-build.log" 2>&1 || {
    tail -40 "$build/fuzz-build.log" >&2
    exit 1
}

data="$build/data"
seeds_from_data() {
    case "$1" in
        font) echo "$data/standard.vlf" ;;
        song) ls "$data"/tsl2_*.vlj ;;
        picture) ls "$data"/*.v~l ;;
        best_times) echo "$data/ptimes.vl!" ;;
        saved_game_load | saved_game_save) echo "$data/piecedat.vl!" ;;
        script) ls "$here"/tests/golden/scripts/*.txt ;;
    esac
}
max_len() {
    case "$1" in
        picture) echo 70000 ;;  # beyond the largest buffer, 65220 bytes
        saved_game_load | saved_game_save) echo 20000 ;;
        *) echo 8192 ;;
    esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# One target: its saved inputs once each, then SECONDS of fuzzing. Writes its line of the
# summary to NAME.result: ok or FAILED, the executions, the corpus size.
fuzz_one() {
    local name=$1 fuzzer=$2
    local corpus="$build/corpus/$name" log="$build/fuzz-$name.log" result=ok
    mkdir -p "$corpus"
    cp -n "$here/tests/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true
    for seed in $(seeds_from_data "$name"); do
        cp -n "$seed" "$corpus/" || true
    done
    local regressions="$here/tests/fuzz_regressions/inputs/$name"
    if compgen -G "$regressions/*" >/dev/null; then
        if ! "$fuzzer" -runs=1 -timeout=10 "$regressions"/* >"$log.regressions" 2>&1; then
            echo "fuzz $name: a saved input fails again, see $log.regressions" >&2
            result=FAILED
        fi
    fi
    if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len="$(max_len "$name")" -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$name-" "$corpus" >"$log" 2>&1; then
        result=FAILED
        echo "fuzz $name FAILED:" >&2
        tail -40 "$log" >&2
    fi
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    printf '%-16s %-6s %12s executions in %s s, corpus %s files\n' "$name" "$result" \
        "${runs:-?}" "$seconds" "$(ls "$corpus" | wc -l)" >"$build/fuzz-$name.result"
}

mkdir -p "$build/artifacts"
rm -f "$build"/fuzz-*.result
names=()
for fuzzer in "$build"/fuzz/fuzz_*; do
    name=${fuzzer##*/fuzz_}
    names+=("$name")
    fuzz_one "$name" "$fuzzer" &
done
wait

summary="$build/fuzz-summary.txt"
passes=0
failures=0
: >"$summary"
for name in "${names[@]}"; do
    line=$(cat "$build/fuzz-$name.result" 2>/dev/null || echo "$name FAILED (no result)")
    echo "$line" | tee -a "$summary"
    if [[ $(awk '{ print $2 }' <<<"$line") == ok ]]; then
        passes=$((passes + 1))
    else
        failures=$((failures + 1))
    fi
done
echo "fuzz: $passes passed, $failures failed"
[[ $failures -eq 0 && $passes -gt 0 ]]
