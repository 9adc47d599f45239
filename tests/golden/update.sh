#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the golden screens' references anew after an intended change to a screen: builds the
# game, plays every golden script (or those whose names match the pattern given) and writes
# each shot that differs from its reference over it. Then lists the references that changed:
# look at every one of them before committing it.
#
#   tests/golden/update.sh [PATTERN]
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
preset=check
build="$here/build-$preset"
"$here/scripts/configure.sh" "$preset" >/dev/null
cmake --build "$build" -j 8 >"$build/golden-update-build.log" || {
    tail -30 "$build/golden-update-build.log"
    exit 1
}
TESSAL_GOLDEN_UPDATE=1 ctest --test-dir "$build" -L golden -R "golden\\..*${1:-}" \
    -V -j 8 | grep -E 'golden: (new|updated)|tests passed|tests failed|\*\*\*Failed' || true
echo "changed references (look at each before committing):"
git -C "$here" status --short -- tests/golden/want
