#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The web build's tests, a step of scripts/test.sh (and runnable alone): builds the page
# (scripts/web.sh) with the data and the desktop's chip renderer of a native build tree of its
# own (build-web-host, preset web-host, unless TESSAL_HOST_BUILD names another), then checks the
# page's FM chip against the desktop's under Node.js and plays the page in headless Chromium
# (puppeteer-core, installed from tests/web/package-lock.json), with a mouse, by touch and with a
# photo of the player's own, made as that build's tessal2-picture makes it.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
cd "$here"
host=${TESSAL_HOST_BUILD:-$here/build-web-host}
# Every core: the builds below run at a lower priority, so the test command's own build, which
# ctest waits for, keeps the cores it needs, and this step's take the rest as they come free.
export TESSAL_JOBS=${TESSAL_JOBS:-$(nproc)}

# Runs a command with its output kept aside, shown only when it fails.
quietly() {
    local log
    log=$(mktemp)
    if ! "$@" >"$log" 2>&1; then
        cat "$log"
        rm -f "$log"
        return 1
    fi
    rm -f "$log"
}

if command -v npm >/dev/null; then quietly scripts/setup.sh; else quietly scripts/setup.sh npm; fi
began=$SECONDS
# The builds at a lower priority than the test command's own, which ctest waits for; the
# browser test itself at the normal one, as its waits are timed.
[[ -f "$host/CMakeCache.txt" ]] || quietly cmake --preset web-host -S "$here"
quietly nice -n 10 cmake --build "$host" -j "$TESSAL_JOBS" --target tessal2-chip-render \
    tessal2-picture
native=$((SECONDS - began))
TESSAL_HOST_BUILD=$host quietly nice -n 10 scripts/web.sh --build-only
echo "web: the desktop's chip in $native s, the data and the page in $((SECONDS - began - native)) s"

web=$here/tests/web
if [[ ! -f "$web/node_modules/.package-lock.json" ||
      "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]]; then
    quietly npm ci --prefix "$web" --no-audit --no-fund
fi
node "$web/chip_test.mjs" build-web/tessal_chip.wasm "$host/tessal2-chip-render"
# The mouse's and the touch's plays side by side, as each mostly waits for the page, the photo's
# after the mouse's (the shorter); on a machine of few cores one after the other, as the pages'
# own work would crowd them. The keeping test, which mostly waits out of sight, always beside
# them.
node "$web/keep_test.mjs" build-web &
pids=($!)
if (( $(nproc) < 4 )); then
    node "$web/browser_test.mjs" build-web && node "$web/touch_test.mjs" build-web &&
        node "$web/photo_test.mjs" build-web "$host" &
    pids+=($!)
else
    node "$web/browser_test.mjs" build-web && node "$web/photo_test.mjs" build-web "$host" &
    pids+=($!)
    node "$web/touch_test.mjs" build-web &
    pids+=($!)
fi
status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done
exit "$status"
