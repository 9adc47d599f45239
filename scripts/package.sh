#!/usr/bin/env bash
# Builds the Debian package into build-package/ (tessal2_VERSION_ARCH.deb) from the preset
# `package`, and checks it with lintian. Prints the package's path last.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
"$here/scripts/setup.sh"
cmake --preset package >/dev/null
cmake --build --preset package -j "${TESSAL_JOBS:-$(nproc)}"
rm -f build-package/tessal2_*.deb
cpack --preset package >/dev/null
deb=$(ls build-package/tessal2_*.deb)
# Lintian's errors and warnings fail the build; it has none to give today, pedantic ones
# included.
lintian --fail-on error,warning "$deb" >&2
echo "$here/$deb"
