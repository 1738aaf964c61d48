#!/usr/bin/env bash
# Started without options that choose the game, the game shows its title screen over the first
# maze turning slowly; the left player's use key starts a game of two players. "p" pauses it:
# the words "Paused" are shown, held keys move nothing, and "p" again goes on. Escape while
# paused asks once more: only the second Escape plays the jingle and ends the game.
source "$(dirname "$0")/lib/common.sh" "$@"

# Pixels of a 400x300 window (see walk.sh): a turning maze or a walking bomb changes well over
# MOVED of them, a still picture less than STILL.
MOVED=8000
STILL=1500

# The words of the screens are drawn in a warm yellow.
yellow_fraction() {
    fraction "$1" 'r > 0.9 && g > 0.8 && b < 0.45'
}

# still_or_moving NAME WINDOW SECONDS: two pictures of the window SECONDS apart; sets CHANGED.
two_pictures() {
    capture "$2" "$WORK/$1-a.png"
    sleep "$3"
    capture "$2" "$WORK/$1-b.png"
    changed "$WORK/$1-a.png" "$WORK/$1-b.png"
}

start_game
find_windows

# The title screen: its words, and the maze behind them turning.
for window in "$LEFT_WIN" "$RIGHT_WIN"; do
    capture "$window" "$WORK/title-$window.png"
    yellow_fraction "$WORK/title-$window.png"
    at_least "$FRACTION" 0.003 || fail "window $window shows no title words (yellow pixels: $FRACTION)"
done
two_pictures title "$LEFT_WIN" 2
at_least "$CHANGED" "$MOVED" || fail "the maze behind the title did not turn ($CHANGED pixels changed)"

# "w" on the title screen moves the cursor, not a bomb; "q" starts the game.
tap_key "$LEFT_WIN" q
sleep 0.5
two_pictures play "$LEFT_WIN" 1
at_least "$STILL" "$CHANGED" || fail "after q the left window still changes ($CHANGED pixels): no game started"
yellow_fraction "$WORK/play-b.png"
at_least 0.001 "$FRACTION" || fail "the title's words are still shown in play (yellow pixels: $FRACTION)"

# Paused: the words are shown, and a held walk key moves nothing.
tap_key "$LEFT_WIN" p
sleep 0.4
capture "$LEFT_WIN" "$WORK/paused-a.png"
yellow_fraction "$WORK/paused-a.png"
at_least "$FRACTION" 0.001 || fail "no \"Paused\" shown after p (yellow pixels: $FRACTION)"
hold_key "$LEFT_WIN" w 1
sleep 0.3
capture "$LEFT_WIN" "$WORK/paused-b.png"
changed "$WORK/paused-a.png" "$WORK/paused-b.png"
at_least "$STILL" "$CHANGED" || fail "the left bomb walked while paused ($CHANGED pixels changed)"

# Going on: the walk key walks again.
tap_key "$LEFT_WIN" p
sleep 0.4
capture "$LEFT_WIN" "$WORK/resumed-a.png"
hold_key "$LEFT_WIN" w 1
capture "$LEFT_WIN" "$WORK/resumed-b.png"
changed "$WORK/resumed-a.png" "$WORK/resumed-b.png"
at_least "$CHANGED" "$MOVED" || fail "after p again the left bomb did not walk ($CHANGED pixels changed)"

# Escape while paused asks once more; the second one quits with the jingle.
tap_key "$LEFT_WIN" p
sleep 0.3
tap_key "$LEFT_WIN" Escape
sleep 1
alive "$GAME_PID" || fail "the first Escape while paused ended the game"
grep -q 'ltt\.aiff$' "$CUES" && fail "the first Escape while paused played the quit jingle"
quit_game
grep -q 'ltt\.aiff$' "$CUES" || fail "the second Escape did not play the quit jingle"
exit 0
