#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole test suite, as CI runs it. Installs what is missing, builds the test configuration
# (preset check: clang with AddressSanitizer, UBSan and the leak checks, the fuzzers, warnings
# as errors) and then runs ctest and a smoke run of all seven fuzzers side by side. Every
# executable scripts/test-steps/*.sh (a step that needs none of this build) runs beside all of
# it from the start. Arguments go to ctest. The output ends on ctest's summary and the fuzz
# smoke's count; the logs are in build-check/logs/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-check"
logs="$build/logs"
jobs=$(nproc)
fuzz_seconds=10

"$here/scripts/setup.sh"
mkdir -p "$logs"
rm -f "$logs"/*
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
began=$SECONDS

# Each step in the background: its output in logs/NAME.log, its status and seconds in
# logs/NAME.status when it ends.
step() {
    local name=$1
    shift
    (
        set +e
        local start=$SECONDS
        "$@" >"$logs/$name.log" 2>&1
        echo "$? $((SECONDS - start))" >"$logs/$name.status"
    ) &
}
# The status of a step that has ended: 0 when it passed.
step_status() { if [[ -f $logs/$1.status ]]; then cut -d' ' -f1 "$logs/$1.status"; else echo 1; fi; }
step_seconds() { if [[ -f $logs/$1.status ]]; then cut -d' ' -f2 "$logs/$1.status"; else echo '?'; fi; }

extra=()
for script in "$here"/scripts/test-steps/*.sh; do
    [[ -x $script ]] || continue
    name=$(basename "$script" .sh)
    extra+=("$name")
    step "$name" "$script"
done

build_and_check() {
    "$here/scripts/configure.sh" check &&
        cmake --build "$build" -j "$jobs" || return 1
    echo "built in $((SECONDS - began)) s"
}
# ctest by the test preset check, which runs in build-check/ and shows a failed test's output.
run_ctest() { cd "$here" && ctest --preset check -j "$jobs" "$@"; }
step build build_and_check
wait "$!"
failed=0
if [[ $(step_status build) -ne 0 ]]; then
    echo "the build failed:" >&2
    tail -60 "$logs/build.log" >&2
    failed=1
else
    step ctest run_ctest "$@"
    step fuzz "$here/scripts/fuzz.sh" "$fuzz_seconds"
fi
wait

# What the steps beside the build said, each in one line, and the end of a failed one's log.
for name in "${extra[@]}"; do
    if [[ $(step_status "$name") -eq 0 ]]; then
        echo "$name: passed in $(step_seconds "$name") s: $(tail -1 "$logs/$name.log")"
    else
        echo "$name: FAILED in $(step_seconds "$name") s, see $logs/$name.log:"
        tail -40 "$logs/$name.log"
        failed=1
    fi
done
[[ $failed -eq 0 || -f $logs/ctest.status ]] || exit 1

echo "build: $(step_seconds build) s; ctest: $(step_seconds ctest) s; fuzz smoke: $(step_seconds fuzz) s;" \
    "all: $((SECONDS - began)) s"
# The fuzz smoke's table, ctest's own output with its summary, and the smoke's count last.
head -n -1 "$logs/fuzz.log"
cat "$logs/ctest.log"
tail -1 "$logs/fuzz.log"
for name in ctest fuzz; do
    [[ $(step_status "$name") -eq 0 ]] || failed=1
done
exit $failed
