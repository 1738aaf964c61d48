#!/usr/bin/env bash
# Network play chosen on the title screen, two games under one X server: one game hosts ("Play:
# Host a game", its port the default 29480) and shows one window that says that it waits (Escape
# there goes back to the title, and the game hosts again); the other chooses
# "Join a game" and has the address typed in. Typed at a port where nothing answers, the joining
# game stays on its title screen and says why; typed right, it is let in, its left window goes
# away and its right one shows the right player's view, walked by its keys through the host.
# When the host quits, the joining game says so and goes back to its title screen.
source "$(dirname "$0")/lib/common.sh" "$@"

MOVED=8000
PORT=29480
JOIN_PID=""
trap 'status=$?; [ -n "$JOIN_PID" ] && kill -KILL "$JOIN_PID" 2>/dev/null; (exit $status); e2e_cleanup' EXIT

# visible_windows: how many windows titled Kablor... are on the screen, the two games' together
# (the windows carry no process id).
visible_windows() {
    timeout 5 xdotool search --onlyvisible --name '^Kablor' 2>/dev/null | grep -c .
}

# wait_windows N WHAT: waits until N windows are on the screen; WHAT says which are expected.
wait_windows() {
    local deadline=$((SECONDS + 10))
    until [ "$(visible_windows)" -eq "$1" ]; do
        [ $SECONDS -ge $deadline ] && fail "$(visible_windows) windows on the screen, expected $2"
        sleep 0.2
    done
}

# ---- The host: Two players -> (back round) Join a game -> Host a game, started with q.
start_game
find_windows
HOST_LEFT=$LEFT_WIN
tap_key "$HOST_LEFT" a
tap_key "$HOST_LEFT" a
tap_key "$HOST_LEFT" q
wait_line "$WORK/game.err" "waiting for the other player: kablor --join" 10
wait_windows 1 "the host's one window"

# The waiting host's view says so ("Waiting for the other player", in the title's warm yellow,
# over the maze); Escape takes it back to its title screen, both windows again, and q hosts anew.
sleep 0.5
capture "$HOST_LEFT" "$WORK/waiting.png"
fraction "$WORK/waiting.png" 'r > 0.9 && g > 0.8 && b < 0.45'
at_least "$FRACTION" 0.0015 || fail "the waiting host's view does not say that it waits (yellow pixels: $FRACTION)"
tap_key "$HOST_LEFT" Escape
wait_line "$WORK/game.err" "the game is no longer hosted." 5
alive "$GAME_PID" || fail "Escape while the host waited ended the game; it should go back to the title"
wait_windows 2 "the host's two windows, back on its title screen"
sleep 0.5
capture "$HOST_LEFT" "$WORK/title-again.png"
fraction "$WORK/title-again.png" 'r > 0.9 && g > 0.8 && b < 0.45'
at_least "$FRACTION" 0.003 || fail "after Escape the host shows no title words (yellow pixels: $FRACTION)"
tap_key "$HOST_LEFT" q
wait_windows 1 "the host's one window, hosting again"
[ "$(grep -c 'waiting for the other player: kablor --join' "$WORK/game.err")" -eq 2 ] ||
    fail "hosting again from the title did not open the port again: $(cat "$WORK/game.err")"

# ---- The joining game, from its own title screen, with a settings file of its own (as on another
# machine: the host's kept "Host a game").
XDG_CONFIG_HOME="$WORK/join-config" SDL_AUDIODRIVER=no-device PATH="$STUB:$PATH" "$KABLOR" >"$WORK/join.out" 2>"$WORK/join.err" &
JOIN_PID=$!
# Its two windows are the ones titled "Kablor" alone: the host's says that it waits.
GAME_PID=$JOIN_PID find_windows
JOIN_LEFT=$LEFT_WIN
JOIN_RIGHT=$RIGHT_WIN
LEFT_WIN=$HOST_LEFT  # quit_game's Escape goes to the host
tap_key "$JOIN_LEFT" a        # Two players -> Join a game
tap_key "$JOIN_LEFT" s        # down to the address
focus "$JOIN_LEFT"
timeout 5 xdotool type --delay 30 "127.0.0.1:$((PORT + 1))" || fail "xdotool type failed"
timeout 5 xdotool key Return
wait_line "$WORK/join.err" "no game answers at 127.0.0.1:$((PORT + 1))." 13
alive "$JOIN_PID" || fail "the joining game ended when nothing answered; it should stay on its title screen"
n=$(visible_windows)
[ "$n" -eq 3 ] || fail "the joining game left its title screen though nothing answered ($n windows in all)"

# Mend the port (the last character typed) and join.
focus "$JOIN_LEFT"
timeout 5 xdotool key BackSpace
timeout 5 xdotool type --delay 30 "0"
timeout 5 xdotool key Return
wait_line "$WORK/game.err" "the other player has joined; the game starts." 10
wait_windows 2 "the host's and the joining game's right one"
timeout 5 xdotool search --onlyvisible --name '^Kablor' | grep -x "$JOIN_RIGHT" >/dev/null ||
    fail "the joining game's window left on the screen is not its right one"

# The right player's view comes to rest with no key held (the round's walls rise first), then
# walks with the right player's keys: the host moves the bomb and sends it back.
deadline=$((SECONDS + 30))
while :; do
    capture "$JOIN_RIGHT" "$WORK/rest-a.png"
    sleep 1
    capture "$JOIN_RIGHT" "$WORK/rest-b.png"
    changed "$WORK/rest-a.png" "$WORK/rest-b.png"
    [ "$CHANGED" -lt 1500 ] && break
    [ $SECONDS -ge $deadline ] && fail "the joining window never came to rest ($CHANGED pixels changed)"
done
hold_key "$JOIN_RIGHT" Up 1.5
sleep 0.3
capture "$JOIN_RIGHT" "$WORK/walked.png"
changed "$WORK/rest-b.png" "$WORK/walked.png"
at_least "$CHANGED" "$MOVED" || fail "Up in the joining window did not walk the right bomb ($CHANGED pixels changed)"

# The host quits: the joining game says so and its title screen comes back, with both its
# windows, and stays; Escape there quits it with status 0.
quit_game 20
wait_line "$WORK/join.err" "the host has left the game." 10
sleep 1
alive "$JOIN_PID" || fail "the joining game ended when the host left; it should go back to its title screen"
wait_windows 2 "the joining game's two windows of its title screen"
GAME_PID=$JOIN_PID
LEFT_WIN=$JOIN_LEFT
JOIN_PID=""
quit_game 20
if grep -q -e 'ERROR: AddressSanitizer' -e 'ERROR: LeakSanitizer' -e 'runtime error' "$WORK/join.err"; then
    fail "the joining game reported a sanitizer error"
fi
exit 0
