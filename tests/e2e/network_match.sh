#!/usr/bin/env bash
# A match over the network played to the host's goal, seen from the joining side (--join): a
# host of the test's own (kablor_hostile_peer winner, on loopback) lets the game in with a goal
# of 3 and sends updates with the right player one point short, then at 3. The joining game
# shows the winner over the game ("Azure wins 3:0", in the chosen words' yellow) for the winner's
# time, says that the match is over with the score, and ends with status 0.
source "$(dirname "$0")/lib/common.sh" "$@"

PEER="$(dirname "$KABLOR")/kablor_hostile_peer"
[ -x "$PEER" ] || fail "no host of the test's own at $PEER"
PORT=$((31500 + $$ % 400))
HOST_PID=""
trap 'status=$?; [ -n "$HOST_PID" ] && { kill -KILL "$HOST_PID" 2>/dev/null; wait "$HOST_PID" 2>/dev/null; }; (exit $status); e2e_cleanup' EXIT

# yellow FILE: sets YELLOW to the number of pixels in the middle band of a 400 x 300 picture
# (where the winner is written) in the yellow of chosen words. (Slow: counted after the game.)
yellow() {
    fraction "$1" 'j > h * 0.3 && j < h * 0.7 && abs(r - 1) < 0.02 && abs(g - 0.902) < 0.02 && abs(b - 0.302) < 0.03'
    YELLOW=$(awk -v f="$FRACTION" 'BEGIN { printf "%d\n", f * 400 * 300 }')
}

"$PEER" winner "$PORT" 3 "$WORK/go" >host.out &
HOST_PID=$!
sleep 0.3
start_game --join "127.0.0.1:$PORT"
deadline=$((SECONDS + 40))
WIN=""
until [ -n "$WIN" ]; do
    alive "$GAME_PID" || fail "the joining game ended: $(tail -n 3 "$WORK/game.err")"
    [ $SECONDS -ge $deadline ] && fail "no window of the joining game after 40 s"
    # The one game of the test shows one window (the windows carry no process id).
    WIN=$(timeout 5 xdotool search --onlyvisible --name '^Kablor' 2>/dev/null | head -n 1)
    sleep 0.2
done
# One point short: no winner yet.
sleep 1
capture "$WIN" before.png
grep -q "reached" host.out && fail "the goal was reached before the picture one point short was taken"
touch "$WORK/go"  # the test host may now reach the goal
deadline=$((SECONDS + 30))
until grep -q "reached" host.out; do
    alive "$HOST_PID" || fail "the host of the test ended: $(cat host.out)"
    alive "$GAME_PID" || fail "the joining game ended before the match was won: $(tail -n 3 "$WORK/game.err")"
    [ $SECONDS -ge $deadline ] && fail "the host of the test never reached the goal: $(cat host.out)"
    sleep 0.05
done
reached=$SECONDS
sleep 1.5
alive "$GAME_PID" || fail "the joining game ended at once when the match was won: $(tail -n 3 "$WORK/game.err")"
capture "$WIN" winner.png
alive "$GAME_PID" || fail "the joining game ended 1.5 s after the match was won: $(tail -n 3 "$WORK/game.err")"

wait_exit 15
[ "$GAME_STATUS" -eq 0 ] || fail "the joining game ended with status $GAME_STATUS after the winner, expected 0"
[ $((SECONDS - reached)) -ge 3 ] || fail "the joining game ended $((SECONDS - reached)) s after the goal was reached: too soon to have shown the winner"
grep -q "the match is over." "$WORK/game.err" || fail "the joining game did not say that the match is over: $(tail -n 3 "$WORK/game.err")"
grep -q "the score was 0:3" "$WORK/game.err" || fail "the joining game did not say the score 0:3: $(tail -n 3 "$WORK/game.err")"
yellow before.png
before=$YELLOW
yellow winner.png
[ "$YELLOW" -gt $((before + 150)) ] || fail "no winner shown in the joining window ($YELLOW yellow pixels, $before before)"
check_sanitizer
wait "$HOST_PID" || fail "the host of the test saw the match end wrongly: $(cat host.out)"
HOST_PID=""
note "$(tr '\n' ' ' <host.out)"
