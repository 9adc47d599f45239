#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game for a web browser into build-web/ (a static folder: the page, its script, the
# WebAssembly modules and the data) and serves it on 127.0.0.1 with a plain static server.
#
#   scripts/web.sh [--build-only] [--port N]
#
# The data and the built-in font come from the native tools of a build tree: build/ (the
# release preset) unless TESSAL_HOST_BUILD names another, such as build-ci. The FM core is
# compiled from libadplug's Debian source package, fetched once into build-wasm/adplug/ through
# apt with a source entry made from this machine's own apt sources and apt state of its own, and
# so is the photographs' colour reduction, from libimagequant's.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
serve=1
port=${PORT:-8080}
while [[ $# -gt 0 ]]; do
    case $1 in
    --build-only) serve=0 ;;
    --port) port=$2; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
    esac
    shift
done

"$here/scripts/setup.sh"
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${TESSAL_JOBS:-8}

# ---- The data and the built-in font, made by the native tools.
host=${TESSAL_HOST_BUILD:-$here/build}
if [[ ! -f "$host/CMakeCache.txt" ]]; then
    cmake --preset release -S "$here" >/dev/null
fi
mkdir -p "$here/build-wasm"
if ! cmake --build "$host" -j "$jobs" --target font_data songs puzzle_pictures title_art ship_data \
    icons >"$here/build-wasm/host.log" 2>&1; then
    cat "$here/build-wasm/host.log" >&2
    exit 1
fi

# ---- Debian source packages of the libraries the page compiles itself, the same versions as the
# desktop's: each fetched once into build-wasm/NAME/source/ through apt with a source entry made
# from this machine's own apt sources and apt state of its own, and stamped with its version.
fetch_source() {
    local name=$1 package=$2 version=$3
    local dir=$here/build-wasm/$name
    [[ -f "$dir/source-$version" ]] && return 0
    rm -rf "$dir"
    mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/source"
    : >"$dir/sources.list"
    # Each of the machine's binary entries, as a source entry.
    local list
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f "$list" ]] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >>"$dir/sources.list"
    done
    for list in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$list" ]] || continue
        sed 's/^Types:.*$/Types: deb-src/' "$list" >"$dir/sources.list.d/$(basename "$list")"
    done
    local apt_options=(-q -o "Dir::Etc::SourceList=$dir/sources.list"
        -o "Dir::Etc::SourceParts=$dir/sources.list.d" -o "Dir::State::Lists=$dir/lists"
        -o "Dir::Cache=$dir/cache" -o "Dir::State::status=/dev/null")
    [[ $(id -u) -eq 0 ]] && apt_options+=(-o APT::Sandbox::User=root)
    # A source list that has no source entries (a third-party archive) fails alone.
    apt-get "${apt_options[@]}" update >"$dir/update.log" 2>&1 || true
    if ! (cd "$dir/source" &&
        apt-get "${apt_options[@]}" source "$package=$version" >"$dir/source.log" 2>&1); then
        cat "$dir/update.log" "$dir/source.log" >&2
        echo "web.sh: cannot fetch the source package $package $version" >&2
        exit 1
    fi
    touch "$dir/source-$version"
}
# The FM core, from libadplug.
fetch_source adplug adplug "$(dpkg-query -W -f='${source:Version}' libadplug-dev)"
adplug_src=$(echo "$here"/build-wasm/adplug/source/adplug-*/src)
# The reduction of a photograph to the puzzle's colours, from libimagequant.
fetch_source imagequant libimagequant "$(dpkg-query -W -f='${source:Version}' libimagequant-dev)"
imagequant_src=$(echo "$here"/build-wasm/imagequant/source/libimagequant-*/)

# ---- The page.
cmake --preset web -S "$here" -DTESSAL_HOST_BUILD="$host" -DTESSAL_ADPLUG_SOURCE="$adplug_src" \
    -DTESSAL_IMAGEQUANT_SOURCE="${imagequant_src%/}" \
    >/dev/null
cmake --build "$here/build-wasm" -j "$jobs"

[[ $serve -eq 1 ]] || exit 0
echo "Tessal II is served at http://127.0.0.1:$port/ (Ctrl+C ends it)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$here/build-web" "$port"
