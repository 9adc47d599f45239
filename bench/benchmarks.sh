#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the game's benchmarks and prints the figures: CPU on the title screen with and without
# sound, motion-to-present latency, start-up time and peak memory in a real window under a
# virtual X server, the FM emulator's cost (libadplug's Nuked against the fast generate,
# natively and as WebAssembly) and the output stage's, the headless runner's speed, and each
# song's loudness, true peak and loudness range.
# Usage: bench/benchmarks.sh [build-dir]   (default: build-ci, the optimised build with the tests
# and the benchmarks)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-ci}
if [[ ! -x "$build/tessal2-bench" || ! -x "$build/opl_bench" || ! -x "$build/tools/loudness/loudness" ]]; then
    "$here/scripts/configure.sh" ci >/dev/null
    cmake --build "$build" -j "$(nproc)" >/dev/null
fi
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "benchmarks need $tool (Debian xvfb, xdotool)" >&2; exit 1; }
done

work=$(mktemp -d)
display=":$((100 + RANDOM % 800))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=$display
hz=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Screen pixel (x, y) of the game in the 960 x 720 window.
at() { echo "$((3 * $1 + 1)) $(((36 * $2 + 18) / 10))"; }
press_at() {
    xdotool mousemove --window "$win" $(at "$1" "$2") && sleep 0.1
    xdotool mousedown 1 && sleep 0.15
}
release_at() {
    xdotool mousemove --window "$win" $(at "$1" "$2") && sleep 0.1
    xdotool mouseup 1 && sleep 0.15
}
click_at() { press_at "$1" "$2"; release_at "$1" "$2"; }

# Into a 50-piece game, then the Options menu's "Sound Off": the play screen at rest, silent.
into_a_silent_game() {
    click_at 150 113 && sleep 2.5   # Begin game; the chooser fades in
    click_at 100 28 && sleep 1.5    # OK
    click_at 150 186 && sleep 3     # DONE; the picture is cut
    press_at 110 7 && release_at 120 26 && sleep 1  # Options, Sound Off
}

# One run of the game in its window: a screen left at rest, then pointer moves, then Esc and
# a key. Prints the CPU fraction at rest and what the window measured.
window_run() {
    local label=$1 audio=$2 seconds=$3 prepare=${4:-true}
    rm -rf "$work/run" && cp -r "$build/data" "$work/run"
    (cd "$work/run" && SDL_AUDIODRIVER=$audio \
        exec "$build/tessal2-bench" >"$work/stats.txt" 2>/dev/null) &
    local pid=$!
    win=""
    for _ in $(seq 50); do
        win=$(xdotool search --onlyvisible --name "Tessal II" 2>/dev/null | head -n1) && [[ -n "$win" ]] && break
        sleep 0.1
    done
    sleep 3  # start-up and the title's fade-in
    $prepare
    local game
    game=$(pgrep -P "$pid" tessal2-bench || echo "$pid")
    local before after
    before=$(cpu_ticks "$game")
    sleep "$seconds"
    after=$(cpu_ticks "$game")
    local peak
    peak=$(awk '/VmHWM/ {print $2}' "/proc/$game/status")
    # The pointer through the window: each move should reach the screen within a few ms.
    for i in $(seq 200); do
        xdotool mousemove --window "$win" $((100 + (i * 7) % 700)) $((80 + (i * 13) % 500))
        sleep 0.02
    done
    xdotool key --window "$win" Escape 2>/dev/null || true
    sleep 2
    xdotool key --window "$win" space 2>/dev/null || true
    wait "$pid" || true
    awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v l="$label" \
        'BEGIN { printf "%-34s CPU %.2f%% of one core over %d s\n", l, 100 * t / hz / s, s }'
    sed "s/^/    /" "$work/stats.txt"
    echo "    peak memory $((peak / 1024)) MB"
}

echo "== In a window under Xvfb =="
window_run "title screen, music on" dummy 20
window_run "play screen at rest, sound off" dummy 20 into_a_silent_game

echo "== Headless runner =="
# Virtual seconds a wall second: on the title screen, and resting in a 50-piece game.
runner_speed() {
    local label=$1 script=$2 seconds=$3
    rm -rf "$work/run" && cp -r "$build/data" "$work/run"
    printf '%b' "$script" >"$work/run/script.txt"
    local start end
    start=$(date +%s.%N)
    (cd "$work/run" && "$build/tessal2-replay" script.txt >/dev/null 2>&1 || true)
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" -v s="$seconds" -v l="$label" \
        'BEGIN { printf "%-24s %.0f virtual seconds per wall second\n", l, s / (b - a) }'
}
runner_speed "title screen:" 'wait 600\n' 600
runner_speed "in a game:" 'wait 3\nclick 150 113\nwait 3\nclick 100 28\nwait 2\nclick 150 186\nwait 600\n' 608

echo "== FM emulator on a round of each song (per_second_of_sound: CPU a second of sound), pinned to one core =="
if [[ -x "$build/opl_bench" ]]; then
    taskset -c "$(($(nproc) - 1))" "$build/opl_bench" --benchmark_min_time=2 2>/dev/null | tail -n +4 || true
else
    echo "opl_bench was not built (configure with TESSAL_BENCH=ON and Google Benchmark)"
fi

echo "== Songs: one round of each as the title song, the runner's WAV measured by libebur128 =="
# EBU R128 / ITU-R BS.1770, the game's one channel weighed as one; the aim is -23 LUFS
# within 1.5 LU, true peaks at most -1 dBTP, loudness ranges within 4 LU.
for n in 1 2 3 4 5; do
    rm -rf "$work/run" && cp -r "$build/data" "$work/run"
    [[ $n -eq 1 ]] || cp "$work/run/tsl2_$n.vlj" "$work/run/tsl2_1.vlj"
    ticks=$("$build/tools/songc/songdump" "$work/run/tsl2_1.vlj" | awk '/ticks,.*before the loop/ {print $2; exit}')
    seconds=$(awk -v t="$ticks" 'BEGIN { printf "%d", t * 65536 / 1193180 + 2 }')
    echo "wait $seconds" >"$work/run/script.txt"
    (cd "$work/run" && "$build/tessal2-replay" --wav song.wav script.txt >/dev/null 2>&1 || true)
    "$build/tools/loudness/loudness" "$work/run/song.wav" | sed "s|^$work/run/song.wav|song $n|"
done

echo "== In a browser =="
if command -v emcc >/dev/null && command -v chromium >/dev/null; then
    TESSAL_HOST_BUILD=$build "$here/scripts/web.sh" --build-only >/dev/null
    cmake --build "$here/build-wasm" --target tessal_chip_bench >/dev/null
    [[ -d "$here/tests/web/node_modules" ]] ||
        npm ci --prefix "$here/tests/web" --no-audit --no-fund --loglevel=error >/dev/null
    node "$here/bench/web_bench.mjs" "$here/build-web" 20 "$build"
else
    echo "the browser figures need Debian's emscripten and chromium (scripts/web.sh installs them)"
fi
