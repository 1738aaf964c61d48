#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each for SECONDS (default 60) on a copy of its seed corpus in fuzz/corpus/,
# so the corpus in the repository does not grow. Prints the executions and time that libFuzzer
# reports; exits non-zero on any crash, failed check, hang or sanitizer report. Inputs that made
# a target fail are kept in build-fuzz/artifacts/ (replay one with: build-fuzz/TARGET FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-60}
case $seconds in ''|*[!0-9]*) echo "usage: $0 [SECONDS]" >&2; exit 2 ;; esac
targets=(fuzz_options fuzz_floor fuzz_netwire)
declare -A corpus=([fuzz_options]=options [fuzz_floor]=floor [fuzz_netwire]=netwire)
# The command line's edge is a floor file name of 512 bytes (the field's size): let the options
# target make long inputs from the start instead of growing their length slowly.
declare -A extra=([fuzz_options]="-max_len=1100 -len_control=0" [fuzz_floor]="" [fuzz_netwire]="-max_len=8200")

for tool in clang clang++ cmake; do
  command -v "$tool" >/dev/null || { echo "fuzz.sh: $tool is missing" >&2; exit 2; }
done

build=$root/build-fuzz
CC=clang CXX=clang++ cmake -S "$root" -B "$build" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKABLOR_FUZZ=ON -DKABLOR_SANITIZE=ON -DKABLOR_TESTS=OFF >/dev/null
# One job by default, for a machine that is shared; FUZZ_JOBS=N builds with N (CI, which has the
# machine to itself, uses every core).
jobs=${FUZZ_JOBS:-1}
case $jobs in ''|0|*[!0-9]*) echo "fuzz.sh: FUZZ_JOBS must be a number of jobs, not \"$jobs\"" >&2; exit 2 ;; esac
cmake --build "$build" -j"$jobs" --target "${targets[@]}"

work=$(mktemp -d "${TMPDIR:-/tmp}/kablor-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/artifacts" "$build/logs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export TMPDIR=$work   # the floor target's scratch files

failed=0
summary=()
for target in "${targets[@]}"; do
  dir=$work/corpus-$target
  mkdir -p "$dir"
  cp "$root/fuzz/corpus/${corpus[$target]}/." "$dir/" -r
  log=$build/logs/$target.log
  touch "$work/started-$target"
  echo "== $target: ${seconds} s on a copy of fuzz/corpus/${corpus[$target]} ($(ls "$dir" | wc -l) seeds)"
  set +e
  # shellcheck disable=SC2086
  "$build/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 ${extra[$target]} \
    -artifact_prefix="$build/artifacts/$target-" "$dir" >"$log" 2>&1
  rc=$?
  set -e
  done_line=$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$log" | tail -1 || true)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9]+[a-zA-Z]*' "$log" | tail -1 || true)
  problems=$(grep -E 'ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|runtime error|deadly signal|ALARM: working on the last Unit|^fuzz_(options|floor|netwire): ' "$log" | head -5 || true)
  echo "   ${done_line:-no final report} (executions ${runs:-?}, ${speed:-?}/s; ${cov:-no coverage line}; exit $rc)"
  if [ "$rc" -ne 0 ] || [ -n "$problems" ] || [ -z "$done_line" ]; then
    failed=1
    echo "   FAILED: $target (full log: $log)"
    [ -n "$problems" ] && printf '   %s\n' "$problems"
    echo "   --- last lines of the log ---"
    tail -40 "$log" | sed 's/^/   /'
    find "$build/artifacts" -name "$target-*" -newer "$work/started-$target" | sed 's/^/   input kept: /'
    echo "   replay: $build/$target FILE"
    summary+=("$target: FAILED")
  else
    summary+=("$target: ${done_line}")
  fi
done

echo "== summary"
printf '   %s\n' "${summary[@]}"
exit "$failed"
