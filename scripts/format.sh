#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# clang-format over the C and C++ sources, with the house style of .clang-format.
#   scripts/format.sh          formats them in place
#   scripts/format.sh --check  changes nothing; lists the files that are not formatted and fails
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard \
        '*.c' '*.cpp' '*.h' '*.hpp' | while read -r f; do [[ -f $f ]] && echo "$f"; done)
else
    mapfile -t files < <(find src app tools tests bench \( -name '*.c' -o -name '*.cpp' \
        -o -name '*.h' -o -name '*.hpp' \) -type f)
fi
if [[ ${1:-} != --check ]]; then
    clang-format -i "${files[@]}"
    exit 0
fi
mapfile -t unformatted < <(clang-format --dry-run "${files[@]}" 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [[ ${#unformatted[@]} -gt 0 ]]; then
    printf '  %s\n' "${unformatted[@]}"
    echo "clang-format: ${#unformatted[@]} files are not formatted (scripts/format.sh formats them)"
    exit 1
fi
echo "clang-format: ${#files[@]} files formatted"
