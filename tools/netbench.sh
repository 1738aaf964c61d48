#!/usr/bin/env bash
# Network benchmark. First the messages (bench/netbench.cpp, no display): their sizes in play and
# during explosions, the bytes per second the host sends at its rate, and the cost of encoding and
# reading one tick's world. Then the live link, three times: straight on loopback, through a relay
# that holds every datagram 100 ms each way, and through one that holds them 50 ms (and up to
# 20 ms more) and loses 5 percent each way (kablor_lossy_relay). Each time a host (-p 0: the
# computer walks the host's bomb) and a joining game run under a private display; Up is pressed
# PRESSES times (default 40) in the joining window, each held 0.3 s, and Down every other time;
# both games print the bytes per second each way as ENet counted them (headers included), and the
# joining game the time from a press (as the keyboard handed it over) to the first frame that
# shows its own bomb moving (median and 99th percentile) and how far the host's word moved its
# foreseen bomb at most (the largest correction; a room is 12.5 wide). Last, the host's memory
# (resident set) before and after a flood of 10 s from kablor_hostile_peer while a player plays.
# Builds in build-bench/.
set -euo pipefail
cd "$(dirname "$0")/.."
presses=${1:-40}
case $presses in ''|*[!0-9]*) echo "usage: $0 [PRESSES]" >&2; exit 2 ;; esac
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKABLOR_BENCH=ON -DKABLOR_TESTS=OFF >/dev/null
cmake --build build-bench --target kablor_netbench kablor kablor_lossy_relay kablor_hostile_peer -j1 >/dev/null
echo "== messages"
build-bench/kablor_netbench
work=$(mktemp -d "${TMPDIR:-/tmp}/kablor-netbench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# live LABEL DELAY JITTER LOSS: one live run; DELAY 0 is straight on loopback.
live() {
  echo "== live link: $1"
  tools/with-display.sh --private bash -c '
    set -e
    game=$1 relay=$2 work=$3 presses=$4 delay=$5 jitter=$6 loss=$7 port=$((31000 + $$ % 500))
    target=$port
    pids=()
    trap "kill \${pids[*]} 2>/dev/null || true" EXIT
    KABLOR_NET_STATS=1 SDL_AUDIODRIVER=dummy "$game" --host $port -p 0 2>"$work/host.err" >/dev/null &
    host=$!
    pids+=($host)
    if [ "$delay" -gt 0 ]; then
      target=$((port + 500))
      "$relay" $target $port $delay $jitter $loss 5 2>/dev/null &
      pids+=($!)
    fi
    sleep 2
    before=$(xdotool search --onlyvisible --name "^Kablor" | tr "\n" " ")
    KABLOR_NET_STATS=1 SDL_AUDIODRIVER=dummy "$game" --join 127.0.0.1:$target 2>"$work/join.err" >/dev/null &
    join=$!
    pids+=($join)
    win=""
    for _ in $(seq 100); do
      for id in $(xdotool search --onlyvisible --name "^Kablor"); do
        case " $before " in *" $id "*) ;; *) win=$id ;; esac
      done
      [ -n "$win" ] && break
      sleep 0.2
    done
    [ -n "$win" ] || { echo "netbench: the joining window did not appear" >&2; exit 1; }
    sleep 2
    xdotool windowfocus --sync "$win"
    for i in $(seq "$presses"); do
      xdotool keydown Up; sleep 0.3; xdotool keyup Up; sleep 0.2
      if [ $((i % 2)) -eq 0 ]; then xdotool keydown Down; sleep 0.3; xdotool keyup Down; sleep 0.2; fi
    done
    # Escape in the host window ends the host as a player would; each game then says its figures.
    xdotool windowfocus --sync $before; xdotool key Escape
    wait $host || true
    for _ in $(seq 80); do kill -0 $join 2>/dev/null || break; sleep 0.1; done
  ' sh "$PWD/build-bench/kablor" "$PWD/build-bench/kablor_lossy_relay" "$work" "$presses" "$2" "$3" "$4"
  echo "host:"; grep "network:" "$work/host.err" | sed 's/^Kablor: network: /  /'
  echo "joining game:"; grep "network:" "$work/join.err" | sed 's/^Kablor: network: /  /'
}

live "127.0.0.1" 0 0 0
live "through a relay, 100 ms each way" 100 0 0
live "through a relay, 50 ms (+ up to 20 ms) each way, 5 % lost" 50 20 5

echo "== the host's memory under a flood"
tools/with-display.sh --private bash -c '
  set -e
  game=$1 peer=$2 work=$3 port=$((31700 + $$ % 200))
  rss() { awk "/^VmRSS:/ { print \$2 }" /proc/$1/status; }
  SDL_AUDIODRIVER=dummy "$game" --host $port -p 0 2>"$work/host.err" >/dev/null &
  host=$!
  trap "kill $host 2>/dev/null || true" EXIT
  sleep 3
  "$peer" player $port 20 100000 >"$work/player.out" &
  player=$!
  sleep 4
  before=$(rss $host)
  "$peer" flood $port 10 127.0.0.3 >"$work/flood.out"
  after=$(rss $host)
  wait $player || true
  echo "  $(cat "$work/flood.out"); resident set $before kB before, $after kB after ($((after - before)) kB)"
  echo "  $(cat "$work/player.out")"
' sh "$PWD/build-bench/kablor" "$PWD/build-bench/kablor_hostile_peer" "$work"
