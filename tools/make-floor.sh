#!/bin/bash
# Builds tools/make_floor.cpp with g++ and writes the floor texture to data/floor.raw
# (256 x 256 RGB texels, 196,608 bytes). The generator is deterministic, so every run writes
# the same file. Usage: tools/make-floor.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="$root/data"
mkdir -p "$data"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# -ffp-contract=off keeps the compiler from fusing multiply-adds, so the bytes do not depend on
# the target's instruction set.
g++ -std=c++17 -O2 -Wall -Wextra -ffp-contract=off \
    -o "$work/make_floor" "$root/tools/make_floor.cpp"
"$work/make_floor" "$data/floor.raw"

size="$(stat -c %s "$data/floor.raw")"
if [ "$size" -ne 196608 ]; then
    echo "make-floor: data/floor.raw is $size bytes, expected 196608" >&2
    exit 1
fi
