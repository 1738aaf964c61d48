#!/usr/bin/env bash
# Builds the duel tool (Release, in build-bench/) and runs it; any arguments go to the tool (see
# bench/duel.cpp), e.g. --rounds 200 --seed 7. It needs no display.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKABLOR_BENCH=ON -DKABLOR_TESTS=OFF >/dev/null
cmake --build build-bench --target kablor_duel -j1
build-bench/kablor_duel "$@"
