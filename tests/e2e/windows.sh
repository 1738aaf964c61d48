#!/usr/bin/env bash
# The game opens two visible 400x300 windows titled "Kablor", side by side at +0+0 and
# +410+0; the left one (created first) is the left player's and shows the left player's score
# in the left colour, the right one the right player's. Colour words are taken in any case.
source "$(dirname "$0")/lib/common.sh" "$@"

start_game -l LEMON -r grape
find_windows

# geometry WINDOW X Y: the window is 400x300 with its top-left corner at (X, Y) on the screen.
geometry() {
    local info x y w h state
    info=$(timeout 5 xwininfo -id "$1") || fail "xwininfo -id $1 failed"
    x=$(echo "$info" | awk -F: '/Absolute upper-left X/ { print $2 + 0 }')
    y=$(echo "$info" | awk -F: '/Absolute upper-left Y/ { print $2 + 0 }')
    w=$(echo "$info" | awk -F: '/^ *Width/ { print $2 + 0 }')
    h=$(echo "$info" | awk -F: '/^ *Height/ { print $2 + 0 }')
    state=$(echo "$info" | awk -F: '/Map State/ { gsub(/ /, "", $2); print $2 }')
    # Every stage reads all of its input: an early exit (head, grep -q) would break the pipe and,
    # with pipefail, fail the check at random.
    echo "$info" | sed -n 1,2p | grep '"Kablor"$' >/dev/null || fail "window $1 is not titled \"Kablor\": $(echo "$info" | head -n 2)"
    [ "$w"x"$h" = 400x300 ] || fail "window $1 is ${w}x$h, expected 400x300"
    [ "$x,$y" = "$2,$3" ] || fail "window $1 is at ($x, $y), expected ($2, $3)"
    [ "$state" = IsViewable ] || fail "window $1 is not viewable (map state $state)"
}
geometry "$LEFT_WIN" 0 0
geometry "$RIGHT_WIN" 410 0

# The score panel, top left of each window: "000" drawn unlit in the player's colour, so its
# pixels carry exactly that colour (lemon 1, 1, 0; grape 0.7, 0, 1).
capture "$LEFT_WIN" left.png
capture "$RIGHT_WIN" right.png
crop left.png 60x35+5+3 left-panel.png
crop right.png 60x35+5+3 right-panel.png
lemon='r > 0.97 && g > 0.97 && b < 0.03'
grape='abs(r - 0.7) < 0.02 && g < 0.03 && b > 0.97'
fraction left-panel.png "$lemon"; left_lemon=$FRACTION
fraction left-panel.png "$grape"; left_grape=$FRACTION
fraction right-panel.png "$grape"; right_grape=$FRACTION
fraction right-panel.png "$lemon"; right_lemon=$FRACTION
# "000" in a 24-point font covers roughly a tenth of this corner.
at_least "$left_lemon" 0.03 || fail "the left window's score panel is not lemon (lemon pixels: $left_lemon of the corner)"
at_least "$right_grape" 0.03 || fail "the right window's score panel is not grape (grape pixels: $right_grape of the corner)"
at_least 0.002 "$left_grape" || fail "the left window's corner shows the right player's colour ($left_grape)"
at_least 0.002 "$right_lemon" || fail "the right window's corner shows the left player's colour ($right_lemon)"

quit_game
[ ! -s game.out ] || fail "the game printed on standard output: $(head -c 300 game.out)"
exit 0
