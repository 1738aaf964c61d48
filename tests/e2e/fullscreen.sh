#!/usr/bin/env bash
# On a screen of its own (1920x1080), F11 turns the two windows into one window covering the
# screen, split down the middle: the left half shows the lit maze, the left bomb and the left
# player's score, the right half the right's. The keys steer both bombs there, F11 again gives
# back the two 400x300 windows where they were, and Escape quits with the jingle. "-f" starts
# split. The score grows with the view: at 3840x2160 its digits are twice as tall as at 1920x1080,
# which are some three times those of a 400x300 window. The title's words are whole in a view
# made full screen with no window manager (its first frames are drawn while the window's surface
# is still the old size): the small print keeps its share of ink beside the heading, as in a
# 400x300 window.
source "$(dirname "$0")/lib/common.sh" "$@"

lemon='r > 0.97 && g > 0.97 && b < 0.03'
grape='abs(r - 0.7) < 0.02 && g < 0.03 && b > 0.97'
lit_lemon='r > 0.45 && g > 0.45 && b < 0.2 && abs(r - g) < 0.1'
lit_grape='r > 0.2 && b > 0.35 && g < 0.08'

# layout: the geometry (WxH+X+Y) of each visible window of the game, by window id.
layout() {
    local id
    for id in $(timeout 5 xdotool search --onlyvisible --pid "$GAME_PID" --name '^Kablor$' 2>/dev/null | sort -n); do
        timeout 5 xwininfo -id "$id" | awk -F: '
            /Absolute upper-left X/ { x = $2 + 0 } /Absolute upper-left Y/ { y = $2 + 0 }
            /^ *Width/ { w = $2 + 0 } /^ *Height/ { h = $2 + 0 }
            END { printf "%dx%d+%d+%d\n", w, h, x, y }'
    done
}

# wait_layout GEOMETRY...: waits until the game's visible windows are exactly these.
wait_layout() {
    local want="$*" got deadline=$((SECONDS + 30))
    while :; do
        got=$(layout | tr '\n' ' ' | sed 's/ $//')
        [ "$got" = "$want" ] && break
        alive "$GAME_PID" || fail "the game ended while waiting for the windows $want"
        [ $SECONDS -ge $deadline ] && fail "the game's windows are \"$got\", expected \"$want\""
        sleep 0.2
    done
    WINDOWS=$(timeout 5 xdotool search --onlyvisible --pid "$GAME_PID" --name '^Kablor$' | sort -n)
}

# split_picture FILE: waits until the full-screen window shows both views (each half's corner
# carries its player's score) and leaves that picture in FILE.
split_picture() {
    local deadline=$((SECONDS + 30))
    while :; do
        capture "$FULL" "$1"
        crop "$1" 300x180+0+0 corner-left.png
        crop "$1" 300x180+$((WIDTH / 2))+0 corner-right.png
        fraction corner-left.png "$lemon"; local left=$FRACTION
        fraction corner-right.png "$grape"
        at_least "$left" 0.01 && at_least "$FRACTION" 0.01 && break
        [ $SECONDS -ge $deadline ] && fail "the split window did not show both scores in 30 s (lemon $left, grape $FRACTION)"
        sleep 0.3
    done
}

# halves FILE: cuts the split picture into FILE-left.png and FILE-right.png.
halves() {
    crop "$1" "$((WIDTH / 2))x$HEIGHT+0+0" "${1%.png}-left.png"
    crop "$1" "$((WIDTH / 2))x$HEIGHT+$((WIDTH / 2))+0" "${1%.png}-right.png"
}

# digit_height FILE FX: the height of the box around the pixels of FILE for which FX holds.
digit_height() {
    local box
    box=$(convert "$1" -fx "($2) ? 1 : 0" -format '%@' info:) || fail "could not measure $1"
    DIGITS=${box#*x}
    DIGITS=${DIGITS%%+*}
    DIGITS_LEFT=$(echo "$box" | cut -d+ -f2)
}

# words_ratio FILE WxH+X+Y: in the title screen's view at that rectangle of FILE, the ink of the
# hints at the bottom (white, in its lowest fifth) over that of the heading (yellow, in its top
# sixth); sets RATIO. The words grow together with the view, so a view whose small print lost
# letters has a clearly smaller ratio than a 400x300 window's.
words_ratio() {
    local w h x y heading hints
    w=${2%%x*}; h=${2#*x}; h=${h%%+*}; x=$(echo "$2" | cut -d+ -f2); y=$(echo "$2" | cut -d+ -f3)
    crop "$1" "${w}x$((h / 6))+$x+$y" words-heading.png
    crop "$1" "${w}x$((h / 5))+$x+$((y + h - h / 5))" words-hints.png
    heading=$(convert words-heading.png -fx "(r > 0.8 && g > 0.7 && b < 0.4) ? 1 : 0" -format '%[fx:mean*w*h]' info:) ||
        fail "could not measure $1"
    hints=$(convert words-hints.png -fx "(r > 0.85 && g > 0.85 && b > 0.85) ? 1 : 0" -format '%[fx:mean*w*h]' info:) ||
        fail "could not measure $1"
    RATIO=$(awk -v a="$hints" -v b="$heading" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')
}

# title_words_whole: the game, started with -f on its title screen, shows the title's words in
# the left half with at least nine tenths of the 400x300 window's ratio ($WINDOW_RATIO).
title_words_whole() {
    local deadline=$((SECONDS + 30))
    start_game -f
    wait_layout "${WIDTH}x$HEIGHT+0+0"
    FULL=$WINDOWS
    while :; do
        capture "$FULL" title-full.png
        words_ratio title-full.png "$((WIDTH / 2))x$HEIGHT+0+0"
        at_least "$RATIO" "$(awk -v r="$WINDOW_RATIO" 'BEGIN { print 0.9 * r }')" && break
        [ $SECONDS -ge $deadline ] &&
            fail "the full-screen title at ${WIDTH}x$HEIGHT has lost letters: its hints over its heading $RATIO, in a 400x300 window $WINDOW_RATIO"
        sleep 0.3
    done
    LEFT_WIN=$FULL
    quit_game 20
}

private_display 1920x1080
WIDTH=1920
HEIGHT=1080

# The title in a 400x300 window, then full screen.
start_game
find_windows
deadline=$((SECONDS + 30))
while :; do
    capture "$LEFT_WIN" title-window.png
    words_ratio title-window.png 400x300+0+0
    WINDOW_RATIO=$RATIO
    at_least "$RATIO" 0.5 && break
    [ $SECONDS -ge $deadline ] && fail "the title in a window shows no hints ($RATIO)"
    sleep 0.3
done
quit_game
title_words_whole

start_game -l LEMON -r grape
find_windows
capture "$LEFT_WIN" small.png
crop small.png 100x60+0+0 small-corner.png
digit_height small-corner.png "$lemon"
small_digits=$DIGITS

# F11: one window over the whole screen, split down the middle.
tap_key "$LEFT_WIN" F11
wait_layout 1920x1080+0+0
FULL=$WINDOWS
[ "$FULL" = "$LEFT_WIN" ] || fail "the full-screen window is $FULL, not the left window $LEFT_WIN"
split_picture split0.png
halves split0.png
pale_blue_fraction split0-left.png
at_least "$FRACTION" 0.05 || fail "the left half shows little lit floor ($FRACTION)"
pale_blue_fraction split0-right.png
at_least "$FRACTION" 0.05 || fail "the right half shows little lit floor ($FRACTION)"
# Each player's own bomb stands in the lower middle of their half.
crop split0-left.png 480x540+240+540 bomb-left.png
crop split0-right.png 480x540+240+540 bomb-right.png
fraction bomb-left.png "$lit_lemon"
at_least "$FRACTION" 0.005 || fail "the left half does not show the lemon bomb ($FRACTION)"
fraction bomb-right.png "$lit_grape"
at_least "$FRACTION" 0.005 || fail "the right half does not show the grape bomb ($FRACTION)"
fraction split0-left.png "$lit_grape"
at_least 0.0005 "$FRACTION" || fail "the left half shows the right player's bomb close up ($FRACTION)"
crop split0.png 300x180+0+0 big-corner.png
digit_height big-corner.png "$lemon"
big_digits=$DIGITS
[ "$big_digits" -ge $((small_digits * 5 / 2)) ] ||
    fail "the score's digits are $big_digits pixels tall in half of 1920x1080, $small_digits in 400x300"

# The keys steer both bombs: "w" only the left half, "Up" only the right.
MOVED=60000
STILL=13000
hold_key "$FULL" w 1
sleep 0.5
capture "$FULL" split1.png
halves split1.png
changed split0-left.png split1-left.png
[ "$CHANGED" -gt "$MOVED" ] || fail "holding w for a second changed only $CHANGED pixels of the left half"
changed split0-right.png split1-right.png
[ "$CHANGED" -lt "$STILL" ] || fail "holding w changed $CHANGED pixels of the right half"
hold_key "$FULL" Up 1
sleep 0.5
capture "$FULL" split2.png
halves split2.png
changed split1-right.png split2-right.png
[ "$CHANGED" -gt "$MOVED" ] || fail "holding Up for a second changed only $CHANGED pixels of the right half"
changed split1-left.png split2-left.png
[ "$CHANGED" -lt "$STILL" ] || fail "holding Up changed $CHANGED pixels of the left half"

# F11 again: the two windows, where they were.
tap_key "$FULL" F11
wait_layout 400x300+0+0 400x300+410+0
[ "$WINDOWS" = "$(printf '%s\n%s' "$LEFT_WIN" "$RIGHT_WIN")" ] || fail "other windows came back: $WINDOWS"

# And once more split, Escape quits with the jingle.
tap_key "$LEFT_WIN" F11
wait_layout 1920x1080+0+0
quit_game
grep -q 'ltt\.aiff$' "$CUES" || fail "Escape in the split window played no jingle (cues: $(tr '\n' ' ' <"$CUES"))"

# -f starts split; F11 gives the two windows.
start_game -f -l LEMON -r grape
wait_layout 1920x1080+0+0
FULL=$WINDOWS
split_picture start.png
tap_key "$FULL" F11
wait_layout 400x300+0+0 400x300+410+0
LEFT_WIN=$(echo "$WINDOWS" | sed -n 1p)
quit_game

# At 3840x2160 the score's digits are twice as tall again.
private_display 3840x2160
WIDTH=3840
HEIGHT=2160
title_words_whole
start_game --fullscreen -l LEMON -r grape
wait_layout 3840x2160+0+0
FULL=$WINDOWS
LEFT_WIN=$FULL
split_picture huge.png
crop huge.png 600x360+0+0 huge-corner.png
digit_height huge-corner.png "$lemon"
[ "$DIGITS" -ge $((big_digits * 9 / 5)) ] ||
    fail "the score's digits are $DIGITS pixels tall in half of 3840x2160, $big_digits in half of 1920x1080"
[ "$DIGITS_LEFT" -le 120 ] || fail "the score starts $DIGITS_LEFT pixels from the left edge at 3840x2160"
quit_game 20
exit 0
