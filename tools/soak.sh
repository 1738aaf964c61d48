#!/usr/bin/env bash
# Soak test: runs the real game with both bombs driven by the computer (kablor -p 0 -m 3) under
# a private virtual display, first at hard difficulty, then at easy (-d EASY), each for half of
# SECONDS (default 240 in all), and watches the process from /proc every few seconds: resident
# memory, open file descriptors, child processes and zombies. At the end of each phase it reads
# the scores from the game with gdb, when gdb is there. A stub sound player first on PATH
# logs every cue it is asked to play; each "ka-boom.aiff" is a blast, i.e. a round played.
#
#   tools/soak.sh [SECONDS] [BUILD_DIR]        (BUILD_DIR defaults to build/, holding kablor)
#
# Fails (non-zero) if the game died, if a zombie was seen (a finished child still unreaped half
# a second later), if the open file descriptors grew, if the game's standard error holds a
# sanitizer report, or, in a phase of at least 90 minutes, if memory keeps growing: from minute
# 30 to the end (the GL driver compiles code and fills its pools over the first half hour), the
# least-squares slope of the resident size (VmRSS) and that of the anonymous memory (RssAnon)
# are each judged, and either one at 2 MB per hour or more fails. Both slopes are printed with
# the rounds played over that span, and the means of every 10 minutes; a shorter phase reports
# the same figures without judging them. The game is ended with Escape, so a sanitizer build
# (-DKABLOR_SANITIZE=ON) also runs LeakSanitizer at exit; for such a build memory is not
# judged, because AddressSanitizer keeps freed memory in quarantine (the slopes are still
# shown). Logs and the samples (samples-*.tsv) are kept on failure.
#
# The long form, one phase of an hour and a half and more on a release build:
#   SOAK_PHASES=hard tools/soak.sh 5700 build-release
#
# Environment: SOAK_INTERVAL (seconds between samples, default 2), SOAK_CUE_SECONDS (how long
# the stub player "plays" a cue, default 1), SOAK_PHASES (the phases to run, splitting SECONDS
# evenly, default "hard easy"), SOAK_JUDGE_FROM (seconds into a phase where memory starts to be
# judged, default 1800), SOAK_JUDGE_MIN (the shortest phase judged on memory, in seconds,
# default 5400), SOAK_SLOPE_LIMIT_KB_H (default 2048), SOAK_KEEP=1 keeps the logs even when all
# is well, SOAK_SNAPSHOTS (seconds into each phase at which to record where the memory lies,
# e.g. "1800 3600 5400": /proc/PID/smaps summed by mapping and, with gdb, glibc's malloc_info
# and the threads; see snapshot() below) and SOAK_SNAPSHOT_DIR (where they go, default the
# logs' snapshots/; set SOAK_KEEP=1 to keep them there).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
self=$root/tools/soak.sh

# --- inside the private display ---------------------------------------------------------------

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Prints "rss anon hwm fds" (kB, kB, kB, count) for the process, or nothing when it is gone or
# a zombie.
proc_sample() {
  local pid=$1 line fds
  [ -r "/proc/$pid/status" ] || return 0
  line=$(awk '/^State:/ { st = $2 } /^VmRSS:/ { rss = $2 } /^RssAnon:/ { anon = $2 }
              /^VmHWM:/ { hwm = $2 }
              END { if (st != "Z" && st != "X" && st != "" && rss != "")
                      print rss, anon + 0, hwm + 0 }' "/proc/$pid/status" 2>/dev/null) || return 0
  [ -n "$line" ] || return 0
  fds=$(ls "/proc/$pid/fd" 2>/dev/null | wc -l)
  echo "$line $fds"
  return 0
}

# Prints "left L, right R", the scores the panels show, or why they could not be read.
read_scores() {
  command -v gdb >/dev/null || { echo "not read (no gdb)"; return 0; }
  local out
  out=$(timeout 30 gdb -p "$1" -batch -nx -ex 'print (int)lScore' -ex 'print (int)rScore' \
          2>/dev/null | awk '/^\$[0-9]+ = / { print $3 }' | paste -sd ' ')
  case $out in
    *' '*) echo "left ${out% *}, right ${out#* }" ;;
    *) echo "not read (gdb could not attach)" ;;
  esac
}

# A slope in kB per hour as MB per hour.
mb_h() { awk -v k="$1" 'BEGIN { printf "%+.2f MB/h", k / 1024 }'; }

# Children of the process as "pid stat" lines.
children_of() { ps --ppid "$1" -o pid=,stat= 2>/dev/null || true; }

# Writes a snapshot of where the process's memory lies to DIR/NAME-*: smaps-*.txt (a copy of
# /proc/PID/smaps), maps-*.tsv (resident and anonymous kB summed by mapping: each file, the
# brk heap, the unnamed anonymous regions grouped by reserved size, which shows the malloc
# arenas of other threads as 64 MB reservations) and, with gdb, malloc-*.xml (glibc's
# malloc_info: every arena's free and in-use bytes) and threads-*.txt (each thread's name and
# stack, to tell whose arenas they are).
snapshot() {
  local pid=$1 dir=$2 name=$3
  mkdir -p "$dir"
  cp "/proc/$pid/smaps" "$dir/smaps-$name.txt" 2>/dev/null || return 0
  awk '
    function hex(h,   i, v) {
      v = 0
      for (i = 1; i <= length(h); i++) v = v * 16 + index("0123456789abcdef", substr(h, i, 1)) - 1
      return v
    }
    /^[0-9a-f]+-[0-9a-f]+ / {
      split($1, r, "-"); size = (hex(r[2]) - hex(r[1])) / 1024
      key = $6; if (key == "") key = "[anon " size " kB]"
      next
    }
    /^Rss:/ { rss[key] += $2; cnt[key]++ }
    /^Anonymous:/ { anon[key] += $2 }
    END {
      print "# mapping\tregions\tRss_kB\tAnonymous_kB"
      for (k in rss) printf "%s\t%d\t%d\t%d\n", k, cnt[k], rss[k], anon[k]
    }' "$dir/smaps-$name.txt" | sort -t"$(printf '\t')" -k3,3nr >"$dir/maps-$name.tsv"
  command -v gdb >/dev/null || return 0
  timeout 60 gdb -p "$pid" -batch -nx \
    -ex "set \$f = (void *) fopen(\"$dir/malloc-$name.xml\", \"w\")" \
    -ex 'call (int) malloc_info(0, $f)' -ex 'call (int) fclose($f)' \
    -ex 'info threads' -ex 'thread apply all bt 8' >"$dir/threads-$name.txt" 2>&1 || true
}

kablor_windows() {
  command -v xdotool >/dev/null || return 0
  xdotool search --onlyvisible --name '^Kablor$' 2>/dev/null || true
}

# Runs one phase, prints its report and adds to the totals (failed, total_blasts).
run_phase() {
  local name=$1 length=$2; shift 2
  local cues=$work/cues-$name.log err=$work/stderr-$name.log out=$work/stdout-$name.log
  : >"$cues"
  mkdir -p "$work/run"
  echo "== phase $name: $kablor -p 0 -m 3 $* for ${length} s"
  (cd "$work/run" && SOAK_CUE_LOG=$cues PATH="$work/bin:$PATH" exec "$kablor" -p 0 -m 3 "$@") \
    </dev/null >"$out" 2>"$err" &
  local pid=$! t0 t
  t0=$(now_ms)

  # Wait (at most 10 s) for both windows, so the first sample sees the game set up.
  local waited=0
  if command -v xdotool >/dev/null; then
    while [ "$(kablor_windows | wc -l)" -lt 2 ]; do
      [ -z "$(proc_sample "$pid")" ] && break
      if [ "$waited" -ge 20 ]; then echo "   warning: no two Kablor windows after 10 s"; break; fi
      sleep 0.5; waited=$((waited + 1))
    done
  else
    sleep 2
  fi

  local samples=0 alive=1 rss=0 anon=0 hwm=0 fds=0 peak=0 fd_start='' fd_end=''
  local blasts=0 max_children=0 max_zombies=0 transient=0
  local samples_log=$work/samples-$name.tsv
  echo "# ms	blasts	VmRSS_kB	RssAnon_kB	VmHWM_kB	fds	children	zombies" >"$samples_log"
  local last_report=-100000 elapsed line kids zombies persistent
  local snap_left snap_dir=${SOAK_SNAPSHOT_DIR:-$work/snapshots}
  snap_left=$(tr -s ' ' <<<"${SOAK_SNAPSHOTS:-}" | sed 's/^ //; s/ $//')
  while :; do
    t=$(now_ms); elapsed=$((t - t0))
    line=$(proc_sample "$pid")
    if [ -z "$line" ]; then alive=0; break; fi
    read -r rss anon hwm fds <<<"$line"
    samples=$((samples + 1))
    [ -z "$fd_start" ] && fd_start=$fds
    fd_end=$fds
    [ "$rss" -gt "$peak" ] && peak=$rss
    blasts=$(grep -c 'ka-boom\.aiff' "$cues" || true)

    kids=$(children_of "$pid")
    local nkids nz
    nkids=$(grep -c . <<<"$kids" || true)
    [ "$nkids" -gt "$max_children" ] && max_children=$nkids
    zombies=$(awk '$2 ~ /^Z/ {print $1}' <<<"$kids")
    if [ -n "$zombies" ]; then
      # A child that has just ended is a zombie until the game's next tick reaps it; one that is
      # still there half a second later is not being reaped.
      sleep 0.5
      persistent=$(comm -12 <(sort <<<"$zombies") \
                            <(children_of "$pid" | awk '$2 ~ /^Z/ {print $1}' | sort))
      nz=$(grep -c . <<<"$persistent" || true)
      transient=$((transient + $(grep -c . <<<"$zombies") - nz))
      [ "$nz" -gt "$max_zombies" ] && max_zombies=$nz
    fi

    printf '%d\t%d\t%d\t%d\t%d\t%d\t%d\t%d\n' "$elapsed" "$blasts" "$rss" "$anon" "$hwm" "$fds" "$nkids" \
      "$(grep -c . <<<"$zombies" || true)" >>"$samples_log"
    # Snapshots at the seconds SOAK_SNAPSHOTS names (e.g. "1800 3600 5400").
    while [ -n "$snap_left" ] && [ "$elapsed" -ge $(( ${snap_left%% *} * 1000 )) ]; do
      snapshot "$pid" "$snap_dir" "$name-${snap_left%% *}s"
      echo "   snapshot at ${snap_left%% *} s: $snap_dir/*-$name-${snap_left%% *}s.*"
      case $snap_left in *' '*) snap_left=${snap_left#* } ;; *) snap_left='' ;; esac
    done
    if [ $((elapsed - last_report)) -ge 10000 ]; then
      printf '   t=%4ds  blasts %3d  rss %7d kB  anon %7d kB  fds %3d  children %d\n' \
        $((elapsed / 1000)) "$blasts" "$rss" "$anon" "$fds" "$nkids"
      last_report=$elapsed
    fi
    [ "$elapsed" -ge $((length * 1000)) ] && break
    sleep "$interval"
  done
  t=$(now_ms); elapsed=$((t - t0))
  blasts=$(grep -c 'ka-boom\.aiff' "$cues" || true)

  # The scores, read from the running game's memory (the panels show them only as pixels).
  local scores='not read (the game had ended)'
  if [ "$alive" = 1 ]; then
    scores=$(read_scores "$pid")
  fi

  # End the game: Escape (so that a sanitizer build checks for leaks at exit), else SIGTERM.
  local quit='' status=''
  if [ "$alive" = 1 ]; then
    local w
    w=$(kablor_windows | head -1)
    if [ -n "$w" ]; then
      xdotool windowfocus --sync "$w" key Escape >/dev/null 2>&1 || true
      for _ in $(seq 1 60); do
        [ -z "$(proc_sample "$pid")" ] && break
        sleep 0.5
      done
      [ -z "$(proc_sample "$pid")" ] && quit=Escape
    fi
    if [ -z "$quit" ]; then
      kill -TERM "$pid" 2>/dev/null || true
      sleep 2
      kill -KILL "$pid" 2>/dev/null || true
      quit=SIGTERM
    fi
  fi
  set +e; wait "$pid"; status=$?; set -e

  # Memory: over the first half hour the GL driver compiles code for each new kind of scene
  # and grows its pools, so the trend is taken from minute $judge_from_s/60 to the end: the
  # least-squares slope through every sample of that span (a single pair of samples says little,
  # since memory swings by megabytes with the phase of a round), of the resident size and of
  # the anonymous memory apart. It is judged only in a phase of at least $judge_min_s s.
  local verdict=PASS reasons=() judged=1 from_ms=$((judge_from_s * 1000))
  local stats rss_slope anon_slope span_from span_to span_rounds span_samples
  if [ "$elapsed" -lt $((judge_min_s * 1000)) ]; then
    judged=0
    # A short phase: the trend from minute $judge_from_s/60 if it got there, else from the start.
    if ! awk -F'\t' -v t0="$from_ms" '!/^#/ && $1 >= t0 { n++ } END { exit !(n >= 2) }' \
         "$samples_log"; then
      from_ms=0
    fi
  fi
  [ "$sanitized" = 1 ] && judged=0
  # Prints "rss_slope anon_slope (kB per hour) first_s last_s rounds samples".
  stats=$(awk -F'\t' -v t0="$from_ms" '
    /^#/ || $1 < t0 { next }
    {
      n++; x = $1 / 3600000; sx += x; sxx += x * x
      sr += $3; sxr += x * $3; sa += $4; sxa += x * $4
      if (n == 1) { first = $1; b0 = $2 }
      last = $1; b1 = $2
    }
    END {
      d = n * sxx - sx * sx
      if (n < 2 || d == 0) { print 0, 0, 0, 0, 0, n; exit }
      printf "%d %d %d %d %d %d\n", (n * sxr - sx * sr) / d, (n * sxa - sx * sa) / d,
             first / 1000, last / 1000, b1 - b0, n
    }' "$samples_log")
  read -r rss_slope anon_slope span_from span_to span_rounds span_samples <<<"$stats"
  # The means of every 10 minutes (MB), to see where the memory goes in a long run.
  local means
  means=$(awk -F'\t' '
    /^#/ { next }
    { k = int($1 / 600000); n[k]++; r[k] += $3; a[k] += $4; if (k > m) m = k }
    END {
      if (m < 1) exit
      for (k = 0; k <= m; k++) if (n[k])
        printf "      minutes %3d-%3d: rss %6.1f MB, anon %6.1f MB (%d samples)\n",
               k * 10, k * 10 + 10, r[k] / n[k] / 1024, a[k] / n[k] / 1024, n[k]
    }' "$samples_log")
  local per_blast
  per_blast=$(awk -F'\t' '!/^#/ && $2 > last { printf " %d:%d", $2, $3; last = $2 }' "$samples_log")
  if [ "$alive" = 0 ]; then reasons+=("the game died after $((elapsed / 1000)) s (status $status)"); fi
  if [ "$max_zombies" -gt 0 ]; then reasons+=("$max_zombies zombie child(ren) not reaped"); fi
  if [ -n "$fd_start" ] && [ "$fd_end" -gt "$fd_start" ]; then
    reasons+=("open file descriptors grew from $fd_start to $fd_end")
  fi
  if [ "$judged" = 1 ] && [ "$span_samples" -ge 2 ]; then
    [ "$rss_slope" -ge "$slope_limit" ] &&
      reasons+=("resident memory grew by $rss_slope kB per hour from $span_from s")
    [ "$anon_slope" -ge "$slope_limit" ] &&
      reasons+=("anonymous memory grew by $anon_slope kB per hour from $span_from s")
  fi
  if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|Sanitizer has encountered a fatal error|runtime error|SUMMARY: UndefinedBehaviorSanitizer' "$err"; then
    reasons+=("sanitizer report on standard error")
  fi
  if [ "$quit" = Escape ] && [ "$status" -ne 0 ]; then
    reasons+=("exit status $status after Escape")
  fi
  [ "${#reasons[@]}" -gt 0 ] && verdict=FAIL

  local fuse match
  fuse=$(grep -c 'fuse\.aiff' "$cues" || true)
  match=$(grep -c 'match\.aiff' "$cues" || true)
  echo "   rounds played (blasts):     $blasts   (other cues: fuse $fuse, match $match)"
  echo "   scores at the end:          $scores"
  echo "   samples:                    $samples every ${interval} s over $((elapsed / 1000)) s"
  echo "   resident memory:            peak $peak kB (VmHWM $hwm kB), final $rss kB"
  local why=''
  if [ "$judged" = 0 ]; then
    if [ "$sanitized" = 1 ]; then why="not judged: AddressSanitizer's quarantine"
    else why="not judged: the phase is shorter than $judge_min_s s"; fi
  else
    why="judged: each under $(mb_h "$slope_limit") to pass"
  fi
  echo "   memory slopes:              resident $(mb_h "$rss_slope"), anonymous $(mb_h "$anon_slope") from $span_from s to $span_to s, $span_rounds rounds played over that span ($why)"
  echo "   final anonymous memory:     $anon kB"
  [ -n "$means" ] && { echo "   means of every 10 minutes:"; echo "$means"; }
  echo "   rss (kB) when each blast was first seen:${per_blast:- none}"
  echo "   open file descriptors:      start ${fd_start:-?}, end ${fd_end:-?}"
  echo "   children at once (max):     $max_children; zombies not reaped (max): $max_zombies; zombies reaped within 0.5 s: $transient"
  if [ "$alive" = 1 ]; then
    echo "   still running at the end:   yes (then quit by $quit, exit status $status)"
  else
    echo "   still running at the end:   NO (exit status $status)"
  fi
  if [ "$blasts" -le 1 ] && [ "$elapsed" -ge 60000 ]; then
    echo "   note: only $blasts blast(s) in $((elapsed / 1000)) s: either slow rounds or rounds that never change (an explosion that never ends?)"
  fi
  if [ "$verdict" = FAIL ]; then
    printf '   FAIL: %s\n' "${reasons[@]}"
    if [ -s "$err" ]; then
      echo "   --- game's standard error (last 30 lines) ---"
      tail -30 "$err" | sed 's/^/   /'
    fi
    failed=1
  else
    echo "   PASS"
  fi
  total_blasts=$((total_blasts + blasts))
}

inner() {
  kablor=$1 seconds=$2 work=$3 sanitized=$4 phases_list=${SOAK_PHASES:-hard easy}
  interval=${SOAK_INTERVAL:-2}
  judge_from_s=${SOAK_JUDGE_FROM:-1800}
  judge_min_s=${SOAK_JUDGE_MIN:-5400}
  slope_limit=${SOAK_SLOPE_LIMIT_KB_H:-2048}
  failed=0 total_blasts=0
  local phases=($phases_list) i length
  echo "display $DISPLAY; stub player logs cues; sampling every ${interval} s"
  for i in "${!phases[@]}"; do
    # SECONDS split evenly; the last phase takes what is left.
    length=$((seconds / ${#phases[@]}))
    [ "$i" = $((${#phases[@]} - 1)) ] && length=$((seconds - length * i))
    case ${phases[$i]} in
      hard) run_phase hard "$length" ;;
      easy) run_phase easy "$length" -d EASY ;;
    esac
  done
  echo "== rounds played in all (blasts): $total_blasts"
  if [ "$failed" = 0 ]; then echo "== soak PASSED"; else echo "== soak FAILED"; fi
  return "$failed"
}

if [ "${1:-}" = "--inner" ]; then
  shift
  inner "$@"
  exit $?
fi

# --- outside: check, prepare the stub player, start the private display ---------------------

seconds=${1:-240}
build=${2:-$root/build}
case $seconds in ''|*[!0-9]*) echo "usage: $0 [SECONDS] [BUILD_DIR]" >&2; exit 2 ;; esac
[ "$seconds" -ge 2 ] || { echo "soak.sh: SECONDS must be at least 2" >&2; exit 2; }
phases_list=${SOAK_PHASES:-hard easy}
for phase in $phases_list; do
  case $phase in hard|easy) ;; *)
    echo "soak.sh: SOAK_PHASES holds \"$phase\"; the phases are hard and easy" >&2; exit 2 ;;
  esac
done
[ -n "${phases_list// /}" ] || { echo "soak.sh: SOAK_PHASES names no phase" >&2; exit 2; }
for var in SOAK_JUDGE_FROM SOAK_JUDGE_MIN SOAK_SLOPE_LIMIT_KB_H; do
  case ${!var:-0} in *[!0-9]*)
    echo "soak.sh: $var must be a whole number" >&2; exit 2 ;;
  esac
done
export SOAK_PHASES=$phases_list
build=$(cd "$build" 2>/dev/null && pwd) || { echo "soak.sh: no build folder $2" >&2; exit 2; }
kablor=$build/kablor
[ -x "$kablor" ] || { echo "soak.sh: $kablor is missing; build it first" >&2; exit 2; }
for tool in Xvfb ps comm; do
  command -v "$tool" >/dev/null || { echo "soak.sh: $tool is missing" >&2; exit 2; }
done
command -v xdotool >/dev/null ||
  echo "soak.sh: xdotool is missing: the game will be ended by SIGTERM, without a leak check" >&2
if [ -e /usr/sbin/sfplay ]; then
  echo "soak.sh: /usr/sbin/sfplay exists and is chosen before the stub: cues cannot be counted" >&2
fi

sanitized=0
# (ldd's whole output is taken first: with pipefail, grep -q ending the pipe early would fail it.)
if grep -qa 'AddressSanitizer' "$kablor" || grep -q libasan <<<"$(ldd "$kablor" 2>/dev/null)"; then
  sanitized=1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kablor-soak.XXXXXX")
mkdir -p "$work/bin"
# The stub player: logs the file it was given, then "plays" it for a while like a real player.
cat >"$work/bin/play" <<'STUB'
#!/bin/sh
printf '%s %s\n' "$(date +%s.%N)" "$1" >>"${SOAK_CUE_LOG:-/dev/null}"
exec sleep "${SOAK_CUE_SECONDS:-1}"
STUB
chmod +x "$work/bin/play"
ln -s play "$work/bin/paplay"
ln -s play "$work/bin/playaiff"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0

echo "soak: $kablor ($( [ "$sanitized" = 1 ] && echo sanitizer build || echo normal build)), ${seconds} s in all; logs in $work"
set +e
# A private display even when one is open: unset DISPLAY so that with-display.sh starts Xvfb.
env -u DISPLAY "$root/tools/with-display.sh" "$self" --inner "$kablor" "$seconds" "$work" "$sanitized"
rc=$?
set -e
if [ "$rc" = 0 ] && [ "${SOAK_KEEP:-0}" != 1 ]; then
  rm -rf "$work"
else
  echo "logs kept in $work"
fi
exit "$rc"
