#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the screenshots of the desktop metadata (packaging/screenshots/*.png) anew: each
# runner script beside them played by tessal2-replay from the package's build on a copy of
# the shipped data, its 320 x 200 shot scaled to 1600 x 1200 (5 x 6 for every pixel, the 4:3
# of a VGA monitor, as the window's F12 takes it). Look at them before they are committed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
"$here/scripts/configure.sh" package >/dev/null
cmake --build --preset package -j "$(nproc)" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for script in packaging/screenshots/*.txt; do
    name=$(basename "$script" .txt)
    rm -rf "$work/game" && mkdir "$work/game"
    cp build-package/data/* "$work/game/"
    (cd "$work/game" && "$here/build-package/tessal2-replay" "$here/$script") || [[ $? == 100 ]]
    convert "$work/game/$name.png" -scale 500%x600% -strip "PNG8:packaging/screenshots/$name.png"
    echo "packaging/screenshots/$name.png"
done
