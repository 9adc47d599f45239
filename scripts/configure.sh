#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures one of the CMake presets (release, ci, dev, check): cmake --preset PRESET.
# The presets build with Ninja; a build folder that an older checkout made with another
# generator has its cache cleared first, so that the preset can take it over (what was built
# there is built again).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:?usage: scripts/configure.sh PRESET}
if [[ $preset == release ]]; then
    build="$here/build"
else
    build="$here/build-$preset"
fi
cache="$build/CMakeCache.txt"
if [[ -f $cache ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
    echo "$build was made by another generator: its cache is cleared for Ninja"
    rm -rf "$cache" "$build/CMakeFiles"
fi
exec cmake --preset "$preset" -S "$here"
