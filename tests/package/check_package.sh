#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a player gets it, in a throw-away root: installed with dpkg into a
# folder of its own, its metadata checked by the desktop's own validators, the game started
# from its desktop entry in a real window under Xvfb, played by the installed runner, and the
# package removed again with the player's files left as they were.
#
#   tests/package/check_package.sh tessal2_VERSION_ARCH.deb
set -euo pipefail
deb=$(realpath "$1")
work=$(mktemp -d)
xvfb=
game=
cleanup() {
    set +e
    [[ -n "$game" ]] && kill "$game" 2>/dev/null
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "package check: $*" >&2
    exit 1
}
step() { echo "package check: $*"; }

root=$work/root
home=$work/home
version=$(dpkg-deb --field "$deb" Version)

step "the package's dependencies come from the libraries it links, and this machine has them"
depends=$(dpkg-deb --field "$deb" Depends)
[[ "$depends" == *libsdl2-2.0-0* && "$depends" == *libadplug* && "$depends" == *libc6* ]] ||
    fail "Depends does not name the linked libraries: $depends"
apt-get install --simulate --no-download "$deb" >"$work/apt.log" 2>&1 ||
    fail "apt-get cannot install it here: $(tail -n 5 "$work/apt.log")"

step "installed by dpkg into a throw-away root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$home"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# The root has no packages of its own; the dependencies were checked against this machine.
dpkg --root="$root" --force-depends --force-not-root --install "$deb" >"$work/dpkg.log" 2>&1 ||
    fail "dpkg --install: $(cat "$work/dpkg.log")"
usr=$root/usr
for file in games/tessal2 games/tessal2-replay games/tessal2-picture share/tessal2/standard.vlf \
    share/tessal2/ptimes.vl! share/icons/hicolor/scalable/apps/tessal2.svg \
    share/doc/tessal2/copyright share/doc/tessal2/changelog.gz; do
    [[ -e "$usr/$file" ]] || fail "/usr/$file is not installed"
done

step "the desktop entry, the metainfo and the manual pages pass their validators"
desktop=$(ls "$usr"/share/applications/*.desktop)
desktop-file-validate "$desktop" || fail "desktop-file-validate $(basename "$desktop")"
appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream.log")"
grep -q "<release version=\"$version\"" "$usr"/share/metainfo/*.metainfo.xml ||
    fail "the metainfo's newest release is not $version"
for page in "$usr"/share/man/man6/*.6.gz; do
    mandoc -T lint -W warning "$page" || fail "mandoc -T lint $(basename "$page")"
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [[ -z "$warnings" ]] || fail "man --warnings $(basename "$page"): $warnings"
done
# Every screenshot the metainfo names is kept in packaging/screenshots at the size it states.
shots=$(cd "$(dirname "$0")/../../packaging/screenshots" && pwd)
checked=0
while read -r width height name; do
    checked=$((checked + 1))
    [[ -f "$shots/$name" ]] || fail "the metainfo's screenshot $name is not in packaging/screenshots"
    read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$shots/$name")
    [[ "$w $h" == "$width $height" ]] || fail "$name is ${w}x$h, the metainfo says ${width}x$height"
done < <(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">.*/\([^/]*\)</image>.*|\1 \2 \3|p' \
    "$usr"/share/metainfo/*.metainfo.xml)
[[ $checked -gt 0 && $checked == $(grep -c '<screenshot[ >]' "$usr"/share/metainfo/*.metainfo.xml) ]] ||
    fail "the metainfo's screenshots are not each one image of a stated size"
zcat "$usr/share/doc/tessal2/changelog.gz" | head -n 1 | grep -qF "tessal2 ($version)" ||
    fail "the changelog's newest entry is not $version"

step "an icon at every size the icon theme asks for"
for size in 16 22 24 32 48 64 128 256; do
    png=$usr/share/icons/hicolor/${size}x$size/apps/tessal2.png
    [[ -f "$png" ]] || fail "no ${size}x$size icon"
    # The width and the height in the PNG's header, big-endian words at bytes 16 and 20.
    read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$png")
    [[ "$width $height" == "$size $size" ]] || fail "the ${size}x$size icon is ${width}x$height"
done

step "--version answers the package's version"
for program in tessal2 tessal2-replay tessal2-picture; do
    said=$("$usr/games/$program" --version)
    [[ "$said" == "$program $version" ]] || fail "$program --version says $said"
done
"$usr/games/tessal2" --help | grep -q 'see man tessal2' || fail "tessal2 --help names no manual"

step "the game starts from its desktop entry in a window, sets up the player's folder and ends"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
# A display of its own, numbered away from the ones the window tests take from 0 up: a number
# another server holds already makes Xvfb end at once, and the next is tried.
display=
for _ in $(seq 20); do
    number=$((1000 + RANDOM % 9000))
    Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 300); do
        kill -0 "$xvfb" 2>/dev/null || break
        if xdpyinfo -display ":$number" >/dev/null 2>&1; then
            display=$number
            break
        fi
        sleep 0.1
    done
    [[ -n "$display" ]] && break
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    xvfb=
done
[[ -n "$display" ]] || fail "Xvfb did not start"
mkdir -p "$work/elsewhere" "$work/run"
chmod 700 "$work/run"
(
    cd "$work/elsewhere"
    # A login's environment: the games folder on the path, no data folder named.
    exec env -i HOME="$home" PATH="$usr/games:/usr/bin:/bin" DISPLAY=":$display" \
        XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy $exec_line 2>"$work/game.err"
) &
game=$!
# Each wait below ends as soon as what it waits for is there; the limits are generous for a
# machine busy with the rest of the tests.
window=
for _ in $(seq 300); do
    if ! kill -0 "$game" 2>/dev/null; then
        answers=no
        xdpyinfo -display ":$display" >/dev/null 2>&1 && answers=yes
        fail "the game ended before its window opened (display :$display answers: $answers):" \
            "$(cat "$work/game.err")"
    fi
    window=$(DISPLAY=":$display" xdotool search --onlyvisible --name 'Tessal II' 2>/dev/null |
        head -n 1) && [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || fail "no game window"
# The title screen fades in from the installed pictures: wait until the window is no longer
# black.
lit=0
for _ in $(seq 300); do
    kill -0 "$game" 2>/dev/null || fail "the game ended before it showed its title: $(cat "$work/game.err")"
    lit=$(DISPLAY=":$display" timeout 5 import -window "$window" png:- 2>/dev/null |
        convert png:- -format '%[fx:mean > 0.1 ? 1 : 0]' info: 2>/dev/null) || true
    [[ "$lit" == 1 ]] && break
    sleep 0.1
done
[[ "$lit" == 1 ]] || fail "the window never showed the title screen"
# Esc leaves the title screen for the farewell, and a key ends the farewell.
status=
for _ in $(seq 120); do
    DISPLAY=":$display" xdotool key --window "$window" Escape 2>/dev/null || true
    sleep 0.5
    if ! kill -0 "$game" 2>/dev/null; then
        status=0
        wait "$game" || status=$?
        game=
        break
    fi
done
[[ "$status" == 0 ]] || fail "the game did not end with status 0 on Esc (${status:-still running})"
folder=$home/.local/share/tessal2
[[ "$(readlink "$folder/standard.vlf")" == "$usr/share/tessal2/standard.vlf" ]] ||
    fail "the player's folder does not link the installed font"
cmp -s "$folder/ptimes.vl!" "$usr/share/tessal2/ptimes.vl!" && [[ ! -L "$folder/ptimes.vl!" ]] ||
    fail "the player's folder has no copy of the best times"

step "the installed runner plays the installed game: its screens are the metadata's screenshots"
# Each screenshot script played in the player's folder, its shot scaled as the screenshots are.
play() {
    local name=$1
    # Each script plays from a start with no puzzle kept, and leaves none behind.
    rm -f "$folder/$name.png" "$folder/resume.vl!"
    (cd "$folder" && "$usr/games/tessal2-replay" "$shots/$name.txt" >/dev/null) || [[ $? == 100 ]] ||
        fail "the runner ended $name.txt with status $?"
    convert "$folder/$name.png" -scale 500%x600% "$work/$name-$2.png"
    rm -f "$folder/$name.png" "$folder/resume.vl!"
}
# How many pixels of two pictures differ.
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
for script in "$shots"/*.txt; do
    name=$(basename "$script" .txt)
    play "$name" installed
    [[ "$(differing "$work/$name-installed.png" "$shots/$name.png")" == 0 ]] ||
        fail "the installed game's $name screen is not packaging/screenshots/$name.png" \
            "(a changed screen: make the screenshots again with scripts/screenshots.sh)"
done

step "tessal2-picture makes a photograph puzzle picture 3, and brings the shipped one back"
# The player's files as they stand: the links' targets and the regular files' contents.
player_files() {
    (cd "$folder" && find . -maxdepth 1 -type l -printf '%f -> %l\n' | sort &&
        find . -maxdepth 1 -type f -exec sha256sum {} + | sort)
}
picture() {
    env -i HOME="$home" PATH="$usr/games:/usr/bin:/bin" tessal2-picture "$@"
}
player_files >"$work/before"
printf 'a shopping list\n' >"$work/notes.png"
convert -size 160x100 gradient:navy-orange "$work/small.jpg"
for bad in "$work/notes.png" "$work/small.jpg" "$work/missing.jpg"; do
    picture "$bad" 3 2>"$work/picture.err" && fail "tessal2-picture took $(basename "$bad")"
    grep -q "^tessal2-picture: $bad: .*; nothing was changed$" "$work/picture.err" ||
        fail "tessal2-picture said of $(basename "$bad"): $(cat "$work/picture.err")"
done
player_files | cmp -s - "$work/before" || fail "a refused image changed the player's files"
# A photograph, and the shipped saved game of picture 3 (slot 2) loaded with it.
convert -size 900x500 gradient:navy-orange -swirl 120 "$work/photo.jpg"
picture "$work/photo.jpg" 3 >/dev/null || fail "tessal2-picture photo.jpg 3 failed"
[[ -f "$folder/Puzzle3.v~l" && ! -L "$folder/Puzzle3.v~l" && -f "$folder/ptimes3.vl!" ]] ||
    fail "picture 3 is not the player's own, or its best times were not kept"
play play own
[[ "$(differing "$work/play-own.png" "$shots/play.png")" != 0 ]] ||
    fail "the saved game of picture 3 does not show the player's picture"
picture --restore 3 >/dev/null || fail "tessal2-picture --restore 3 failed"
player_files | cmp -s - "$work/before" || fail "--restore did not bring the player's files back"
play play restored
[[ "$(differing "$work/play-restored.png" "$shots/play.png")" == 0 ]] ||
    fail "after --restore the saved game does not show the shipped picture"

step "removed again, the player's files stay as they were"
find "$folder" -maxdepth 1 -type f -exec sha256sum {} + >"$work/player.sums"
dpkg --root="$root" --force-not-root --purge tessal2 >"$work/dpkg.log" 2>&1 ||
    fail "dpkg --purge: $(cat "$work/dpkg.log")"
left=$( [[ ! -e "$usr" ]] || find "$usr" -type f | head -n 5)
[[ -z "$left" ]] || fail "files left after the purge: $left"
sha256sum --quiet --check "$work/player.sums" >/dev/null 2>&1 ||
    fail "the player's best times or saved games changed"
[[ -f "$folder/ptimes.vl!" && -f "$folder/piecedat.vl!" ]] || fail "the player's files are gone"

echo "package check: tessal2 $version passed"
