#!/usr/bin/env bash
# Sets up, builds and starts Kablor with the shipped floor texture and sounds. Extra words are
# passed to the game, e.g. ./play.sh -p 1 -d EASY
# It says in a line each stage it goes through: the packages, configuring, building (on a
# terminal, the build's own percentage updates that line), starting. The output of configuring
# and building goes to build/play-build.log, and its end is shown if either fails.
set -euo pipefail
cd "$(dirname "$0")"

say() {
    echo "play.sh: $*"
}

# Does an X display answer? Without xdpyinfo, a local display is judged by its socket and a
# remote one is taken on trust (the game then reports it itself).
display_answers() {
    [ -n "${DISPLAY:-}" ] || return 1
    if command -v xdpyinfo >/dev/null; then
        timeout 10 xdpyinfo >/dev/null 2>&1
        return
    fi
    case "$DISPLAY" in
    :* | unix:*)
        local number=${DISPLAY#*:}
        number=${number%%.*}
        [ -S "/tmp/.X11-unix/X$number" ]
        ;;
    *) return 0 ;;
    esac
}

if ! display_answers; then
    echo "play.sh: Kablor needs a graphical session (an X display) and none answers here${DISPLAY:+ at DISPLAY=$DISPLAY};" \
        "to try it under a virtual display: apt-get install xvfb, then xvfb-run -a ./play.sh" >&2
    exit 1
fi

say "checking the packages the game needs"
tools/install-deps.sh play

# Reads the build's output and, on a terminal, rewrites one line with how far the build is: the
# percentage that make prints ("[ 42%] ..."), or the steps that ninja counts ("[12/80] ...").
show_progress() {
    local line percent shown=-1 terminal=0
    [ -t 1 ] && terminal=1
    while IFS= read -r line; do
        [ "$terminal" = 1 ] || continue
        if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
            percent=${BASH_REMATCH[1]}
        elif [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] && [ "${BASH_REMATCH[2]}" -gt 0 ]; then
            percent=$((100 * BASH_REMATCH[1] / BASH_REMATCH[2]))
        else
            continue
        fi
        if [ "$percent" != "$shown" ]; then
            printf '\rplay.sh: building: %3d%%' "$percent"
            shown=$percent
        fi
    done
    [ "$shown" = -1 ] || printf '\n'
}

log=build/play-build.log
mkdir -p build
# The first time, CMake looks the machine over for some seconds before anything is built.
say "configuring the build (the log goes to $log)"
if ! cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKABLOR_TESTS=OFF >"$log" 2>&1; then
    echo "play.sh: configuring the build failed; the end of $log:" >&2
    tail -n 30 "$log" >&2
    exit 1
fi
say "building"
if ! cmake --build build -j"$(nproc)" 2>&1 | tee -a "$log" | show_progress; then
    echo "play.sh: the build failed; the end of $log:" >&2
    tail -n 30 "$log" >&2
    exit 1
fi

say "starting the game: left player W A S D and Q, right player the arrows and \\, F1 held shows the help, Escape quits"
exec build/kablor -t data/floor.raw "$@"
