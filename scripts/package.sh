#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package into build-package/ (tessal2_VERSION_ARCH.deb) from the preset
# `package`, and checks it with lintian. Prints the package's path last.
#
#   scripts/package.sh [--check | --install]
#
# --check then installs the package in a throw-away root and plays it there
# (tests/package/check_package.sh); --install installs it on this machine with apt-get, as
# root or through sudo.
set -euo pipefail
then_do=${1:-}
if [[ $# -gt 1 || ! "$then_do" =~ ^(|--check|--install)$ ]]; then
    echo "usage: scripts/package.sh [--check | --install]" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
"$here/scripts/setup.sh"
"$here/scripts/configure.sh" package >/dev/null
cmake --build --preset package -j "$(nproc)"
rm -f build-package/tessal2_*.deb
cpack --preset package >/dev/null
deb=$(ls build-package/tessal2_*.deb)
# Lintian's errors and warnings fail the build; it has none to give today, pedantic ones
# included.
lintian --fail-on error,warning "$deb" >&2
# The AppStream metadata names its screenshots by the release's tag (docs/packaging.md).
version=$(sed -n 's/^project(tessal2 VERSION \([^ ]*\).*/\1/p' CMakeLists.txt)
if git rev-parse --git-dir >/dev/null 2>&1 && ! git rev-parse -q --verify "refs/tags/v$version" >/dev/null; then
    echo "package.sh: no tag v$version yet: tag the release so that its screenshots are found" >&2
fi
case "$then_do" in
    --check) "$here/tests/package/check_package.sh" "$deb" ;;
    --install)
        as_root=()
        [[ $(id -u) -eq 0 ]] || as_root=(sudo)
        # Another apt or dpkg at work (an unattended upgrade, say) holds the lock: wait for it,
        # up to five minutes, rather than fail at once.
        "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y "$here/$deb" >&2
        ;;
esac
echo "$here/$deb"
