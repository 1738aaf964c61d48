#!/usr/bin/env bash
# Whose heap grows: runs the soak's computer-against-computer game (tools/soak.sh, one hard
# phase) under heaptrack, which records every allocation with its call stack, then compares the
# memory still held at FROM seconds with that still held 30 s before the end. The growth between
# the two is summed by the library whose code made the allocation (the innermost frame: the
# game's own code, libstdc++ called from it, the GL driver swrast_dri.so, LLVM, ...), and the
# call stacks that grew most are listed. heaptrack slows the game, so a run plays fewer rounds
# than the soak would; the memory freed at exit is left out, since the trace is cut before it.
#
#   tools/heapgrowth.sh [SECONDS] [BUILD_DIR] [FROM]   (defaults 900, build-test, 300)
#
# A build with debug information (RelWithDebInfo, build-test) names the game's frames. Reading
# the trace takes minutes and a few GB in TMPDIR; the results stay in the folder it prints:
# growth-by-library.txt, growth-by-size.txt (a pool that only grows shows as one size) and
# growth-stacks.txt (heaptrack's stacks with the bytes each gained).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-900}
build=${2:-$root/build-test}
from=${3:-300}
for n in "$seconds" "$from"; do
  case $n in ''|*[!0-9]*) echo "usage: $0 [SECONDS] [BUILD_DIR] [FROM]" >&2; exit 2 ;; esac
done
[ "$from" -lt $((seconds - 60)) ] || { echo "heapgrowth.sh: FROM must be at least 60 s before the end" >&2; exit 2; }
build=$(cd "$build" 2>/dev/null && pwd) || { echo "heapgrowth.sh: no build folder ${2:-build-test}" >&2; exit 2; }
[ -x "$build/kablor" ] || { echo "heapgrowth.sh: $build/kablor is missing; build it first" >&2; exit 2; }
for tool in heaptrack heaptrack_print zstd; do
  command -v "$tool" >/dev/null ||
    { echo "heapgrowth.sh: $tool is missing (apt-get install heaptrack zstd)" >&2; exit 2; }
done

out=$(mktemp -d "${TMPDIR:-/tmp}/kablor-heapgrowth.XXXXXX")
mkdir -p "$out/bin"
# The soak runs BUILD_DIR/kablor: here that is the game under heaptrack.
cat >"$out/bin/kablor" <<EOF
#!/bin/sh
exec heaptrack -o "$out/trace" "$build/kablor" "\$@"
EOF
chmod +x "$out/bin/kablor"
echo "heapgrowth: $seconds s of play under heaptrack, growth from $from s; results in $out"
SOAK_PHASES=hard SOAK_INTERVAL=10 "$root/tools/soak.sh" "$seconds" "$out/bin" >"$out/soak.log" 2>&1 ||
  echo "heapgrowth: the soak reported a failure (see $out/soak.log); the trace is read anyway"
grep -E 'rounds played \(blasts\)' "$out/soak.log" | head -1 || true
trace=$(ls "$out"/trace*.zst 2>/dev/null | head -1)
[ -n "$trace" ] || { echo "heapgrowth.sh: heaptrack wrote no trace" >&2; exit 1; }

# The trace is text: "c HEX" lines carry the time in ms; it is cut at the first time line at or
# after each moment, which leaves every allocation and free before it.
zstd -dcq "$trace" >"$out/trace.raw"
cut_at() {
  local ms=$1 line
  line=$(awk -v t="$ms" '/^c / { if (("0x" $2) + 0 >= t) { print NR; exit } }' "$out/trace.raw")
  [ -n "$line" ] || { echo "heapgrowth.sh: the trace ends before $((ms / 1000)) s" >&2; exit 1; }
  head -n $((line - 1)) "$out/trace.raw" >"$out/cut-$2.raw"
}
cut_at $((from * 1000)) from
cut_at $(((seconds - 30) * 1000)) to
heaptrack_print -f "$out/cut-to.raw" -d "$out/cut-from.raw" -p 0 -a 0 -T 0 -l 0 \
  --disable-embedded-suppressions --disable-builtin-suppressions \
  --flamegraph-cost-type leaked -F "$out/growth-stacks.txt" >"$out/print.log" 2>&1
grep -E '^total memory leaked' "$out/print.log" | sed 's/total memory leaked/growth in all/' || true

# The library of each unnamed frame: "i IP MODULE ..." lines give the module's string index,
# the n-th "s" line of the trace its name.
awk '
  FNR == NR { if ($1 == "s") { ns++; name[ns] = $3 }
              else if ($1 == "i") mod[$2] = $3
              next }
  {
    bytes = $NF; $NF = ""; sub(/; *$/, ""); k = split($0, f, ";"); leaf = f[k]
    if (leaf ~ /^0x/) { ip = substr(leaf, 3); lib = name[("0x" mod[ip]) + 0]; if (lib == "") lib = "?" }
    else if (leaf ~ /\((std_|stl_|new_allocator|alloc_traits|basic_string)/ || leaf ~ /^(operator new|std::)/) lib = "the game (through libstdc++)"
    else lib = "the game"
    sum[lib] += bytes
  }
  END { for (l in sum) printf "%12d bytes  %s\n", sum[l], l }
' "$out/trace.raw" "$out/growth-stacks.txt" | sort -k1,1nr >"$out/growth-by-library.txt"
# The same growth by the size of the blocks (a pool that only grows shows as one size).
awk -v from="$((from * 1000))" -v to="$(((seconds - 30) * 1000))" '
  $1 == "c" { t = ("0x" $2) + 0
              if (!a && t >= from) { a = 1; for (s in live) at[s] = live[s] }
              if (t >= to) exit
              next }
  $1 == "a" { size[n++] = ("0x" $2) + 0; next }
  $1 == "+" { s = size[("0x" $2) + 0]; live[s]++; next }
  $1 == "-" { s = size[("0x" $2) + 0]; live[s]--; next }
  END { for (s in live) if (live[s] != at[s])
          printf "%12d bytes  %+d blocks of %d bytes (%d at the end)\n", (live[s] - at[s]) * s, live[s] - at[s], s, live[s] }
' "$out/trace.raw" | sort -k1,1nr >"$out/growth-by-size.txt"
rm -f "$out/trace.raw" "$out/cut-from.raw" "$out/cut-to.raw"
echo "growth from $from s to $((seconds - 30)) s by the library that allocated it:"
cat "$out/growth-by-library.txt"
echo "the block sizes that grew most:"
head -8 "$out/growth-by-size.txt"
echo "the stacks that grew most:"
awk '{ b = $NF; $NF = ""; print b "\t" $0 }' "$out/growth-stacks.txt" | sort -k1,1nr | head -5 | cut -c1-400
