#!/bin/bash
# Synthesises the game's sound cues into data/ with sox: mono, 16-bit, 22050 Hz AIFF.
# -R fixes sox's random numbers and --comment "" leaves out the dated comment chunk, so every
# run writes byte-identical files. Usage: tools/make-sounds.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="$root/data"
mkdir -p "$data"

if ! command -v sox >/dev/null 2>&1; then
    echo "make-sounds: sox is needed (apt-get install sox)" >&2
    exit 1
fi

# cue FILE EFFECT...: runs the effects on silence and writes data/FILE. The rate is given to the
# null input too, so synth works at 22050 Hz and no resampling follows the final gain.
cue() {
    local name="$1"
    shift
    sox -R -r 22050 -c 1 -n -r 22050 -c 1 -b 16 -e signed-integer --comment "" "$data/$name" "$@"
}

# Each noise source starts 8 dB down so the filters never clip; the last gain normalises the peak.

# Explosion: 1.5 s of deep brown noise through low-passes, a sharp attack, then a linear decay.
cue ka-boom.aiff synth 1.5 brownnoise gain -8 lowpass 500 lowpass 800 bass +6 80 \
    fade t 0.005 1.5 1.45 gain -n -1

# Lit fuse: 1 s of high-passed white noise, a 23 Hz tremolo for the crackle, fading in and out.
cue fuse.aiff synth 1.0 whitenoise gain -8 highpass 3000 tremolo 23 80 \
    fade q 0.05 1.0 0.2 gain -n -3

# Struck match: a 0.4 s scratch of pink noise band-passed around 2.8 kHz, quick in, tailing off.
cue match.aiff synth 0.4 pinknoise gain -8 bandpass 2800 1500h tremolo 11 40 \
    fade q 0.01 0.4 0.3 gain -n -2

# Quit jingle: three rising sine notes (C5, E5, G5), 0.2 + 0.2 + 0.4 s, each softly edged.
cue ltt.aiff \
    synth 0.2 sine 523.25 gain -4 fade q 0.01 0.2 0.06 : \
    synth 0.2 sine 659.25 gain -4 fade q 0.01 0.2 0.06 : \
    synth 0.4 sine 783.99 gain -4 fade q 0.01 0.4 0.25
