#!/usr/bin/env bash
# "+"/"=" and "-"/"_" change the detail level of both windows, from either window, between
# wire frame (0, mostly black), flat shading (1, the start without a floor file) and smooth
# shading (2), and stop at either end.
source "$(dirname "$0")/lib/common.sh" "$@"

SAME=300        # pixels that may differ between two pictures of the same level (flame flicker)
DIFFERENT=10000 # pixels that differ at least between two levels

start_game -p 2   # two players, straight into play
find_windows

# level KEY WINDOW NAME: sends KEY in WINDOW and captures both windows as NAME-left.png and
# NAME-right.png.
level() {
    tap_key "$2" "$1"
    sleep 0.4
    capture "$LEFT_WIN" "$3-left.png"
    capture "$RIGHT_WIN" "$3-right.png"
}

# same A B WHAT / differ A B WHAT: compares A-left with B-left and A-right with B-right.
same() {
    local side
    for side in left right; do
        changed "$1-$side.png" "$2-$side.png"
        [ "$CHANGED" -le "$SAME" ] || fail "$3: the $side window changed by $CHANGED pixels"
    done
}
differ() {
    local side
    for side in left right; do
        changed "$1-$side.png" "$2-$side.png"
        [ "$CHANGED" -ge "$DIFFERENT" ] || fail "$3: the $side window changed by only $CHANGED pixels"
    done
}

capture "$LEFT_WIN" flat-left.png
capture "$RIGHT_WIN" flat-right.png
for side in left right; do
    black_fraction "flat-$side.png"
    at_least 0.6 "$FRACTION" || fail "at start-up the $side window is $FRACTION black: not solid shading"
done

level minus "$LEFT_WIN" wire
differ flat wire '"-" from level 1'
for side in left right; do
    black_fraction "wire-$side.png"
    at_least "$FRACTION" 0.75 || fail "after \"-\" the $side window is only $FRACTION black: not a wire frame"
done

level minus "$RIGHT_WIN" wire2
same wire wire2 '"-" at level 0 (it must stay at 0)'

level equal "$RIGHT_WIN" flat2
same flat flat2 '"=" from level 0 (back to the start picture)'

level plus "$LEFT_WIN" smooth
differ flat smooth '"+" from level 1'

level plus "$RIGHT_WIN" smooth2
same smooth smooth2 '"+" at level 2 (it must stay at 2)'

level underscore "$LEFT_WIN" flat3
same flat flat3 '"_" from level 2 (back to the start picture)'

quit_game
exit 0
