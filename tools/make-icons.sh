#!/bin/bash
# Draws the game's icon with the game's own bomb model and writes it as PNG files with a
# transparent background, 48, 64, 128 and 256 pixels square, into
# share/icons/hicolor/SIZExSIZE/apps/. The drawing needs an X display: a private virtual one is
# started when none answers (tools/with-display.sh). Builds the drawing tool in build-icons/.
# Usage: tools/make-icons.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
id=io.github.kablor.Kablor
build="$root/build-icons"

for tool in convert identify; do
    command -v "$tool" >/dev/null || { echo "make-icons: $tool is needed (apt-get install imagemagick)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKABLOR_TESTS=OFF >/dev/null
cmake --build "$build" --target kablor_icon -j"$(nproc)" >/dev/null
"$root/tools/with-display.sh" "$build/kablor_icon" "$work/bomb.pam" 1024

# The bomb cut to its own size and centred on a transparent square a little larger, so that
# it fills the icon with a thin margin whatever the drawing's framing.
convert "$work/bomb.pam" -trim +repage "$work/trimmed.png"
read -r width height < <(identify -format '%w %h\n' "$work/trimmed.png")
side=$(( (width > height ? width : height) * 106 / 100 ))
convert "$work/trimmed.png" -background none -gravity center -extent "${side}x${side}" \
    "$work/square.png"

# No timestamps or other changing chunks, so the same drawing gives the same files.
for size in 48 64 128 256; do
    out="$root/share/icons/hicolor/${size}x${size}/apps/$id.png"
    mkdir -p "$(dirname "$out")"
    convert "$work/square.png" -resize "${size}x${size}" -strip \
        -define png:exclude-chunks=date,time "PNG32:$out"
done
echo "make-icons: wrote share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/$id.png"
