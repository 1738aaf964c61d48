#!/usr/bin/env bash
# Keys by their place: on the French, German and US layouts (setxkbmap, switched while the game
# runs), the keys at the US places of W, S, A and D walk and turn the left bomb, whatever
# characters they give, and the arrows the right bomb. The keys are pressed by key code through
# XTEST. Runs in a private X server of its own: it changes the keyboard layout.
if [ -z "${KABLOR_PRIVATE_DISPLAY:-}" ]; then
    KABLOR_PRIVATE_DISPLAY=1 exec "$(dirname "$0")/../../tools/with-display.sh" --private \
        env KABLOR_PRIVATE_DISPLAY=1 bash "$0" "$@"
fi
source "$(dirname "$0")/lib/common.sh" "$@"

XKEY="$(dirname "$KABLOR")/kablor_xkey"
[ -x "$XKEY" ] || fail "no key tool at $XKEY"
command -v setxkbmap >/dev/null || fail "setxkbmap is missing (x11-xkb-utils)"

# Key codes of the US places.
W=25 A=38 S=39 D=40
MOVED=8000
STILL=1500

# hold_place WINDOW CODE SECONDS: presses the key at that place, holds it, lets it go.
hold_place() {
    focus "$1"
    "$XKEY" down "$2" || fail "could not press key code $2"
    sleep "$3"
    "$XKEY" up "$2" || fail "could not release key code $2"
}

# layout NAME: switches the display's keyboard layout while the game runs.
layout() {
    setxkbmap "$1" || fail "setxkbmap $1 failed"
    note "layout $1"
}

# expect_moved WHAT BEFORE AFTER: the picture changed as much as a walk moves it.
expect_moved() {
    changed "$2" "$3"
    [ "$CHANGED" -gt "$MOVED" ] || fail "$1 changed only $CHANGED pixels"
}
expect_still() {
    changed "$2" "$3"
    [ "$CHANGED" -lt "$STILL" ] || fail "$1 changed $CHANGED pixels"
}

start_game -p 2   # two players, straight into play
find_windows
n=0
for name in fr de us fr; do
    layout "$name"
    sleep 0.3
    capture "$LEFT_WIN" "l$n.png"
    capture "$RIGHT_WIN" "r$n.png"

    # The key at W's place walks the left bomb forward (its camera then right behind it)...
    hold_place "$LEFT_WIN" "$W" 0.8
    sleep 0.3
    capture "$LEFT_WIN" "l$n-w.png"
    capture "$RIGHT_WIN" "r$n-w.png"
    expect_moved "on $name, the key at W's place (left window)" "l$n.png" "l$n-w.png"
    expect_still "on $name, the key at W's place (right window)" "r$n.png" "r$n-w.png"

    # ... the keys at A's and D's places turn it on the spot (half a turn), and back...
    hold_place "$LEFT_WIN" "$A" 0.5
    sleep 0.3
    capture "$LEFT_WIN" "l$n-a.png"
    changed "l$n-w.png" "l$n-a.png"
    [ "$CHANGED" -gt 60 ] || fail "on $name, the key at A's place changed only $CHANGED pixels"
    hold_place "$LEFT_WIN" "$D" 0.5
    sleep 0.3
    capture "$LEFT_WIN" "l$n-d.png"
    changed "l$n-a.png" "l$n-d.png"
    [ "$CHANGED" -gt 60 ] || fail "on $name, the key at D's place changed only $CHANGED pixels"

    # ... and the key at S's place walks it back again (the focus in the other window).
    hold_place "$RIGHT_WIN" "$S" 0.8
    sleep 0.3
    capture "$LEFT_WIN" "l$n-s.png"
    expect_moved "on $name, the key at S's place (focus in the right window)" "l$n-d.png" "l$n-s.png"

    # The arrows walk the right bomb on every layout, there and back.
    capture "$RIGHT_WIN" "r$n-0.png"
    hold_key "$LEFT_WIN" Up 0.8
    sleep 0.3
    capture "$RIGHT_WIN" "r$n-up.png"
    expect_moved "on $name, Up (right window)" "r$n-0.png" "r$n-up.png"
    hold_key "$LEFT_WIN" Down 0.8
    sleep 0.3
    capture "$RIGHT_WIN" "r$n-down.png"
    expect_moved "on $name, Down (right window)" "r$n-up.png" "r$n-down.png"
    n=$((n + 1))
done

quit_game
exit 0
