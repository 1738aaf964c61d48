#!/usr/bin/env bash
# Builds the frame-time tool (Release, in build-bench/) and runs it under an X display; any
# arguments go to the tool (see bench/frames.cpp), e.g. --rounds 5 --no-warm-up.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKABLOR_BENCH=ON -DKABLOR_TESTS=OFF >/dev/null
cmake --build build-bench --target kablor_frames -j1
tools/with-display.sh build-bench/kablor_frames "$@"
