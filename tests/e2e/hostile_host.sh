#!/usr/bin/env bash
# A hostile host (kablor_hostile_peer host, on loopback): a joining game is let in and sent a
# round, then updates out of range (an explosion grown to 1000, bombs far outside the maze,
# walls at 90, numbers that are not numbers), garbage of every kind and an oversized message
# among good updates. The joining game lives, keeps its memory, and keeps playing: its input,
# sent every pass of its main loop, never pauses longer than LIMIT_MS (a frame that cost seconds
# would show here). Then the host goes silent without a word: the joining game says that the
# host stopped answering and ends with status 3, unlike a host that quit (status 0).
source "$(dirname "$0")/lib/common.sh" "$@"

PEER="$(dirname "$KABLOR")/kablor_hostile_peer"
[ -x "$PEER" ] || fail "no hostile peer at $PEER"
PORT=$((31000 + $$ % 400))
# A sanitizer build draws and reads several times slower: its pauses are judged more loosely.
LIMIT_MS=250
ldd "$KABLOR" | grep -q -e libasan -e libubsan && LIMIT_MS=600
HOST_PID=""
trap 'status=$?; [ -n "$HOST_PID" ] && { kill -KILL "$HOST_PID" 2>/dev/null; wait "$HOST_PID" 2>/dev/null; }; (exit $status); e2e_cleanup' EXIT

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

"$PEER" host "$PORT" "$LIMIT_MS" >host.out &
HOST_PID=$!
sleep 0.3
start_game --join "127.0.0.1:$PORT"
deadline=$((SECONDS + 40))
until grep -q "out-of-range updates" host.out; do
    alive "$HOST_PID" || fail "the hostile host ended: $(cat host.out)"
    alive "$GAME_PID" || fail "the joining game ended: $(tail -n 3 "$WORK/game.err")"
    [ $SECONDS -ge $deadline ] && fail "the hostile host never got to its attack: $(cat host.out)"
    sleep 0.1
done
before=$(rss_kb "$GAME_PID")
deadline=$((SECONDS + 15))
until grep -q "now silent" host.out; do
    alive "$HOST_PID" || fail "the hostile host saw the joining game fail: $(cat host.out)"
    alive "$GAME_PID" || fail "the joining game ended under the attack: $(tail -n 3 "$WORK/game.err")"
    [ $SECONDS -ge $deadline ] && fail "the hostile host did not finish its attack: $(cat host.out)"
    sleep 0.1
done
after=$(rss_kb "$GAME_PID")

# Silent: the joining game ends within the silence's 3 s and a little, with status 3.
wait_exit 8
[ "$GAME_STATUS" -eq 3 ] || fail "the joining game ended with status $GAME_STATUS when the host went silent, expected 3"
grep -q "the host at 127.0.0.1:$PORT stopped answering" "$WORK/game.err" ||
    fail "the joining game did not say that the host stopped answering: $(tail -n 3 "$WORK/game.err")"
check_sanitizer
grew=$((after - before))
if ldd "$KABLOR" | grep -q -e libasan -e libubsan; then
    note "memory grew by $grew kB under the attack (a sanitizer build: not checked)"
else
    [ "$grew" -le 1024 ] || fail "the joining game's memory grew by $grew kB under the attack"
fi
note "$(tail -n 1 host.out); memory $before kB -> $after kB"
exit 0
