#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures one of the CMake presets (release, ci, dev, check): cmake --preset PRESET.
# The presets build with Ninja; a build folder that an older checkout made with another
# generator has its cache cleared first, so that the preset can take it over (what was built
# there is built again).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:?usage: scripts/configure.sh PRESET}
# The preset's build folder, as CMakePresets.json gives it (its own binaryDir or the one it
# inherits).
build=$(python3 - "$here" "$preset" <<'PRESETS'
import json, sys
here, name = sys.argv[1], sys.argv[2]
with open(f"{here}/CMakePresets.json") as presets_file:
    presets = {p["name"]: p for p in json.load(presets_file)["configurePresets"]}


def binary_dir(preset):
    if "binaryDir" in presets[preset]:
        return presets[preset]["binaryDir"]
    parents = presets[preset].get("inherits", [])
    for parent in [parents] if isinstance(parents, str) else parents:
        found = binary_dir(parent)
        if found:
            return found
    return None


if name not in presets:
    sys.exit(f"scripts/configure.sh: there is no preset {name}")
print(binary_dir(name).replace("${sourceDir}", here).replace("${presetName}", name))
PRESETS
)
cache="$build/CMakeCache.txt"
if [[ -f $cache ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
    echo "$build was made by another generator: its cache is cleared for Ninja"
    rm -rf "$cache" "$build/CMakeFiles"
fi
exec cmake --preset "$preset" -S "$here"
