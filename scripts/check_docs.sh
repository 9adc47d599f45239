#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every file path that README.md and docs/*.md name exists: each link's target, and each path
# in backticks (from the top of the repository, or from src/, src/platform/, tests/ or tools/,
# as the pages name them within their folder, with or without its extension). Paths under a build folder, the player's and
# the system's folders are left out: they exist only once made. Lists the paths that do not
# exist and fails if there are any.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
exists() {
    local base
    for base in . src src/platform tests tools; do
        # shellcheck disable=SC2086 # a path may be a glob (tests/golden/scripts/*.txt)
        if compgen -G "$base/$1" >/dev/null || compgen -G "$base/$1.*" >/dev/null; then
            return 0
        fi
    done
    return 1
}
missing=()
for page in README.md docs/*.md; do
    dir=$(dirname "$page")
    while IFS= read -r target; do
        target=${target%%#*}
        [[ -z $target || $target == http* ]] && continue
        [[ -e $dir/$target ]] || missing+=("$page: link $target")
    done < <(grep -o '\](\([^)]*\))' "$page" | sed 's/^](\(.*\))$/\1/')
    while IFS= read -r token; do
        # A path has a folder in it; placeholders (NAME, N, FOLDER) and globs of names stand
        # for files that a reader makes.
        case "$token" in
            */*) ;;
            *) continue ;;
        esac
        case "$token" in
            *' '* | /* | '~'* | '$'* | http* | build* | *build-*/* | .local/* | *NAME* | \
                *FOLDER* | *_N.* | *'<'* | debian/* | obj-* | -* | v[0-9]*) continue ;;
        esac
        exists "$token" || missing+=("$page: $token")
    done < <(grep -o '`[^`]*`' "$page" | tr -d '`')
done
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "Paths that the README and docs/ name but that do not exist:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
fi
echo "docs: every path named in README.md and docs/ exists"
