#!/usr/bin/env bash
# Sets up, builds with warnings as errors and runs the whole test suite.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
# The Debian package is built from its own preset and checked in a throw-away root while the
# rest runs; its log is shown when it fails.
mkdir -p "$here/build-package"
"$here/scripts/package.sh" --check >"$here/build-package/check.log" 2>&1 &
package=$!
cmake --preset ci -S "$here"
cmake --build "$here/build-ci" -j "$(nproc)"
ctest --test-dir "$here/build-ci" --output-on-failure -j "$(nproc)" "$@"
"$here/scripts/fuzz.sh" 30
if wait "$package"; then
    grep '^package check: .* passed$' "$here/build-package/check.log"
else
    cat "$here/build-package/check.log" >&2
    echo "The package failed; its log is build-package/check.log." >&2
    exit 1
fi
