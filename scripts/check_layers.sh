#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every #include "..." of a file in src/ goes to its own folder or to a lower layer, as the
# layer list of docs/architecture.md orders them, or is one of the upward includes that the
# same file names. Lists the includes that break the order, and upward includes named there
# that no longer exist, and fails if there are any.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
map=docs/architecture.md

# folder (src/x/ or src/x/y/) -> rank, from the lines between the layers markers.
declare -A rank
r=0
while IFS= read -r line; do
    r=$((r + 1))
    for folder in $(grep -o '`[^`]*`' <<<"$line" | tr -d '`'); do
        rank[$folder]=$r
    done
done < <(sed -n '/^<!-- layers/,/^<!-- \/layers/{/^- /p}' "$map")
declare -A upward
while IFS= read -r line; do
    mapfile -t names < <(grep -o '`[^`]*`' <<<"$line" | tr -d '`')
    upward["${names[0]} ${names[1]}"]=unused
done < <(sed -n '/^<!-- upward/,/^<!-- \/upward/{/^- /p}' "$map")
if [[ ${#rank[@]} -eq 0 ]]; then
    echo "$map has no layer list" >&2
    exit 1
fi

# The folder of a path: the longest folder of the list that holds it.
folder_of() {
    local dir
    dir=$(dirname "$1")/
    while [[ $dir == src/* ]]; do
        if [[ -n ${rank[$dir]:-} ]]; then
            echo "$dir"
            return
        fi
        dir=$(dirname "$dir")/
    done
}

problems=()
while IFS= read -r file; do
    own=$(folder_of "$file")
    if [[ -z $own ]]; then
        problems+=("$file: its folder is not in the layer list of $map")
        continue
    fi
    while IFS= read -r header; do
        [[ -f src/$header ]] || continue  # a generated or outside header
        theirs=$(folder_of "src/$header")
        [[ -n $theirs && $theirs != "$own" ]] || continue
        if [[ ${rank[$theirs]} -lt ${rank[$own]} ]]; then
            continue
        fi
        if [[ -n ${upward["$file $header"]:-} ]]; then
            upward["$file $header"]=used
            continue
        fi
        problems+=("$file includes $header: ${theirs} is not below ${own}")
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find src -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.c' -o -name '*.h' \) | sort)
for pair in "${!upward[@]}"; do
    if [[ ${upward[$pair]} == unused ]]; then
        problems+=("$map names the upward include $pair, which is not there")
    fi
done
if [[ ${#problems[@]} -gt 0 ]]; then
    echo "Includes against the layers of $map:" >&2
    printf '  %s\n' "${problems[@]}" >&2
    exit 1
fi
echo "layers: every include of src/ keeps the order of $map"
