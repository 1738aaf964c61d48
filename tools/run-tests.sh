#!/usr/bin/env bash
# Builds and runs the whole test suite twice: a normal build, then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer with leak checking. Needs an X display
# (see with-display.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-test -j"$jobs"
# The end-to-end tests run one at a time (RUN_SERIAL); the others run beside each other.
(cd build-test && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKABLOR_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
# The leak check at exit scans the threads' dynamic TLS blocks as it saw them handed out; on this
# system one such block of the main thread is recorded with a range that is no memory at all, and
# the checker's own thread faults reading it ("Tracer caught signal 11"). Without watching
# __tls_get_addr nothing is taken from those blocks: a pointer kept only there would be reported
# as a leak, never hidden.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j"$jobs")
