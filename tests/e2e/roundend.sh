#!/usr/bin/env bash
# A round's end says what happened. With the computer on the right bomb in a known maze
# (KABLOR_SEED 112: the right bomb's way to the left player's detonator is twelve rooms long) the
# computer touches that detonator and the left bomb blows up; while the walls sink both windows
# say "Cardinal's detonator" in the left player's cardinal, low in the view, and once the next
# round has begun the words are gone.
source "$(dirname "$0")/lib/common.sh" "$@"

# The words are drawn unlit, so their pixels carry exactly the player's colour (0.7, 0, 0).
CARDINAL='abs(r - 0.698) < 0.02 && g < 0.02 && b < 0.02'

# words WINDOW NAME: the fraction of cardinal pixels in the band where the words stand (their
# baseline 30% of the window's height above its bottom) into FRACTION.
words() {
    capture "$1" "$WORK/$2-full.png"
    crop "$WORK/$2-full.png" 400x40+0+185 "$WORK/$2.png"
    fraction "$WORK/$2.png" "$CARDINAL"
}

KABLOR_SEED=112 start_game -p 1 -m 0 -s 0
find_windows
started=$SECONDS
# The round ends within seconds (longer on a busy machine): watch the left window until it
# tells the blast.
deadline=$((SECONDS + 150))
while :; do
    words "$LEFT_WIN" blast-left
    at_least "$FRACTION" 0.008 && break
    [ $SECONDS -ge $deadline ] &&
        fail "within 150 s the left window never said what ended the round (cues: $(tr '\n' ' ' <"$CUES"))"
    sleep 0.2
done
note "the round's end told after $((SECONDS - started)) s"
grep -q 'ka-boom.aiff$' "$CUES" || fail "the words came without a blast"
words "$RIGHT_WIN" blast-right
at_least "$FRACTION" 0.008 ||
    fail "the right window does not say what ended the round in cardinal ($FRACTION of the band)"

# The explosion grows for about 2.3 s, then the walls sink and the next round begins.
sleep 6
words "$LEFT_WIN" next
at_least 0.003 "$FRACTION" || fail "the round's end is still told in the next round ($FRACTION of the band)"
quit_game
exit 0
