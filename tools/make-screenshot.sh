#!/bin/bash
# Takes docs/screenshot.png from the real game: starts it with the shipped floor texture, waits
# until both windows show the first round, walks both bombs a few steps forward, and puts the
# two windows' pictures side by side (800 x 300). Uses the current X display if one answers, otherwise a private virtual one
# (tools/with-display.sh). The maze is random, so every run shows another one.
# Usage: tools/make-screenshot.sh [KABLOR_EXECUTABLE]   (default: built in build-screenshot/)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
for tool in xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "make-screenshot: $tool is needed (tools/install-deps.sh test)" >&2; exit 1; }
done

# Once a display answers (see the end of this block), the script runs again with the game's path.
if [ "${1:-}" != --with-display ]; then
    if [ $# -ge 1 ]; then
        game="$(readlink -f "$1")"
    else
        build="$root/build-screenshot"
        cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKABLOR_TESTS=OFF >/dev/null
        cmake --build "$build" --target kablor -j"$(nproc)" >/dev/null
        game="$build/kablor"
    fi
    [ -x "$game" ] || { echo "make-screenshot: no executable at $game" >&2; exit 1; }
    exec "$root/tools/with-display.sh" "$0" --with-display "$game"
fi
game="$2"

work="$(mktemp -d)"
# A silent sound player first on PATH: the picture needs no sound.
printf '#!/bin/sh\nexit 0\n' >"$work/play"
chmod +x "$work/play"
ln -s play "$work/paplay"
ln -s play "$work/playaiff"

(cd "$work" && PATH="$work:$PATH" exec "$game" -p 2 -t "$root/data/floor.raw") >"$work/game.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

windows=""
for _ in $(seq 100); do
    windows=$(xdotool search --onlyvisible --pid "$pid" --name '^Kablor$' 2>/dev/null | sort -n || true)
    [ "$(printf '%s' "$windows" | grep -c .)" -eq 2 ] && break
    kill -0 "$pid" 2>/dev/null || { echo "make-screenshot: the game ended: $(tail -n 3 "$work/game.log")" >&2; exit 1; }
    sleep 0.2
done
[ "$(printf '%s' "$windows" | grep -c .)" -eq 2 ] || { echo "make-screenshot: the game's two windows did not appear" >&2; exit 1; }
left=$(echo "$windows" | sed -n 1p)
right=$(echo "$windows" | sed -n 2p)
# Once the walls have risen, both bombs take a few steps forward, out from behind the maze's
# outer wall, which hides them from their cameras where they start.
sleep 1.5
xdotool windowfocus --sync "$left"
xdotool keydown w keydown Up
sleep "${KABLOR_SCREENSHOT_WALK:-0.5}"
xdotool keyup w keyup Up
sleep 1
import -window "$left" "png:$work/left.png"
import -window "$right" "png:$work/right.png"
# No timestamps in the file.
convert "$work/left.png" "$work/right.png" +append -strip -define png:exclude-chunks=date,time \
    "PNG24:$root/docs/screenshot.png"
echo "make-screenshot: wrote docs/screenshot.png"
