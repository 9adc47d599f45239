#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file (C and C++, CMake, shell and script files) names its licence in an SPDX
# line within its first three lines. Lists the files that do not and fails if there are any.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard)
else
    mapfile -t files < <(find . \( -name .git -o -name 'build*' -o -name node_modules \) -prune \
        -o -type f -print | sed 's|^\./||')
fi
missing=()
for file in "${files[@]}"; do
    case "$file" in
        *.c | *.cpp | *.h | *.hpp | *.cmake | CMakeLists.txt | */CMakeLists.txt | *.sh | \
            *.js | *.mjs | *.ts | *.py | .ci/run) ;;
        *) continue ;;
    esac
    [[ -f "$file" ]] || continue  # removed from the work tree, not yet from the index
    head -n 3 "$file" | grep -q 'SPDX-License-Identifier: ' || missing+=("$file")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "These source files have no SPDX-License-Identifier line in their first three lines:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    echo "Add one, e.g. '// SPDX-License-Identifier: GPL-3.0-or-later' as the first line." >&2
    exit 1
fi
echo "SPDX lines: every source file is tagged"
