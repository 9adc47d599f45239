#!/usr/bin/env bash
# Runs the game's benchmarks and prints the figures: CPU on the title screen with and without
# sound, motion-to-present latency, start-up time and peak memory in a real window under a
# virtual X server, the FM emulator's cost, and the headless runner's speed.
# Usage: bench/benchmarks.sh [build-dir]   (default: build, configured with the release preset)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
if [[ ! -x "$build/tessal2-bench" ]]; then
    cmake --preset release -S "$here" >/dev/null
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

# One run of the game in its window: idle for a while, then pointer moves, then Esc and a click.
# Prints the CPU fraction while idle and what the window measured.
window_run() {
    local label=$1 audio=$2 seconds=$3
    rm -rf "$work/run" && cp -r "$build/data" "$work/run"
    (cd "$work/run" && SDL_AUDIODRIVER=$audio SDL_DISKAUDIOFILE=/dev/null \
        exec "$build/tessal2-bench" >"$work/stats.txt" 2>/dev/null) &
    local pid=$!
    local win=""
    for _ in $(seq 50); do
        win=$(xdotool search --onlyvisible --name "Tessal II" 2>/dev/null | head -n1) && [[ -n "$win" ]] && break
        sleep 0.1
    done
    sleep 3  # start-up and the title's fade-in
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
    xdotool mousemove --window "$win" 480 360 click 1 2>/dev/null || true
    wait "$pid" || true
    awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v l="$label" \
        'BEGIN { printf "%-34s CPU %.2f%% of one core over %d s\n", l, 100 * t / hz / s, s }'
    sed "s/^/    /" "$work/stats.txt"
    echo "    peak memory $((peak / 1024)) MB"
}

echo "== In a window under Xvfb =="
window_run "title screen, sound off (no device)" dummy 20
window_run "title screen, music on (FM emulated)" disk 20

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

if [[ -x "$build/fm-emulator-bench" ]]; then
    echo "== FM emulator =="
    "$build/fm-emulator-bench"
fi
