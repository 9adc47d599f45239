#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds with warnings as errors and runs the whole test suite.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
cmake --preset ci -S "$here"
cmake --build "$here/build-ci" -j "$(nproc)"
ctest --test-dir "$here/build-ci" --output-on-failure -j "$(nproc)" "$@"
"$here/scripts/fuzz.sh" 30
