#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# clang-tidy over the game's own sources (src/ and app/) with the checks of .clang-tidy, in
# parallel, from a compile database of its own (configured, never built, in build-tidy/). Any
# finding fails the step.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
build="$here/build-tidy"
mkdir -p "$build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTESSAL_TESTS=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$build/configure.log" 2>&1 || {
    cat "$build/configure.log"
    exit 1
}
sources=$(cd "$here" && git ls-files --cached --others --exclude-standard 'src/*.cpp' 'app/*.cpp' \
    2>/dev/null || find src app -name '*.cpp')
count=$(wc -w <<<"$sources")
# At a lower priority: the build that ctest waits for comes first on a machine of few cores.
if ! nice -n 10 run-clang-tidy -p "$build" -j "$(nproc)" -quiet $(printf "$here/%s " $sources) \
    >"$build/tidy.log" 2>&1; then
    sed 's/\x1b\[[0-9;]*m//g' "$build/tidy.log" | grep -E 'warning:|error:' | sort -u || tail -40 "$build/tidy.log"
    echo "clang-tidy: findings in the game's sources (above)"
    exit 1
fi
echo "clang-tidy: $count source files, no findings"
