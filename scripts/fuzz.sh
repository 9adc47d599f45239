#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz configuration (clang, libFuzzer, AddressSanitizer, UBSan) and runs every
# loader's fuzzer for SECONDS each (60 unless given), after feeding it the saved inputs of
# earlier faults. Any crash, sanitizer report, leak or hang fails the run; its input is left in
# build-fuzz/artifacts/. A summary of executions per target goes to build-fuzz/fuzz-summary.txt.
# Then, under the same sanitizers: the saved inputs as tests, the faults injected into both
# writers, half an hour of the random player, and a whole game (a save, a load, a finished
# puzzle) in-process and through tessal2-replay, where LeakSanitizer must find nothing; with
# build-ci/ there, valgrind runs that game through its tessal2-replay as well.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$here/build-fuzz"

cmake --preset fuzz -S "$here" >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzzers soak_test write_faults_test \
    fuzz_regressions_test tessal2-replay font_data songs puzzle_pictures title_art ship_data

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
passes=0
failures=0
# Counts one target or run for the closing line.
tally() { if [[ $1 == ok ]]; then passes=$((passes + 1)); else failures=$((failures + 1)); fi; }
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
            tally failed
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
    tally "$result"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    printf '%-16s %-6s %12s executions in %s s, corpus %s files\n' "$name" "$result" \
        "${runs:-?}" "$seconds" "$(ls "$corpus" | wc -l)" | tee -a "$summary"
done

# The same sanitizers over the tests of the writers, the player and a whole game.
run() {
    local what=$1
    shift
    echo "sanitized: $what"
    if ! "$@" >"$build/sanitized-$what.log" 2>&1; then
        echo "sanitized $what FAILED, see $build/sanitized-$what.log" >&2
        tail -30 "$build/sanitized-$what.log" >&2
        failed=1
        tally failed
    else
        tally ok
    fi
}
script="$build/whole-game.txt"
run regressions "$build/tests/fuzz_regressions/fuzz_regressions_test"
run write-faults "$build/tests/soak/write_faults_test"
TESSAL_SOAK_SECONDS=1800 TESSAL_WHOLE_GAME_SCRIPT="$script" run player "$build/tests/soak/soak_test"
grep -h '^soak:' "$build/sanitized-player.log" | tee -a "$summary" || true
replay_in_fresh_folder() {
    local folder
    folder=$(mktemp -d)
    cp "$data"/* "$folder"/
    (cd "$folder" && "$@" "$script")
    local status=$?
    rm -rf "$folder"
    return $status
}
if [[ -f "$script" ]]; then
    run replay-leaks replay_in_fresh_folder "$build/tessal2-replay"
    if [[ -x "$here/build-ci/tessal2-replay" ]] && command -v valgrind >/dev/null; then
        run replay-valgrind replay_in_fresh_folder valgrind -q --leak-check=full \
            --errors-for-leak-kinds=definite,indirect --error-exitcode=9 \
            "$here/build-ci/tessal2-replay"
    fi
else
    echo "the whole game wrote no replay script" >&2
    failed=1
    tally failed
fi
echo "fuzz and sanitized runs: $passes passed, $failures failed"
exit $failed
