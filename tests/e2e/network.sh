#!/usr/bin/env bash
# Two games on one machine, one hosting (--host) and one joining (--join 127.0.0.1:PORT), under
# the one X server: the joining game shows the right player's view in one window and its keys
# walk the right bomb on the host; a second joiner is refused (game full), as is a game of
# another network version; a second host on the same port and a join to a port where nobody
# answers end with status 1 and a line saying why. The joining game stopped mid-round (SIGSTOP)
# leaves the host playing with the computer on the right bomb, and ends with status 3 once it goes
# on; a new joining game is let in and takes the
# bomb at the next round, hears the blast that ends it and sees the score; when the host quits,
# the joining game says so and ends with status 0. The host plays a known maze (KABLOR_SEED)
# where the right bomb's way to the left detonator is twelve rooms long, so the round ends soon
# once the computer has the bomb.
source "$(dirname "$0")/lib/common.sh" "$@"

MOVED=8000
STILL=1500
# A port of its own for each run, so that two runs never meet.
PORT=$((29500 + $$ % 400))
EXTRA_PIDS=()

net_cleanup() {
    local pid
    for pid in "${EXTRA_PIDS[@]}"; do
        alive "$pid" && kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
}
trap 'status=$?; net_cleanup; (exit $status); e2e_cleanup' EXIT

# start_joiner NAME [ENV=VALUE...]: a joining game in the background; JOIN_PID, its output in
# NAME.out and NAME.err.
start_joiner() {
    local name=$1
    shift
    joiner_stub "$name"
    env "$@" SDL_AUDIODRIVER=no-device PATH="$WORK/$name:$PATH" "$KABLOR" --join "127.0.0.1:$PORT" \
        >"$WORK/$name.out" 2>"$WORK/$name.err" &
    JOIN_PID=$!
    EXTRA_PIDS+=("$JOIN_PID")
}

# new_window PID: waits for a visible window titled Kablor... that was not there before, while
# PID runs, and sets WIN. (The windows carry no process id: a new one is told by its id.)
SEEN_WINDOWS=""
new_window() {
    local deadline=$((SECONDS + 20)) ids id
    WIN=""
    while [ -z "$WIN" ]; do
        alive "$1" || fail "process $1 ended before its window appeared"
        ids=$(timeout 5 xdotool search --onlyvisible --name '^Kablor' 2>/dev/null | sort -n)
        for id in $ids; do
            case " $SEEN_WINDOWS " in *" $id "*) ;; *) WIN=$id ;; esac
        done
        [ -z "$WIN" ] && [ $SECONDS -ge $deadline ] && fail "no new window of process $1 after 20 s"
        [ -z "$WIN" ] && sleep 0.2
    done
    SEEN_WINDOWS="$SEEN_WINDOWS $WIN"
}

# wait_title WINDOW TEXT: waits for TEXT in the window's title.
wait_title() {
    local deadline=$((SECONDS + 10))
    until timeout 5 xdotool getwindowname "$1" | grep -qF -- "$2"; do
        [ $SECONDS -ge $deadline ] && fail "the title of window $1 is \"$(xdotool getwindowname "$1")\", not saying \"$2\""
        sleep 0.2
    done
}

# exits_with PID STATUS SECONDS: the process ends with STATUS within SECONDS.
exits_with() {
    local deadline=$((SECONDS + $3)) rc
    while alive "$1"; do
        [ $SECONDS -ge $deadline ] && fail "process $1 still ran after $3 s"
        sleep 0.1
    done
    wait "$1"
    rc=$?
    [ "$rc" -eq "$2" ] || fail "process $1 ended with status $rc, expected $2"
}

# ---- The host waits; the joining game comes in and plays the right bomb.
KABLOR_SEED=112 start_game --host "$PORT" -m 0 -s 0
wait_line "$WORK/game.err" "waiting for the other player: kablor --join" 20
# Its main loop runs once its window's title says that it waits; its second window, for the
# other player's view, is hidden by then: one window shows.
deadline=$((SECONDS + 60))
until HOST_WIN=$(timeout 5 xdotool search --onlyvisible --name '^Kablor - waiting for a player: kablor --join ' 2>/dev/null); do
    alive "$GAME_PID" || fail "the host ended"
    [ $SECONDS -ge $deadline ] && fail "no host window saying that it waits after 60 s"
    sleep 0.2
done
deadline=$((SECONDS + 10))
until [ "$(timeout 5 xdotool search --onlyvisible --name '^Kablor' | grep -c .)" -eq 1 ]; do
    [ $SECONDS -ge $deadline ] && fail "the host shows more than one window"
    sleep 0.2
done
SEEN_WINDOWS=$(timeout 5 xdotool search --name '^Kablor' | tr '\n' ' ')
LEFT_WIN=$HOST_WIN  # quit_game's Escape goes here

started=$SECONDS
start_joiner one
J1=$JOIN_PID
wait_line "$WORK/game.err" "the other player has joined; the game starts." 10
new_window "$J1"
J1_WIN=$WIN
sleep 1
capture "$J1_WIN" j0.png
black_fraction j0.png
at_least 0.9 "$FRACTION" || fail "the joining window is black"

# With no key held the joining window comes to rest once the round's walls have risen (slowly
# under the sanitizers) and stays still; then keys in it walk the right bomb, which the host
# moves and sends back.
deadline=$((SECONDS + 30))
while :; do
    sleep 0.5
    capture "$J1_WIN" j1.png
    changed j0.png j1.png
    [ "$CHANGED" -lt "$STILL" ] && break
    [ $SECONDS -ge $deadline ] && fail "the joining window still changed by $CHANGED pixels in half a second after 30 s with no key held"
    cp j1.png j0.png
done
hold_key "$J1_WIN" Up 1
sleep 0.4
capture "$J1_WIN" j2.png
changed j1.png j2.png
[ "$CHANGED" -gt "$MOVED" ] || fail "holding Up for a second in the joining window changed only $CHANGED pixels"
# And s too (back the way it came): the player at the joining machine may steer with either
# hand's keys.
hold_key "$J1_WIN" s 0.6
sleep 0.4
capture "$J1_WIN" j3.png
changed j2.png j3.png
[ "$CHANGED" -gt 2000 ] || fail "holding s in the joining window changed only $CHANGED pixels"

# ---- A second joining game is refused; so is one of another network version.
start_joiner two
exits_with "$JOIN_PID" 1 10
grep -q "is full" "$WORK/two.err" || fail "the second joining game did not say the game is full: $(cat "$WORK/two.err")"
start_joiner other KABLOR_NET_VERSION=99
exits_with "$JOIN_PID" 1 10
grep -Eq "speaks network version [0-9]+, this one 99" "$WORK/other.err" ||
    fail "the joining game of another version did not say so: $(cat "$WORK/other.err")"
wait_line "$WORK/game.err" "refused a player whose game speaks network version 99" 5

# ---- A second host on the same port, and a join where nobody answers. The second host fails
# at once, so its run is what starting and ending the game costs on this machine just now; the
# unanswered join may take 10 s more than that (and half a second for the machine's noise).
millis() { echo $(( $(date +%s%N) / 1000000 )); }
before=$(millis)
PATH="$STUB:$PATH" SDL_AUDIODRIVER=no-device timeout 20 "$KABLOR" --host "$PORT" >second.out 2>second.err
rc=$?
startup=$(( $(millis) - before ))
[ "$rc" -eq 1 ] || fail "a second host on port $PORT ended with status $rc, expected 1"
grep -q "port $PORT is in use" second.err || fail "the second host did not say the port is in use: $(cat second.err)"
before=$(millis)
PATH="$STUB:$PATH" SDL_AUDIODRIVER=no-device timeout 20 "$KABLOR" --join "127.0.0.1:$((PORT + 1))" >none.out 2>none.err
rc=$?
took=$(( $(millis) - before ))
[ "$rc" -eq 1 ] || fail "a join where nobody answers ended with status $rc, expected 1"
[ "$took" -le $((startup + 10500)) ] ||
    fail "a join where nobody answers took $took ms (starting and ending the game took $startup ms)"
grep -q "no game answers at 127.0.0.1:$((PORT + 1))" none.err || fail "the unanswered join did not say so: $(cat none.err)"

# ---- The joining game stops for 5 s (SIGSTOP): the host hears nothing from it for 3 s, says
# that its game stopped answering, the computer takes the right bomb and the host goes on. The
# joining game, going on, learns that the host let it go, says so and ends with status 3.
kill -STOP "$J1"
wait_line "$WORK/game.err" "the other player's game stopped answering; the computer plays the right bomb." 6
alive "$GAME_PID" || fail "the host ended when the joining game stopped"
wait_title "$HOST_WIN" "the other player's game stopped answering; the computer plays the right bomb"
sleep 1
kill -CONT "$J1"
exits_with "$J1" 3 8
grep -q "heard nothing from this game for 3 seconds and let it go" "$WORK/one.err" ||
    fail "the joining game stopped and going on again did not say why it ended: $(tail -n 3 "$WORK/one.err")"

# ---- A new joining game comes in, takes the bomb at the next round, hears the blast.
SEEN_WINDOWS=$(timeout 5 xdotool search --name '^Kablor' | tr '\n' ' ')  # the stopped game's are gone
start_joiner three
J3=$JOIN_PID
wait_line "$WORK/game.err" "the other player has joined and takes the right bomb at the next round." 10
new_window "$J3"
J3_WIN=$WIN
sleep 1
capture "$J3_WIN" before-blast.png
crop before-blast.png 60x32+0+0 score0.png
# The computer on the right bomb (hard) goes for the left detonator: the round ends in a blast.
deadline=$((SECONDS + 150))
until grep -q "ka-boom.aiff" "$WORK/three.cues"; do
    [ $SECONDS -ge $deadline ] && fail "the joining game heard no blast within 150 s (host cues: $(tr '\n' ' ' <"$CUES"))"
    alive "$J3" || fail "the joining game ended before the blast"
    sleep 0.5
done
grep -q "ka-boom.aiff" "$CUES" || fail "the host played no blast, but the joining game did"
wait_line "$WORK/game.err" "the other player takes the right bomb." 30
alive "$J3" || fail "the joining game ended at the round change"

# The right bomb survived (the left one stood still at home): the score in the joining
# window's top left corner went from 000 to 001.
sleep 1
capture "$J3_WIN" after-blast.png
crop after-blast.png 60x32+0+0 score1.png
changed score0.png score1.png 20%
[ "$CHANGED" -gt 10 ] || fail "the joining window's score panel did not change after the blast"

# ---- The host quits: the joining game says so and ends with status 0.
quit_game 10
exits_with "$J3" 0 8
grep -q "the host has left the game." "$WORK/three.err" || fail "the joining game did not say the host left"
for f in one two other three; do
    if grep -q -e 'ERROR: AddressSanitizer' -e 'ERROR: LeakSanitizer' -e 'runtime error' "$WORK/$f.err"; then
        fail "the joining game $f reported a sanitizer error: $(grep -m 3 -e ERROR -e 'runtime error' "$WORK/$f.err")"
    fi
done
note "the round took $((SECONDS - started)) s in all"
exit 0
