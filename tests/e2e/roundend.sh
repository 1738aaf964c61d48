#!/usr/bin/env bash
# A round's end says what happened. With the computer on the right bomb in a known maze
# (KABLOR_SEED 112: the right bomb's way to the left player's detonator is twelve rooms long) the
# computer touches that detonator and the left bomb blows up; while the walls sink both windows
# say "Cardinal's detonator" in the left player's cardinal high in the view, clear of the bombs,
# and "Azure scores" under it in azure; once the next round has begun the words are gone.
source "$(dirname "$0")/lib/common.sh" "$@"

# The words are drawn unlit, so their pixels carry exactly the player's colour (0.7, 0, 0).
CARDINAL='abs(r - 0.698) < 0.02 && g < 0.02 && b < 0.02'

AZURE='r < 0.02 && g < 0.02 && abs(b - 0.5) < 0.03'

# words WINDOW NAME: the fraction of cardinal pixels in the band where the words stand (their
# baseline 72% of the window's height above its bottom) into FRACTION.
words() {
    capture "$1" "$WORK/$2-full.png"
    crop "$WORK/$2-full.png" 400x30+0+62 "$WORK/$2.png"
    fraction "$WORK/$2.png" "$CARDINAL"
}

# scorer NAME: the fraction of azure pixels in the line under them, of the picture that words took.
scorer() {
    crop "$WORK/$1-full.png" 400x26+0+88 "$WORK/$1-scorer.png"
    fraction "$WORK/$1-scorer.png" "$AZURE"
}

KABLOR_SEED=112 start_game -p 1 -m 0 -s 0
find_windows
started=$SECONDS
# The round ends within seconds (longer on a busy machine): watch both windows until each has
# told the blast (the right one also who scores); the words may end between two captures, and
# the computer wins round after round, so each window is watched until it has been seen.
deadline=$((SECONDS + 150))
left_told=0 right_told=0
while :; do
    words "$LEFT_WIN" blast-left
    at_least "$FRACTION" 0.008 && left_told=1
    words "$RIGHT_WIN" blast-right
    if at_least "$FRACTION" 0.008; then
        scorer blast-right
        at_least "$FRACTION" 0.008 ||
            fail "the right window tells the blast but not who scores in azure ($FRACTION of its line)"
        right_told=1
    fi
    [ "$left_told" = 1 ] && [ "$right_told" = 1 ] && break
    [ $SECONDS -ge $deadline ] &&
        fail "within 150 s the windows did not both say what ended the round (left $left_told, right $right_told; cues: $(tr '\n' ' ' <"$CUES"))"
    sleep 0.1
done
note "the round's end told after $((SECONDS - started)) s"
grep -q 'ka-boom.aiff$' "$CUES" || fail "the words came without a blast"

# The explosion grows for about 2.3 s, then the walls sink and the next round begins.
sleep 6
words "$LEFT_WIN" next
at_least 0.003 "$FRACTION" || fail "the round's end is still told in the next round ($FRACTION of the band)"
quit_game
exit 0
