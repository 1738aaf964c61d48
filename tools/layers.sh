#!/usr/bin/env bash
# Prints the include graph of the game's modules (a module is foo.h, foo.cpp and foo_draw.cpp)
# and fails, naming the modules of the circle, if any module reaches itself through its includes.
set -euo pipefail
cd "$(dirname "$0")/../src"

module() {
  local name=${1%.*}
  echo "${name%_draw}"
}

edges=$(
  for file in *.h *.cpp; do
    from=$(module "$file")
    sed -n 's/^#include "\(.*\)\.h".*/\1/p' "$file" | while read -r to; do
      [ "$to" != "$from" ] && echo "$from $to"
    done
  done | sort -u
)

for from in $(echo "$edges" | cut -d' ' -f1 | sort -u); do
  echo "$from -> $(echo "$edges" | awk -v m="$from" '$1 == m { printf "%s ", $2 }')"
done

if ! loop=$(echo "$edges" | tsort 2>&1 >/dev/null) || [ -n "$loop" ]; then
  echo "include circle among: $(echo "$loop" | grep -v 'input contains a loop' | sed 's/^tsort: //' | tr '\n' ' ')" >&2
  exit 1
fi
echo "no include circle"
