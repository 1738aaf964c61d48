#!/usr/bin/env bash
# Builds the frame benchmark (Release, in build-bench/) and runs it under an X display; any
# arguments go to the benchmark (see bench/bench.cpp), e.g. --runs 3 --path cached.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKABLOR_BENCH=ON -DKABLOR_TESTS=OFF >/dev/null
cmake --build build-bench --target kablor_bench -j1
tools/with-display.sh build-bench/kablor_bench "$@"
