# shellcheck shell=bash disable=SC2034
# Helpers shared by the end-to-end scripts in tests/e2e/. Source it first thing:
#
#   source "$(dirname "$0")/lib/common.sh" "$@"     # arguments: KABLOR_EXECUTABLE SOURCE_DIR
#
# It makes a private working directory and goes there, puts a stub sound player first on PATH
# (every cue the game starts is appended, one file name a line, to $CUES), and installs an EXIT
# trap that stops the game and anything it left behind. A failed check calls `fail`, which
# prints the reason on standard error and exits non-zero. Every wait is bounded.
#
# The game runs with DISPLAY as given (the test runner sets it). Under a sanitizer build the
# game's standard error is checked for sanitizer reports when it ends (see quit_game).

set -u
set -o pipefail

E2E_NAME=$(basename "$0" .sh)

fail() {
    echo "e2e $E2E_NAME: FAIL: $*" >&2
    if [ -n "${WORK:-}" ] && [ -s "$WORK/game.err" ]; then
        local first
        first=$(grep -n -m 1 -e 'ERROR: ' -e 'runtime error' "$WORK/game.err" | cut -d: -f1)
        if [ -n "$first" ]; then
            echo "---- the game's standard error (40 lines from its first error) ----" >&2
            tail -n "+$first" "$WORK/game.err" | head -n 40 >&2
        else
            echo "---- the game's standard error (last 40 lines) ----" >&2
            tail -n 40 "$WORK/game.err" >&2
        fi
    fi
    E2E_FAILED=1
    exit 1
}

note() {
    echo "e2e $E2E_NAME: $*" >&2
}

[ $# -ge 2 ] || { echo "usage: $0 KABLOR_EXECUTABLE SOURCE_DIR" >&2; exit 2; }
KABLOR=$(readlink -f "$1")
SOURCE_DIR=$(readlink -f "$2")
[ -x "$KABLOR" ] || { echo "e2e $E2E_NAME: FAIL: no executable at $1" >&2; exit 2; }
[ -n "${DISPLAY:-}" ] || { echo "e2e $E2E_NAME: FAIL: DISPLAY is not set" >&2; exit 2; }
for tool in xdotool xwininfo import convert compare timeout; do
    command -v "$tool" >/dev/null || { echo "e2e $E2E_NAME: FAIL: $tool is missing" >&2; exit 2; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/kablor-e2e-$E2E_NAME.XXXXXX")
STUB="$WORK/stub"
CUES="$WORK/cues.log"         # one line per cue: the file name the player was given
PLAYER_PIDS="$WORK/players.log"   # one line per cue: the player's pid and its file name
GAME_PID=""
XVFB_PID=""
E2E_FAILED=0
mkdir -p "$STUB"
# The game keeps its title's choices and its volume in $XDG_CONFIG_HOME/kablor/settings: each
# test starts from none and keeps its own.
export XDG_CONFIG_HOME="$WORK/config"
: >"$CUES"
: >"$PLAYER_PIDS"

# The stub player. The game looks for the workstation's player, then paplay, then play on PATH
# (and playaiff for the quit jingle), so every one of those names is the stub here. When the
# file $WORK/hang-on names a suffix, a cue ending in it never ends by itself (a stuck player).
cat >"$STUB/play" <<EOF
#!/bin/bash
printf '%s\n' "\$1" >>"$CUES"
printf '%s %s\n' "\$\$" "\$1" >>"$PLAYER_PIDS"
if [ -s "$WORK/hang-on" ]; then
    case "\$1" in
    *"\$(cat "$WORK/hang-on")") exec -a "$STUB/hung-player" sleep 60 ;;
    esac
fi
exit 0
EOF
chmod +x "$STUB/play"
for name in paplay playaiff; do ln -s play "$STUB/$name"; done

# A game that looks for games on the local network (its title's "Join a game") asks on this
# machine alone: nothing a test runs is sent outside it.
export KABLOR_LAN_ADDRESS=127.0.0.1

cd "$WORK" || fail "cannot enter $WORK"

# Is the process alive (and not a zombie)?
alive() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
    case "$state" in Z*) return 1 ;; esac
    return 0
}

# Players the game started that are still running (pids, one a line).
running_players() {
    local pid rest
    while read -r pid rest; do
        if [ -r "/proc/$pid/cmdline" ] && tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q "$STUB/"; then
            echo "$pid"
        fi
    done <"$PLAYER_PIDS"
}

e2e_cleanup() {
    local status=$? pid
    if [ -n "$GAME_PID" ] && alive "$GAME_PID"; then
        kill -TERM "$GAME_PID" 2>/dev/null
        for _ in $(seq 30); do alive "$GAME_PID" || break; sleep 0.1; done
        alive "$GAME_PID" && kill -KILL "$GAME_PID" 2>/dev/null
    fi
    [ -n "$GAME_PID" ] && wait "$GAME_PID" 2>/dev/null
    for pid in $(running_players); do kill -KILL "$pid" 2>/dev/null; done
    stop_private_display
    cd /
    if [ "$status" -eq 0 ] && [ "$E2E_FAILED" -eq 0 ]; then
        rm -rf "$WORK"
    else
        echo "e2e $E2E_NAME: files kept in $WORK" >&2
    fi
    exit "$status"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

# wait_line FILE TEXT SECONDS: waits for TEXT in FILE.
wait_line() {
    local deadline=$((SECONDS + $3))
    until grep -qF -- "$2" "$1"; do
        [ $SECONDS -ge $deadline ] && fail "no \"$2\" in $(basename "$1") within $3 s: $(tail -n 5 "$1")"
        sleep 0.2
    done
}

# joiner_stub NAME: a stub player of its own for a second game started by the test (a joining
# game), so that its cues are told apart from the first game's: $WORK/NAME holds it under every
# name the game looks for, each cue appended to $WORK/NAME.cues. Put $WORK/NAME first on that
# game's PATH.
joiner_stub() {
    mkdir -p "$WORK/$1"
    printf '#!/bin/bash\nprintf "%%s\\n" "$1" >>"%s"\nexit 0\n' "$WORK/$1.cues" >"$WORK/$1/play"
    chmod +x "$WORK/$1/play"
    local alias
    for alias in paplay playaiff; do ln -sf play "$WORK/$1/$alias"; done
    : >"$WORK/$1.cues"
}

# private_display WIDTHxHEIGHT: starts an X server of its own with a screen of that size (Xvfb
# picks a free display number) and makes it DISPLAY for what follows; it is stopped at the end,
# or by stop_private_display.
private_display() {
    local fifo number
    stop_private_display
    fifo="$WORK/displayfd"
    rm -f "$fifo"
    mkfifo "$fifo" || fail "cannot make $fifo"
    Xvfb -displayfd 3 -screen 0 "$1x24" -noreset -nolisten tcp 3>"$fifo" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    number=$(timeout 20 head -n 1 "$fifo") || fail "Xvfb with a screen of $1 did not start: $(tail -n 5 "$WORK/xvfb.log")"
    export DISPLAY=":$number"
}

stop_private_display() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=""
    fi
}

# start_game [ARGS...]: starts the game in the background from the working directory, with the
# stub player first on PATH; its output goes to $WORK/game.out and $WORK/game.err. No audio
# device opens (SDL is given a driver that does not exist), so the cues go to the stub player,
# unless GAME_AUDIO names SDL's audio driver (e.g. disk).
start_game() {
    SDL_AUDIODRIVER="${GAME_AUDIO:-no-device}" PATH="$STUB:$PATH" "$KABLOR" "$@" >"$WORK/game.out" 2>"$WORK/game.err" &
    GAME_PID=$!
}

# find_windows [TIMEOUT_S]: waits for the game's two visible windows titled "Kablor" and sets
# LEFT_WIN and RIGHT_WIN (the first created, on the left, has the lower id), then waits until
# both have drawn a picture.
find_windows() {
    local timeout=${1:-20} deadline ids n
    deadline=$((SECONDS + timeout))
    while :; do
        alive "$GAME_PID" || fail "the game ended before its windows appeared"
        ids=$(timeout 5 xdotool search --onlyvisible --pid "$GAME_PID" --name '^Kablor$' 2>/dev/null | sort -n)
        n=$(printf '%s' "$ids" | grep -c .)
        [ "$n" -ge 2 ] && break
        [ $SECONDS -ge $deadline ] && fail "found $n window(s) titled Kablor after ${timeout}s, expected 2"
        sleep 0.2
    done
    [ "$n" -eq 2 ] || fail "the game has $n windows titled Kablor, expected 2: $ids"
    LEFT_WIN=$(echo "$ids" | sed -n 1p)
    RIGHT_WIN=$(echo "$ids" | sed -n 2p)
    # Both windows show something other than black once the first frames are drawn.
    while :; do
        capture "$LEFT_WIN" "$WORK/first-left.png"
        capture "$RIGHT_WIN" "$WORK/first-right.png"
        black_fraction "$WORK/first-left.png"
        local left_black=$FRACTION
        black_fraction "$WORK/first-right.png"
        if [ "$left_black" != 1 ] && [ "$FRACTION" != 1 ]; then
            break
        fi
        [ $SECONDS -ge $deadline ] && fail "the windows stayed black for ${timeout}s"
        sleep 0.2
    done
    sleep 0.3
}

# capture WINDOW FILE: the window's pixels as a PNG file.
capture() {
    timeout 10 import -window "$1" "png:$2" 2>"$WORK/import.err" ||
        fail "could not capture window $1: $(cat "$WORK/import.err")"
}

# crop FILE WxH+X+Y OUT
crop() {
    convert "$1" -crop "$2" +repage "png:$3" || fail "could not crop $1"
}

# changed A B [FUZZ]: sets CHANGED to how many pixels differ by more than FUZZ (default 8%).
changed() {
    local out
    out=$(compare -metric AE -fuzz "${3:-8%}" "$1" "$2" null: 2>&1)
    case "$out" in
    '' | *[!0-9.e+]*) fail "could not compare $1 with $2: $out" ;;
    esac
    CHANGED=$(awk -v v="$out" 'BEGIN { printf "%d\n", v }')
}

# fraction FILE FX: sets FRACTION to the fraction of the picture's pixels for which the fx
# expression holds (r, g, b run from 0 to 1).
fraction() {
    FRACTION=$(convert "$1" -fx "($2) ? 1 : 0" -format '%[fx:mean]' info:) &&
        [ -n "$FRACTION" ] || fail "could not measure $1"
}

black_fraction() {
    fraction "$1" 'r < 0.06 && g < 0.06 && b < 0.06'
}

# Floor pixels: the shipped flagstone texture is sandy (red over green over blue), the plain
# floor is a pale blue; the walls are grey and the sky black.
sandy_fraction() {
    fraction "$1" 'r > b + 0.06 && g > b + 0.03'
}
pale_blue_fraction() {
    fraction "$1" 'b > r + 0.06 && b > g + 0.06 && r > 0.2'
}

# at_least X Y: is the number X >= Y? (floats allowed)
at_least() {
    awk -v x="$1" -v y="$2" 'BEGIN { exit !(x + 0 >= y + 0) }'
}

# focus WINDOW: gives the window the keyboard focus (keys sent without it are lost).
focus() {
    timeout 5 xdotool windowfocus --sync "$1" || fail "could not focus window $1"
}

# hold_key WINDOW KEY SECONDS: presses KEY in WINDOW, holds it, releases it.
hold_key() {
    focus "$1"
    timeout 5 xdotool keydown "$2" || fail "xdotool keydown $2 failed"
    sleep "$3"
    timeout 5 xdotool keyup "$2" || fail "xdotool keyup $2 failed"
}

# tap_key WINDOW KEY: one press and release of KEY in WINDOW.
tap_key() {
    focus "$1"
    timeout 5 xdotool key "$2" || fail "xdotool key $2 failed"
}

# wait_for_cue SUFFIX TIMEOUT_S: waits until the stub player was started with a file name
# ending in SUFFIX; fails on timeout or if the game ends first.
wait_for_cue() {
    local deadline=$((SECONDS + $2))
    until grep -q -- "$1\$" "$CUES"; do
        alive "$GAME_PID" || fail "the game ended while waiting for the cue $1"
        [ $SECONDS -ge $deadline ] && fail "no cue ending in $1 within $2 s (cues: $(tr '\n' ' ' <"$CUES"))"
        sleep 0.2
    done
}

# wait_exit TIMEOUT_S: waits for the game to end; sets GAME_STATUS. Fails on timeout.
wait_exit() {
    local deadline=$((SECONDS + $1))
    while alive "$GAME_PID"; do
        [ $SECONDS -ge $deadline ] && fail "the game was still running $1 s after it was told to quit"
        sleep 0.1
    done
    wait "$GAME_PID"
    GAME_STATUS=$?
    GAME_PID=""
}

# check_sanitizer: fails if the game reported a sanitizer error on its standard error.
check_sanitizer() {
    if grep -q -e 'ERROR: AddressSanitizer' -e 'ERROR: LeakSanitizer' -e 'runtime error' "$WORK/game.err"; then
        fail "the game reported a sanitizer error"
    fi
}

# quit_game [TIMEOUT_S]: Escape in the left window; the game must end within TIMEOUT_S
# (default 10; a sanitizer build checks for leaks at exit) with status 0 and no sanitizer
# report.
quit_game() {
    tap_key "$LEFT_WIN" Escape
    wait_exit "${1:-10}"
    check_sanitizer
    [ "$GAME_STATUS" -eq 0 ] || fail "the game exited with status $GAME_STATUS after Escape, expected 0"
}
