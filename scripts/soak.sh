#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the random player for HOURS of virtual time (1 unless given) under AddressSanitizer and
# UBSan, in the fuzz configuration, with SEED (the date's number unless given); the player
# restarts the game whenever it ends and checks the board, the pointer and the files between
# its moves. A further argument is passed to the test program (e.g. --gtest_repeat).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
hours=${1:-1}
seed=${2:-$(date +%Y%m%d)}
build="$here/build-fuzz"

cmake --preset fuzz -S "$here" >/dev/null
cmake --build "$build" -j "$(nproc)" --target soak_test tessal2-replay font_data songs \
    puzzle_pictures title_art ship_data
seconds=$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }')
echo "soak: $hours h of virtual time, seed $seed"
TESSAL_SOAK_SECONDS=$seconds TESSAL_SOAK_SEED=$seed \
    "$build/tests/soak/soak_test" --gtest_filter='RandomPlayer.*' "${@:3}"
