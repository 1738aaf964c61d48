#!/usr/bin/env bash
# With "-p 0" the computer drives both bombs: they walk the maze by themselves, a round ends in
# an explosion ("ka-boom.aiff"), and the survivor's score in the top-left corner of its window
# goes from 000 to 001 when the next round starts (after a draw, the next round is played).
# Sound players are reaped as they finish.
source "$(dirname "$0")/lib/common.sh" "$@"

EXPLOSION_WAIT=80   # seconds; the first round of this known game (KABLOR_SEED 112) takes about
                    # 6 s, and a later round seldom more than a minute; unseeded, a first round
                    # whose match is lit took longer than this now and then (its fuse alone
                    # burns 60 s)
SCORE_WAIT=20       # seconds from the explosion to the new round's score

# The score digits are drawn unlit, so their pixels carry exactly the player's colour (the
# defaults: cardinal 0.7, 0, 0 on the left, azure 0, 0, 0.5 on the right).
LEFT_DIGITS='abs(r - 0.698) < 0.02 && g < 0.02 && b < 0.02'
RIGHT_DIGITS='abs(b - 0.5) < 0.02 && r < 0.02 && g < 0.02'

# digits WINDOW FX OUT: the score corner of WINDOW as a mask, white where the digits' colour is.
digits() {
    capture "$1" corner-full.png
    convert corner-full.png -crop 50x30+10+5 +repage -fx "($2) ? 1 : 0" "png:$3" ||
        fail "could not read the score corner of window $1"
}

KABLOR_SEED=112 start_game -p 0
find_windows
started=$SECONDS
digits "$LEFT_WIN" "$LEFT_DIGITS" left-000.png
digits "$RIGHT_WIN" "$RIGHT_DIGITS" right-000.png
for side in left right; do
    fraction "$side-000.png" 'r > 0.5'
    at_least "$FRACTION" 0.05 || fail "no score digits in the $side window's corner at start-up ($FRACTION of it)"
done

# A computer bomb that walks over its own detonator carries it (it never uses it), and the other
# one, whose goal is gone, then stands still for the rest of the round; when both have done so
# the round never ends by itself. So once a window's picture has stood still for IDLE seconds
# after its bomb had moved, the other bomb's use key ("q" for the left, backslash for the
# right) sets off the detonator it carries: it blows itself up.
IDLE=5
booms() { grep -c 'ka-boom.aiff$' "$CUES" || true; }

# await_explosion: plays on until the next "ka-boom.aiff" cue, nudging an idle round along.
await_explosion() {
    local before round_start=$SECONDS side window key nudged=""
    local -A moved=() still_since=()
    before=$(booms)
    capture "$LEFT_WIN" watch-left.png
    capture "$RIGHT_WIN" watch-right.png
    while [ "$(booms)" -le "$before" ]; do
        alive "$GAME_PID" || fail "the game ended before the explosion of round $ROUND"
        [ $((SECONDS - round_start)) -lt "$EXPLOSION_WAIT" ] ||
            fail "no explosion within $EXPLOSION_WAIT s of round $ROUND of a computer-only game (cues: $(tr '\n' ' ' <"$CUES"))"
        sleep 1
        for side in left right; do
            [ "$side" = left ] && window=$LEFT_WIN || window=$RIGHT_WIN
            capture "$window" watch-now.png
            changed "watch-$side.png" watch-now.png
            mv watch-now.png "watch-$side.png"
            if [ "$CHANGED" -gt 50 ]; then
                moved[$side]=1
                still_since[$side]=$SECONDS
            fi
        done
        [ -z "$nudged" ] || continue
        for side in left right; do
            if [ -n "${moved[$side]:-}" ] && [ $((SECONDS - still_since[$side])) -ge "$IDLE" ]; then
                if [ "$side" = left ]; then key=backslash; else key=q; fi
                note "the $side bomb stands idle after $((SECONDS - round_start)) s: \"$key\" to set off the other's detonator"
                tap_key "$LEFT_WIN" "$key"
                nudged=1
                break
            fi
        done
    done
    note "round $ROUND: explosion after $((SECONDS - round_start)) s"
}

# A score changes when the new round starts; it must stay changed (not an item passing by). The
# surviving bomb may walk into the bubble before the explosion ends: both blown up is a draw,
# nobody scores, and the next round is played. Sets SCORED when a score changed.
await_score() {
    local boom=$SECONDS booms_before=$1 seen=""
    SCORED=""
    while :; do
        alive "$GAME_PID" || fail "the game ended after the explosion"
        if [ "$(booms)" -ge $((booms_before + 2)) ]; then
            note "round $ROUND: both bombs blew up, a draw"
            return
        fi
        digits "$LEFT_WIN" "$LEFT_DIGITS" left-now.png
        changed left-000.png left-now.png 50%
        left_changed=$CHANGED
        digits "$RIGHT_WIN" "$RIGHT_DIGITS" right-now.png
        changed right-000.png right-now.png 50%
        right_changed=$CHANGED
        if [ "$left_changed" -gt 20 ] || [ "$right_changed" -gt 20 ]; then
            if [ -n "$seen" ]; then
                SCORED=1
                note "score changed $((SECONDS - boom)) s after the explosion (digit pixels changed: left $left_changed, right $right_changed)"
                return
            fi
            seen=1
        else
            seen=""
        fi
        [ $((SECONDS - boom)) -lt "$SCORE_WAIT" ] ||
            fail "no score changed within $SCORE_WAIT s of the explosion (cues: $(tr '\n' ' ' <"$CUES"))"
        sleep 0.3
    done
}

for ROUND in 1 2 3; do
    booms_before=$(booms)
    await_explosion
    explosion=$(grep 'ka-boom.aiff$' "$CUES" | head -n 1)
    [ -r "$explosion" ] || fail "the explosion cue \"$explosion\" does not name a readable file"
    await_score "$booms_before"
    [ -z "$SCORED" ] || break
done
[ -n "$SCORED" ] || fail "three rounds in a row ended in a draw"

# The computer players' sound players were reaped as they finished.
ps -o stat= --ppid "$GAME_PID" | grep -q '^ *Z' && fail "finished sound players left as zombies"

quit_game
exit 0
