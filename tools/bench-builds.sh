#!/usr/bin/env bash
# Compares the frame rate of two builds of the frame benchmark, scene by scene, taking turns so
# that the machine's drift and other work fall on both alike:
#
#   tools/bench-builds.sh OLD_BENCH NEW_BENCH [ROUNDS [SCENE...]]
#
# Each round runs every scene (or those named) once with each build (the cached path, no tick, in the two
# windows and in the split window), old then new in one round and new then old in the next.
# Prints, per scene and layout, each build's median frames a second and processor ms per frame
# over the rounds, and the median of the rounds' new-over-old ratios (a ratio of two runs taken
# seconds apart is steadier than the ratio of two medians). Needs an X display (see
# tools/with-display.sh).
set -euo pipefail
old=$1 new=$2 rounds=${3:-10}
shift $(($# < 3 ? $# : 3))
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
scenes=("in play, detail 0" "in play, detail 1" "in play, detail 2" "full explosion"
        "lit fuses, hands full")
if (($#)); then scenes=("$@"); fi
run() {  # build, round, scene index, name: one short run; keeps the cached and split lines
  "$1" --runs 1 --seconds 1 --path cached --no-tick --scene "${scenes[$3]}" 2>/dev/null |
    awk -v s="$3" -v who="$4" '
      {
        for (i = 1; i <= NF; i++)
          if (($i == "cached" || $i == "split") && $(i + 1) ~ /^[0-9.]+$/) { printf "%s %s %d %s %s\n", who, ($i == "split" ? "split" : "windows"), s, $(i + 1), $NF; break }
      }'
}
for ((r = 1; r <= rounds; r++)); do
  for i in "${!scenes[@]}"; do
    if ((r % 2)); then
      run "$old" "$r" "$i" old; run "$new" "$r" "$i" new
    else
      run "$new" "$r" "$i" new; run "$old" "$r" "$i" old
    fi
  done >>"$out/all"
  echo "round $r of $rounds" >&2
done
python3 - "$out/all" "${scenes[@]}" <<'EOF'
import sys, statistics as st
rows = [l.split() for l in open(sys.argv[1])]
scenes = sys.argv[2:]
print(f"{'scene':24} {'layout':8} {'old fps':>8} {'new fps':>8} {'old ms':>7} {'new ms':>7} {'fps new/old':>11} {'ms new/old':>10}")
for layout in ("windows", "split"):
    for i, name in enumerate(scenes):
        old = [r for r in rows if r[0] == "old" and r[1] == layout and int(r[2]) == i]
        new = [r for r in rows if r[0] == "new" and r[1] == layout and int(r[2]) == i]
        k = min(len(old), len(new))
        if not k: continue
        fr = [float(n[3]) / float(o[3]) for o, n in zip(old[:k], new[:k])]
        mr = [float(n[4]) / float(o[4]) for o, n in zip(old[:k], new[:k])]
        med = lambda rs, j: st.median(float(r[j]) for r in rs)
        print(f"{name:24} {layout:8} {med(old,3):8.1f} {med(new,3):8.1f} {med(old,4):7.3f} {med(new,4):7.3f} {st.median(fr):10.3f}x {st.median(mr):9.3f}x")
EOF
