#!/usr/bin/env bash
# Over a bad network a round plays to its end and both games agree on the score. The joining
# game reaches the host through kablor_lossy_relay, a UDP relay of the tests' own on 127.0.0.1
# that holds every datagram 200 ms (with up to 60 ms more, so some overtake others) and drops
# 20 percent of them each way, from a fixed seed. The joining game gets in within 10 s and stays
# seated for the whole round. (The kernel's netem queue would do the same
# inside a network namespace, but it is not built into every kernel; the relay needs nothing.)
# The computer plays the host's bomb (-p 0) and goes for the other detonator, so the round ends
# in a blast that both games hear; when the host quits, each says the score, and they agree.
# The host plays a known game (KABLOR_SEED: the maze and the first corners) where the left bomb
# reaches the other detonator within seconds: the round's length is the maze's, not chance's (a
# random maze's way can be ten times as long).
source "$(dirname "$0")/lib/common.sh" "$@"

RELAY="$(dirname "$KABLOR")/kablor_lossy_relay"
[ -x "$RELAY" ] || fail "no relay at $RELAY"
PORT=$((30000 + $$ % 400))
RELAY_PORT=$((PORT + 500))
EXTRA_PIDS=()
trap 'status=$?; for p in "${EXTRA_PIDS[@]}"; do kill -TERM "$p" 2>/dev/null; wait "$p" 2>/dev/null; done; (exit $status); e2e_cleanup' EXIT

"$RELAY" "$RELAY_PORT" "$PORT" 200 60 20 7 2>relay.err &
EXTRA_PIDS+=($!)

KABLOR_SEED=262 start_game --host "$PORT" -p 0 -m 0 -s 0
# The host's main loop runs once its window's title says that it waits.
deadline=$((SECONDS + 60))
until HOST_WIN=$(timeout 5 xdotool search --onlyvisible --name '^Kablor - waiting for a player' 2>/dev/null); do
    alive "$GAME_PID" || fail "the host ended: $(tail -n 3 game.err)"
    [ $SECONDS -ge $deadline ] && fail "no host window saying that it waits after 60 s"
    sleep 0.2
done

joiner_stub joiner
join_started=$SECONDS
SDL_AUDIODRIVER=no-device PATH="$WORK/joiner:$PATH" "$KABLOR" --join "127.0.0.1:$RELAY_PORT" >join.out 2>join.err &
JOIN_PID=$!
EXTRA_PIDS+=("$JOIN_PID")
wait_line "$WORK/game.err" "the other player has joined; the game starts." 30
[ $((SECONDS - join_started)) -le 11 ] || fail "the joining game took $((SECONDS - join_started)) s to get in"

deadline=$((SECONDS + 240))
until grep -q "ka-boom.aiff" joiner.cues; do
    [ $SECONDS -ge $deadline ] && fail "no blast reached the joining game within 240 s"
    alive "$JOIN_PID" || fail "the joining game ended: $(tail -n 3 join.err)"
    alive "$GAME_PID" || fail "the host ended"
    sleep 0.5
done
grep -q "ka-boom.aiff" "$CUES" || fail "the joining game heard a blast that the host did not play"
# The explosion runs for seconds; then the walls sink and the next round starts, and the points
# are counted: the host's score in its window's top left corner changes from 000, and stays
# changed (not an item passing by). The digits are drawn unlit in the left player's colour
# (cardinal, 0.7 0 0), so a mask of that colour holds the digits alone. The joining game's
# window lies over the host's at the same place: the host's is raised before each look, and a
# look counts only once the digits show.
LEFT_WIN=$HOST_WIN  # quit_game's Escape goes here
score_mask() {
    local deadline=$((SECONDS + 10))
    while :; do
        timeout 5 xdotool windowraise "$HOST_WIN" || fail "could not raise the host window"
        capture "$HOST_WIN" corner-full.png
        convert corner-full.png -crop 50x30+10+5 +repage \
            -fx '(abs(r - 0.698) < 0.02 && g < 0.02 && b < 0.02) ? 1 : 0' "png:$1" ||
            fail "could not read the score corner of the host window"
        fraction "$1" 'r > 0.5'
        at_least "$FRACTION" 0.05 && return
        [ $SECONDS -ge $deadline ] && fail "no score digits in the host window's corner for 10 s ($FRACTION of it)"
        sleep 0.2
    done
}
score_mask score-blast.png
deadline=$((SECONDS + 60))
seen=""
while :; do
    alive "$GAME_PID" || fail "the host ended after the blast"
    score_mask score-now.png
    changed score-blast.png score-now.png 50%
    if [ "$CHANGED" -gt 20 ]; then
        [ -n "$seen" ] && break
        seen=1
    else
        seen=""
    fi
    [ $SECONDS -ge $deadline ] && fail "the host's score did not change within 60 s of the blast"
    sleep 0.3
done
grep -q -e "has left" -e "stopped answering" game.err &&
    fail "the host lost the joining game over the bad network: $(grep -e 'has left' -e 'stopped answering' game.err)"

quit_game 10
deadline=$((SECONDS + 8))
while alive "$JOIN_PID"; do
    [ $SECONDS -ge $deadline ] && fail "the joining game still ran 8 s after the host quit"
    sleep 0.1
done
wait "$JOIN_PID"
rc=$?
[ "$rc" -eq 0 ] || fail "the joining game ended with status $rc, expected 0"
host_score=$(grep -o "the score was [0-9]*:[0-9]*" game.err | tail -n 1)
join_score=$(grep -o "the score was [0-9]*:[0-9]*" join.err | tail -n 1)
[ -n "$host_score" ] || fail "the host did not say the score"
[ "$host_score" != "the score was 0:0" ] || fail "nobody scored: $host_score"
[ "$host_score" = "$join_score" ] || fail "the host says \"$host_score\", the joining game \"$join_score\""
kill -TERM "${EXTRA_PIDS[0]}" 2>/dev/null
wait "${EXTRA_PIDS[0]}" 2>/dev/null
note "$host_score on both sides; $(cat relay.err)"
exit 0
