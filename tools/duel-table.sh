#!/usr/bin/env bash
# The computer opponent's figures: SEEDS seeds x 100 rounds of each pairing of levels through the
# duel tool (the real tick, no display), then the time the computer takes at each level to reach
# the detonator of a player who never moves. Prints markdown tables.
#
#   tools/duel-table.sh [SEEDS]      (default 100: 40,000 rounds of duels, 30,000 against the idle player)
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-100}
rounds=100
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKABLOR_BENCH=ON -DKABLOR_TESTS=OFF >/dev/null
cmake --build build-bench --target kablor_duel -j2 >/dev/null
duel=build-bench/kablor_duel
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "| left - right | rounds | unfinished | no winner | of which drawn | no winner of the rounds a fuse decided | left won | right won | won from (0,0) |"
echo "|---|---|---|---|---|---|---|---|---|"
for pairing in HARD:HARD MEDIUM:HARD EASY:HARD EASY:EASY; do
    left=${pairing%:*}
    right=${pairing#*:}
    for seed in $(seq 1 "$seeds"); do
        "$duel" --rounds $rounds --seed "$seed" --left "$left" --right "$right" || true
    done >"$out/$pairing"
    awk -v pairing="$left - $right" '
        /^ *[0-9]+  / { n++; w[$2]++; if ($2 == "unfinished") u++ }
        /^rounds a fuse decided/ { fuse += $5; fuseNone += $9 }
        /^wins by the corner/ { near += $10 }
        END {
            played = n - u
            none = w["neither"] + w["draw"]
            printf "| %s | %d | %d | %.2f%% (%d) | %d | %.1f%% (%d of %d) | %.1f%% | %.1f%% | %.1f%% |\n",
                pairing, n, u, 100 * none / played, none, w["draw"],
                fuse ? 100 * fuseNone / fuse : 0, fuseNone, fuse,
                100 * w["left"] / played, 100 * w["right"] / played,
                100 * near / (w["left"] + w["right"])
        }' "$out/$pairing"
done

echo
echo "| computer's level | rounds | median time to the idle player's detonator | p10 | p90 |"
echo "|---|---|---|---|---|"
for level in EASY MEDIUM HARD; do
    for seed in $(seq 1 "$seeds"); do
        "$duel" --rounds $rounds --seed "$seed" --idle-left --right "$level" || true
    done | awk '/^ *[0-9]+  right / { print $NF }' | sort -n >"$out/idle-$level"
    awk -v level="$level" '
        { t[NR] = $1 }
        END {
            printf "| %s | %d | %.1f s | %.1f s | %.1f s |\n", level, NR,
                t[int(0.5 * (NR - 1) + 1.5)], t[int(0.1 * (NR - 1) + 1.5)], t[int(0.9 * (NR - 1) + 1.5)]
        }' "$out/idle-$level"
done
