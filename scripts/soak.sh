#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the random player for HOURS of virtual time (1 unless given) under AddressSanitizer,
# UBSan and the leak checks, in the test configuration (preset check), with SEED (the date's
# number unless given); the player restarts the game whenever it ends and checks the board,
# the pointer and the files between its moves. A further argument is passed to the test program
# (e.g. --gtest_repeat). Then, when valgrind and the plain optimised build (preset ci) are
# there, the whole game of the test suite (a save, a load, a finished puzzle) is played through
# that build's tessal2-replay under valgrind, which must find no error and no leak.
#
#   scripts/soak.sh [HOURS] [SEED] [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
hours=${1:-1}
seed=${2:-$(date +%Y%m%d)}
build="$here/build-check"

# A build that is there is only brought up to date (cmake --build configures again when needed).
[[ -f $build/CMakeCache.txt ]] || "$here/scripts/configure.sh" check >/dev/null
cmake --build "$build" -j "$(nproc)" --target soak_test tessal2-replay font_data songs \
    puzzle_pictures title_art ship_data >"$build/soak-build.log" 2>&1 || {
    tail -40 "$build/soak-build.log" >&2
    exit 1
}
seconds=$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }')
echo "soak: $hours h of virtual time, seed $seed"
TESSAL_SOAK_SECONDS=$seconds TESSAL_SOAK_SEED=$seed \
    "$build/tests/soak/soak_test" --gtest_filter='RandomPlayer.*' "${@:3}"

plain="$here/build-ci/tessal2-replay"
if [[ -x $plain ]] && command -v valgrind >/dev/null; then
    script="$build/whole-game.txt"
    TESSAL_WHOLE_GAME_SCRIPT="$script" "$build/tests/soak/soak_test" \
        --gtest_filter='WholeGame.*' >/dev/null
    folder=$(mktemp -d)
    trap 'rm -rf "$folder"' EXIT
    cp "$build/data"/* "$folder"/
    echo "valgrind: the whole game through $plain"
    (cd "$folder" && valgrind -q --leak-check=full --errors-for-leak-kinds=definite,indirect \
        --error-exitcode=9 "$plain" "$script")
    echo "valgrind: no error, no leak"
else
    echo "valgrind: skipped (needs valgrind and build-ci/tessal2-replay: cmake --preset ci)"
fi
