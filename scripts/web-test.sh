#!/usr/bin/env bash
# The web build's tests: builds the page (scripts/web.sh) with the data, the runner and the
# desktop's chip renderer of a native build tree (build-ci unless TESSAL_HOST_BUILD names
# another), then checks the page's FM chip against the desktop's under Node.js and plays the
# page in headless Chromium (puppeteer-core, installed from tests/web/package-lock.json).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
host=${TESSAL_HOST_BUILD:-$here/build-ci}
jobs=${TESSAL_JOBS:-8}

if command -v npm >/dev/null; then "$here/scripts/setup.sh"; else "$here/scripts/setup.sh" npm; fi
if [[ ! -f "$host/CMakeCache.txt" ]]; then
    cmake --preset ci -S "$here" >/dev/null
fi
cmake --build "$host" -j "$jobs" --target tessal2-replay tessal2-chip-render >/dev/null
TESSAL_HOST_BUILD=$host "$here/scripts/web.sh" --build-only >/dev/null

web=$here/tests/web
if [[ ! -f "$web/node_modules/.package-lock.json" ||
      "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]]; then
    npm ci --prefix "$web" --no-audit --no-fund --loglevel=error >/dev/null
fi
node "$web/chip_test.mjs" "$here/build-web/tessal_chip.wasm" "$host/tessal2-chip-render" \
    "$host/tessal2-replay" "$host/data"
node "$web/browser_test.mjs" "$here/build-web" "$host/tessal2-replay" "$host/data"
