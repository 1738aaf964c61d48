#!/usr/bin/env bash
# Runs a command with an X display: the current one if it answers, otherwise a private Xvfb
# (which picks a free display number itself) that is stopped when the command ends. With
# --private first, always a private Xvfb (for a command that changes the display's settings,
# such as its keyboard layout).
set -euo pipefail
private=no
if [ "${1:-}" = --private ]; then private=yes; shift; fi
if [ $private = no ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$@"
fi
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -f "$fifo"' EXIT
read -r number <"$fifo"
export DISPLAY=":$number"
"$@"
