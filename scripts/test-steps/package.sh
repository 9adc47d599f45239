#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, built from its own preset (the one a player gets, not the sanitized test
# build) and checked: lintian, then installed, played and purged in a throw-away root.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
deb=$("$here/scripts/package.sh" --check | tail -n 1)
echo "$(basename "$deb"): lintian clean; installed, validated, played and purged in a throw-away root"
