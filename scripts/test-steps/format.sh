#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every C and C++ source is formatted as .clang-format says.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
exec "$here/scripts/format.sh" --check
