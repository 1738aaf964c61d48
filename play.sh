#!/usr/bin/env bash
# Sets up, builds and starts Kablor with the shipped floor texture and sounds. Extra words are
# passed to the game, e.g. ./play.sh -p 1 -d EASY
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKABLOR_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec build/kablor -t data/floor.raw "$@"
