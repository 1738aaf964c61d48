#!/usr/bin/env bash
# Compares the work of two builds of the frame benchmark, scene by scene, in instructions: each
# build draws each scene in the two windows and in the split window (kablor_bench --count) under
# valgrind's instruction counter, which counts only the ticks after the warm-up. The count does
# not move with the machine's other work, its drift or the scheduling of the GL driver's threads
# (the renderer runs on the game's thread here, LP_NUM_THREADS=0), so a difference of a percent
# shows, where the frame rate of a shared machine wanders by several.
#
#   tools/bench-instructions.sh OLD_BENCH NEW_BENCH [TICKS [SCENE...]]
#
# Prints, per scene and layout, each build's instructions per tick (millions) and new over old.
# Both builds run side by side, one process each; a full explosion takes a few minutes under
# the counter. Needs valgrind and an X display (see tools/with-display.sh).
set -euo pipefail
old=$1 new=$2 ticks=${3:-3}
shift $(($# < 3 ? $# : 3))
command -v valgrind >/dev/null || { echo "bench-instructions: valgrind is missing" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
scenes=("in play, detail 0" "in play, detail 1" "in play, detail 2" "full explosion"
        "lit fuses, hands full")
if (($#)); then scenes=("$@"); fi
count() {  # build, scene, layout, file: the instructions of the counted ticks
  LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*countedTicks*' \
    --callgrind-out-file=/dev/null "$1" --count "$ticks" --layout "$3" --scene "$2" \
    >/dev/null 2>"$4.log" || { echo "bench-instructions: $1 failed on \"$2\" ($3):" >&2; tail -n 5 "$4.log" >&2; exit 1; }
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$4.log" >"$4"
}
printf '%-24s %-8s %12s %12s %8s\n' scene layout "old M/tick" "new M/tick" new/old
for scene in "${scenes[@]}"; do
  for layout in windows split; do
    count "$old" "$scene" "$layout" "$out/old" &
    old_pid=$!
    count "$new" "$scene" "$layout" "$out/new"
    wait "$old_pid"
    awk -v s="$scene" -v l="$layout" -v t="$ticks" -v a="$(cat "$out/old")" -v b="$(cat "$out/new")" \
      'BEGIN { printf "%-24s %-8s %12.2f %12.2f %8.4f\n", s, l, a / t / 1e6, b / t / 1e6, b / a }'
  done
done
