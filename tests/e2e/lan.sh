#!/usr/bin/env bash
# Games on the local network found, between two network namespaces of the test's own joined by
# a veth pair, with addresses in a private /24 that exists only inside them: a host (--host on
# a port of its own, cardinal) waits in one; from the other, the joining side's look for games
# (kablor_lan_probe) broadcasts its question and finds the host at its address with its port
# and its player's colour, also after a stranger's garbage has been sent to the host's question
# port. Once a player has joined, the host no longer answers. The namespaces and the link are
# removed at the end, whatever happened; nothing is sent outside them. Where namespaces cannot
# be made (not root, no iproute2) the test is skipped (status 77).
skip() {
    echo "e2e lan: SKIPPED: $*" >&2
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "network namespaces need root (run the tests as root, as CI does)"
command -v ip >/dev/null || skip "no ip (iproute2)"
source "$(dirname "$0")/lib/common.sh" "$@"

PROBE="$(dirname "$KABLOR")/kablor_lan_probe"
[ -x "$PROBE" ] || fail "no $PROBE"
PORT=$((29500 + $$ % 400))
NS_HOST="kablor-lan-$$-host"
NS_JOIN="kablor-lan-$$-join"
VETH_HOST="kblh$$"
VETH_JOIN="kblj$$"
NET=10.213.77
JOIN_PID=""

lan_cleanup() {
    local ns pid
    [ -n "$JOIN_PID" ] && kill -KILL "$JOIN_PID" 2>/dev/null && wait "$JOIN_PID" 2>/dev/null
    for ns in "$NS_HOST" "$NS_JOIN"; do
        [ -e "/run/netns/$ns" ] || continue
        # Whatever still runs inside (the host is stopped by e2e_cleanup as GAME_PID too).
        for pid in $(ip netns pids "$ns" 2>/dev/null); do
            [ "$pid" = "$GAME_PID" ] && continue
            kill -KILL "$pid" 2>/dev/null
        done
    done
    if [ -n "$GAME_PID" ] && alive "$GAME_PID"; then
        kill -TERM "$GAME_PID" 2>/dev/null
        for _ in $(seq 30); do alive "$GAME_PID" || break; sleep 0.1; done
        kill -KILL "$GAME_PID" 2>/dev/null
    fi
    for ns in "$NS_HOST" "$NS_JOIN"; do
        [ -e "/run/netns/$ns" ] && ip netns del "$ns" 2>/dev/null
    done
    # Removing a namespace removes the veth end inside it; one never moved is removed here.
    ip link show "$VETH_HOST" >/dev/null 2>&1 && ip link del "$VETH_HOST" 2>/dev/null
    return 0
}
trap 'status=$?; lan_cleanup; (exit $status); e2e_cleanup' EXIT

ip netns add "$NS_HOST" 2>"$WORK/ip.err" || skip "cannot make a network namespace: $(cat "$WORK/ip.err")"
ip netns add "$NS_JOIN" 2>"$WORK/ip.err" || skip "cannot make a network namespace: $(cat "$WORK/ip.err")"
ip link add "$VETH_HOST" type veth peer name "$VETH_JOIN" 2>"$WORK/ip.err" ||
    skip "cannot make a veth pair: $(cat "$WORK/ip.err")"
ip link set "$VETH_HOST" netns "$NS_HOST" || fail "cannot move $VETH_HOST into $NS_HOST"
ip link set "$VETH_JOIN" netns "$NS_JOIN" || fail "cannot move $VETH_JOIN into $NS_JOIN"
ip -n "$NS_HOST" addr add "$NET.1/24" brd + dev "$VETH_HOST" || fail "cannot address $VETH_HOST"
ip -n "$NS_JOIN" addr add "$NET.2/24" brd + dev "$VETH_JOIN" || fail "cannot address $VETH_JOIN"
for ns in "$NS_HOST" "$NS_JOIN"; do ip -n "$ns" link set lo up || fail "cannot bring lo up in $ns"; done
ip -n "$NS_HOST" link set "$VETH_HOST" up || fail "cannot bring $VETH_HOST up"
ip -n "$NS_JOIN" link set "$VETH_JOIN" up || fail "cannot bring $VETH_JOIN up"

# in_join CMD...: runs CMD in the joining namespace, asking where the game asks (every network's
# broadcast: here the veth's alone).
in_join() {
    ip netns exec "$NS_JOIN" env -u KABLOR_LAN_ADDRESS "$@"
}

# ---- Nobody hosts yet: nothing is found.
in_join "$PROBE" find 2 >none.out && fail "a game was found before any was hosted: $(cat none.out)"

# ---- The host waits for a player in its namespace.
SDL_AUDIODRIVER=no-device PATH="$STUB:$PATH" ip netns exec "$NS_HOST" \
    "$KABLOR" --host "$PORT" -l cardinal -r lime -m 0 -s 0 >"$WORK/game.out" 2>"$WORK/game.err" &
GAME_PID=$!
wait_line "$WORK/game.err" "waiting for the other player: kablor --join $NET.1:$PORT" 20
grep -q "cannot hear the local network" "$WORK/game.err" && fail "the host cannot hear the question: $(cat "$WORK/game.err")"

# A stranger's garbage first; then the host is found (its main loop may take a while to run).
in_join "$PROBE" garbage "$NET.1" >garbage.out || fail "could not send the garbage: $(cat garbage.out)"
in_join "$PROBE" find 40 >found.out || fail "no game found from the other namespace: $(tail -n 5 "$WORK/game.err")"
note "found: $(tr '\n' ' ' <found.out)"
grep -qx "$NET.1:$PORT cardinal" found.out || fail "the host was not listed as $NET.1:$PORT cardinal: $(cat found.out)"
[ "$(grep -c . found.out)" -eq 1 ] || fail "more than the one host was listed: $(cat found.out)"
alive "$GAME_PID" || fail "the host ended"
in_join "$PROBE" garbage "$NET.1" >garbage.out || fail "could not send the garbage: $(cat garbage.out)"
in_join "$PROBE" find 10 >again.out || fail "the host was not found again after more garbage"

# ---- A player joins from the other namespace: the host no longer waits, and says nothing.
joiner_dir="$WORK/joiner"
mkdir -p "$joiner_dir"
SDL_AUDIODRIVER=no-device PATH="$STUB:$PATH" ip netns exec "$NS_JOIN" \
    "$KABLOR" --join "$NET.1:$PORT" >"$WORK/join.out" 2>"$WORK/join.err" &
JOIN_PID=$!
wait_line "$WORK/game.err" "the other player has joined; the game starts." 30
sleep 0.5
in_join "$PROBE" find 3 >taken.out && fail "the host answered with a player already in: $(cat taken.out)"
alive "$GAME_PID" || fail "the host ended"
note "the host was found with its port and colour; it stopped answering once a player joined"
exit 0
