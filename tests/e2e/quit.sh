#!/usr/bin/env bash
# Sound players are children of the game that it never waits for, yet none is left behind as a
# zombie while it plays; Escape plays the quit jingle "ltt.aiff" (found in the game's data
# folder) and ends the game with status 0, leaving no player running, even when the player
# never finishes by itself; with an audio device it plays in the game's own process.
source "$(dirname "$0")/lib/common.sh" "$@"

# children: the game's child processes, one "pid state command" a line.
children() {
    ps -o pid=,stat=,args= --ppid "$GAME_PID" 2>/dev/null
}

# Both bombs driven by the computer through a maze full of matches: each picks one up soon
# ("match.aiff"), which starts the first players.
start_game -p 0 -m 40 -s 0
find_windows
deadline=$((SECONDS + 40))
until [ "$(grep -c . "$CUES")" -ge 1 ]; do
    alive "$GAME_PID" || fail "the game ended by itself"
    [ $SECONDS -lt $deadline ] || fail "no sound cue in 40 s of a computer game with 40 matches"
    sleep 0.2
done
sleep 1
# The stub player ends within milliseconds, and the game reaps finished players every tick: a
# player may have ended since the last tick (on a busy machine a tick can take a while), but none
# is still a zombie half a second later.
kids=$(children)
for pid in $(echo "$kids" | awk '$2 ~ /^Z/ {print $1}'); do
    sleep 0.5
    ps -o stat= -p "$pid" 2>/dev/null | grep -q '^Z' &&
        fail "finished sound players left as zombies: $kids"
done
quit_game 10
# The bombs may pick up more matches until the very last tick; the jingle comes once, last.
[ "$(grep -c 'ltt\.aiff$' "$CUES")" -eq 1 ] && tail -n 1 "$CUES" | grep -q 'ltt\.aiff$' ||
    fail "Escape did not start exactly one player, last (cues: $(tr '\n' ' ' <"$CUES"))"
jingle=$(tail -n 1 "$CUES")
case "$jingle" in
*/ltt.aiff | ltt.aiff) ;;
*) fail "the last player started was given \"$jingle\", not the quit jingle ltt.aiff" ;;
esac
[ -r "$jingle" ] || fail "the quit jingle \"$jingle\" does not name a readable file (working directory $WORK)"
cmp -s "$jingle" "$SOURCE_DIR/data/ltt.aiff" || fail "the quit jingle \"$jingle\" is not the game's ltt.aiff"
left=$(running_players)
[ -z "$left" ] || fail "sound players still running after the game ended: $left"

# A player that never ends: Escape still ends the game within a few seconds, and the stuck
# player does not outlive it.
echo ltt.aiff >hang-on
start_game
find_windows
started=$SECONDS
quit_game 15
took=$((SECONDS - started))
grep -q 'ltt.aiff$' "$CUES" || fail "the stuck player was never started"
[ "$took" -le 10 ] || fail "with a stuck player, Escape took $took s to end the game"
sleep 0.5
left=$(running_players)
[ -z "$left" ] || fail "the stuck quit player is still running after the game ended: $left"

# With an audio device (SDL's disk driver writes what leaves the mixer to a file) the jingle
# plays in the game's own process: no player starts, the samples reach the device, and the
# game still ends with status 0, saying nothing about sound.
: >"$CUES"
rm -f hang-on
GAME_AUDIO=disk SDL_DISKAUDIOFILE="$WORK/mixed.raw" start_game
find_windows
quit_game 15
[ ! -s "$CUES" ] || fail "with an audio device the game still started players: $(cat "$CUES")"
loud=$(od -An -v -td2 -w2 "$WORK/mixed.raw" | awk '$1 > 2000 || $1 < -2000' | wc -l)
[ "$loud" -gt 1000 ] || fail "the quit jingle did not reach the audio device ($loud loud samples)"
! grep -q "sound is off" game.err || fail "with an audio device the game said: $(cat game.err)"
exit 0
