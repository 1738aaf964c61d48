#!/usr/bin/env bash
# Held keys steer the bombs and each window's camera trails its own bomb: "w" walks the left
# bomb (only the left picture moves), releasing it stops the walk, the arrow keys turn and walk
# the right bomb (only the right picture moves). Keys act whichever window has the focus.
source "$(dirname "$0")/lib/common.sh" "$@"

# Pixels of a 400x300 window: a walk of a second or a bump into the nearest wall moves the
# trailing camera far enough to change well over MOVED of them; a window whose bomb stands
# still changes by less than STILL (its fuse flame flickers).
MOVED=8000
STILL=1500

start_game -p 2   # two players, straight into play
find_windows
capture "$LEFT_WIN" left0.png
capture "$RIGHT_WIN" right0.png

# "w" held for a second in the left window.
hold_key "$LEFT_WIN" w 1
sleep 0.3
capture "$LEFT_WIN" left1.png
capture "$RIGHT_WIN" right1.png
changed left0.png left1.png
[ "$CHANGED" -gt "$MOVED" ] || fail "holding w for a second changed only $CHANGED pixels of the left window"
changed right0.png right1.png
[ "$CHANGED" -lt "$STILL" ] || fail "holding w changed $CHANGED pixels of the right window, whose bomb did not move"

# Released, the left bomb and its camera stand still.
sleep 0.4
capture "$LEFT_WIN" left2.png
changed left1.png left2.png
[ "$CHANGED" -lt "$STILL" ] || fail "the left picture still changed by $CHANGED pixels after w was released"

# "Left" held for a quarter of a second (about a quarter turn) in the right window turns the
# right bomb on the spot: its camera stays, the bomb's picture changes.
hold_key "$RIGHT_WIN" Left 0.25
sleep 0.3
capture "$LEFT_WIN" left3.png
capture "$RIGHT_WIN" right3.png
changed right1.png right3.png
[ "$CHANGED" -gt 60 ] || fail "turning the right bomb with the Left key changed only $CHANGED pixels of the right window"
[ "$CHANGED" -lt "$MOVED" ] || fail "turning on the spot changed $CHANGED pixels of the right window: its camera moved"
changed left2.png left3.png
[ "$CHANGED" -lt "$STILL" ] || fail "the Left key changed $CHANGED pixels of the left window"

# "Up" held for a second while the left window has the focus walks the right bomb.
hold_key "$LEFT_WIN" Up 1
sleep 0.3
capture "$LEFT_WIN" left4.png
capture "$RIGHT_WIN" right4.png
changed right3.png right4.png
[ "$CHANGED" -gt "$MOVED" ] || fail "holding Up for a second (focus in the left window) changed only $CHANGED pixels of the right window"
changed left3.png left4.png
[ "$CHANGED" -lt "$STILL" ] || fail "holding Up changed $CHANGED pixels of the left window, whose bomb did not move"

quit_game
exit 0
