#!/usr/bin/env bash
# Network benchmark. First the messages (bench/netbench.cpp, no display): their sizes in play and
# during explosions, the bytes per second the host sends at its rate, and the cost of encoding and
# reading one tick's world. Then the live link on loopback: a host (-p 0: the computer walks the
# host's bomb) and a joining game under a private display; Up is pressed PRESSES times (default
# 40) in the joining window, each held 0.3 s; both games print the bytes per second each way as
# ENet counted them (headers included), and the joining game the time from a press to the first
# frame that shows its bomb moving (median and 99th percentile). Builds in build-bench/.
set -euo pipefail
cd "$(dirname "$0")/.."
presses=${1:-40}
case $presses in ''|*[!0-9]*) echo "usage: $0 [PRESSES]" >&2; exit 2 ;; esac
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKABLOR_BENCH=ON -DKABLOR_TESTS=OFF >/dev/null
cmake --build build-bench --target kablor_netbench kablor -j1 >/dev/null
echo "== messages"
build-bench/kablor_netbench
echo "== live link on 127.0.0.1"
work=$(mktemp -d "${TMPDIR:-/tmp}/kablor-netbench.XXXXXX")
trap 'rm -rf "$work"' EXIT
tools/with-display.sh --private bash -c '
  set -e
  game=$1 work=$2 presses=$3 port=$((31000 + $$ % 500))
  KABLOR_NET_STATS=1 SDL_AUDIODRIVER=dummy "$game" --host $port -p 0 2>"$work/host.err" >/dev/null &
  host=$!
  sleep 2
  before=$(xdotool search --onlyvisible --name "^Kablor" | tr "\n" " ")
  KABLOR_NET_STATS=1 SDL_AUDIODRIVER=dummy "$game" --join 127.0.0.1:$port 2>"$work/join.err" >/dev/null &
  join=$!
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
  kill $join 2>/dev/null || true
' sh "$PWD/build-bench/kablor" "$work" "$presses"
echo "host:"; grep "network:" "$work/host.err" | sed 's/^Kablor: network: /  /'
echo "joining game:"; grep "network:" "$work/join.err" | sed 's/^Kablor: network: /  /'
