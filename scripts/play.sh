#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and starts the game in build/data/ (the portable mode).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/configure.sh" release >/dev/null
cmake --build "$here/build" -j "$(nproc)"
cd "$here/build/data"
exec ../tessal2 "$@"
