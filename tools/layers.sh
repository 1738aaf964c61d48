#!/usr/bin/env bash
# Checks the shape of src/: the folders are layers, lowest first
#   base  game  audio  input  net  draw  ui  app
# and a file may include only headers of its own folder or of a folder below it (main.cpp, at
# the top, any). Fails, naming the file and the include, when one points up a folder or names no
# folder; then fails, naming the modules, when the modules' includes go round in a circle (a
# module is foo.h, foo.cpp and foo_draw.cpp of one folder). Prints the folders' include graph.
set -euo pipefail
cd "$(dirname "$0")/../src"

layers=(base game audio input net draw ui app)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

status=0
edges=""
folder_edges=""
for file in */*.h */*.cpp main.cpp; do
  from_folder=${file%%/*}
  [ "$file" = main.cpp ] && from_folder=main
  name=${file##*/}
  name=${name%.*}
  from_module="$from_folder/${name%_draw}"
  while read -r included; do
    [ -n "$included" ] || continue
    to_folder=${included%%/*}
    if [ "$to_folder" = "$included" ] || [ -z "${rank[$to_folder]+x}" ]; then
      echo "layers: $file includes \"$included\", which names no layer's folder" >&2
      status=1
      continue
    fi
    if [ "$from_folder" != main ] && [ "${rank[$to_folder]}" -gt "${rank[$from_folder]}" ]; then
      echo "layers: $file ($from_folder) includes \"$included\" from $to_folder, a layer above it" >&2
      status=1
    fi
    to_module=${included%.h}
    [ "$to_module" != "$from_module" ] && edges+="$from_module $to_module"$'\n'
    [ "$to_folder" != "$from_folder" ] && folder_edges+="$from_folder $to_folder"$'\n'
  done < <(sed -n 's/^#include "\(.*\)".*/\1/p' "$file")
done

for folder in "${layers[@]}" main; do
  below=$(printf '%s' "$folder_edges" | awk -v f="$folder" '$1 == f { print $2 }' | sort -u | tr '\n' ' ')
  echo "$folder -> ${below:-(nothing)}"
done

edges=$(printf '%s' "$edges" | sort -u)
if ! loop=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null) || [ -n "$loop" ]; then
  echo "layers: include circle among: $(echo "$loop" | grep -v 'input contains a loop' | sed 's/^tsort: //' | tr '\n' ' ')" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "every include points down; no include circle"
exit "$status"
