#!/usr/bin/env bash
# Strangers against a host (kablor_hostile_peer, on loopback only): a game of another version is
# refused; one stranger (127.0.0.2) holds 200 connections open and never says hello, and a player
# still gets in within 10 s; while that player plays, floods of packets and raw datagrams
# (127.0.0.3), two 24 MB packets (127.0.0.4) and garbage of every kind (127.0.0.5) arrive. The
# host lives, its updates to the player never pause longer than LIMIT_MS, it keeps drawing (its
# window changes), its memory grows by at most 1 MB under the attack (not checked in a sanitizer
# build, whose allocator keeps freed memory on purpose), and when the player quits it says so.
# A stranger that says hello and then nothing is let go, and a player gets in after it; so does
# a player while strangers from eight addresses hold every place the host has.
source "$(dirname "$0")/lib/common.sh" "$@"

PEER="$(dirname "$KABLOR")/kablor_hostile_peer"
[ -x "$PEER" ] || fail "no hostile peer at $PEER"
PORT=$((32000 + $$ % 400))
# A sanitizer build draws and reads several times slower: its pauses are judged more loosely.
LIMIT_MS=250
ldd "$KABLOR" | grep -q -e libasan -e libubsan && LIMIT_MS=600
EXTRA_PIDS=()
trap 'status=$?; for p in "${EXTRA_PIDS[@]}"; do kill -KILL "$p" 2>/dev/null; wait "$p" 2>/dev/null; done; (exit $status); e2e_cleanup' EXIT

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

KABLOR_SEED=112 start_game --host "$PORT" -p 0 -m 0 -s 0
deadline=$((SECONDS + 60))
until HOST_WIN=$(timeout 5 xdotool search --onlyvisible --name '^Kablor - waiting for a player' 2>/dev/null); do
    alive "$GAME_PID" || fail "the host ended: $(tail -n 3 "$WORK/game.err")"
    [ $SECONDS -ge $deadline ] && fail "no host window saying that it waits after 60 s"
    sleep 0.2
done
LEFT_WIN=$HOST_WIN

"$PEER" version "$PORT" >version.out || fail "the host did not refuse another version: $(cat version.out)"

# 200 held connections; a player joins meanwhile and plays 14 s.
"$PEER" hold "$PORT" 200 12 127.0.0.2 >hold.out &
EXTRA_PIDS+=($!)
sleep 1
"$PEER" player "$PORT" 14 "$LIMIT_MS" >player.out &
PLAYER=$!
EXTRA_PIDS+=($PLAYER)
wait_line "$WORK/game.err" "the other player has joined; the game starts." 12
sleep 3
alive "$GAME_PID" || fail "the host ended"
before=$(rss_kb "$GAME_PID")

# The floods, the oversized packets and the garbage, together, while the player plays.
pids=()
"$PEER" flood "$PORT" 5 127.0.0.3 >flood.out & pids+=($!)
"$PEER" oversized "$PORT" 5 127.0.0.4 >oversized.out & pids+=($!)
"$PEER" garbage "$PORT" 5 127.0.0.5 >garbage.out & pids+=($!)
EXTRA_PIDS+=("${pids[@]}")
for p in "${pids[@]}"; do wait "$p"; done
alive "$GAME_PID" || fail "the host ended under the attack: $(tail -n 3 "$WORK/game.err")"
after=$(rss_kb "$GAME_PID")

wait "$PLAYER" || fail "the player did not play on: $(cat player.out)"
wait_line "$WORK/game.err" "the other player has left; the computer plays the right bomb." 5
# A stranger (127.0.0.6) says a good hello and then nothing of the game's, only ENet's pings: it
# is let go once it has sent no input for the silence's limit, and a player gets in after it.
"$PEER" mute "$PORT" 9 127.0.0.6 >mute.out &
MUTE=$!
EXTRA_PIDS+=($MUTE)
sleep 4
"$PEER" player "$PORT" 2 "$LIMIT_MS" >player2.out ||
    fail "a stranger that only said hello kept a player out: $(cat player2.out); $(cat mute.out)"
wait "$MUTE" || fail "a stranger that only said hello kept its seat: $(cat mute.out)"
# Eight strangers (127.0.0.21 to .28) hold four connections each, every one made again at once
# when it is dropped, and never say hello: every place the host has is taken, yet a player who
# comes meanwhile gets in.
for i in $(seq 21 28); do
    "$PEER" hold "$PORT" 4 12 "127.0.0.$i" >"hold$i.out" &
    EXTRA_PIDS+=($!)
done
sleep 2
"$PEER" player "$PORT" 2 "$LIMIT_MS" >player3.out ||
    fail "strangers holding every place kept a player out: $(cat player3.out)"

# It keeps drawing: the computer walks the bombs in its window.
capture "$HOST_WIN" drawn-a.png
sleep 1
capture "$HOST_WIN" drawn-b.png
changed drawn-a.png drawn-b.png
at_least "$CHANGED" 500 || fail "the host's window did not change after the attack ($CHANGED pixels)"

grew=$((after - before))
if ldd "$KABLOR" | grep -q -e libasan -e libubsan; then
    note "memory grew by $grew kB under the attack (a sanitizer build: not checked)"
else
    [ "$grew" -le 1024 ] || fail "the host's memory grew by $grew kB under the attack"
fi
quit_game 10
note "$(cat player.out); memory $before kB -> $after kB; $(cat hold.out); $(cat flood.out); $(grep "said no hello" "$WORK/game.err" | tail -n 1)"
exit 0
