#!/usr/bin/env bash
# "cmake --install" of the build puts the game and its data under any prefix, and the installed
# game, started from an unrelated working directory, finds its data there: its sound cues come
# from PREFIX/share/kablor, and the shipped floor texture named with "-t" starts it at detail
# level 2 with a textured floor.
source "$(dirname "$0")/lib/common.sh" "$@"

build_dir=$(dirname "$KABLOR")
prefix="$WORK/prefix"
timeout 120 cmake --install "$build_dir" --prefix "$prefix" >install.log 2>&1 ||
    fail "cmake --install $build_dir --prefix $prefix failed: $(tail -n 5 install.log)"

KABLOR="$prefix/bin/kablor"
data="$prefix/share/kablor"
[ -x "$KABLOR" ] || fail "no executable bin/kablor under the prefix"
for file in ka-boom.aiff fuse.aiff match.aiff ltt.aiff floor.raw; do
    [ -f "$data/$file" ] || fail "share/kablor/$file was not installed"
    cmp -s "$data/$file" "$SOURCE_DIR/data/$file" || fail "share/kablor/$file differs from data/$file"
done

# A working directory with nothing of the game's in it.
mkdir elsewhere
cd elsewhere || fail "cannot enter $WORK/elsewhere"

start_game -t "$data/floor.raw" -p 2   # straight into play, past the title screen
find_windows

# The shipped texture is sandy flagstones; the plain floor is pale blue. Both windows start at
# level 2 with the texture; at level 1 the same floor is plain, and at 2 again textured.
floor_check() {
    local side window
    for side in left right; do
        [ "$side" = left ] && window=$LEFT_WIN || window=$RIGHT_WIN
        capture "$window" "$1-$side.png"
        sandy_fraction "$1-$side.png"
        if [ "$2" = textured ]; then
            at_least "$FRACTION" 0.03 || fail "$3: the $side window shows no textured floor (sandy pixels: $FRACTION)"
        else
            at_least 0.005 "$FRACTION" || fail "$3: the $side window still shows the texture (sandy pixels: $FRACTION)"
            pale_blue_fraction "$1-$side.png"
            at_least "$FRACTION" 0.03 || fail "$3: the $side window shows no plain floor (pale blue pixels: $FRACTION)"
        fi
    done
}
floor_check start textured "at start-up with -t"
tap_key "$LEFT_WIN" minus
sleep 0.4
floor_check level1 plain 'after "-"'
tap_key "$LEFT_WIN" plus
sleep 0.4
floor_check level2 textured 'after "-" and "+"'

# The quit jingle, the quickest cue to ask for, is the installed one.
quit_game
jingle=$(tail -n 1 "$CUES")
case "$jingle" in
*ltt.aiff) ;;
*) fail "Escape did not play the quit jingle (cues: $(tr '\n' ' ' <"$CUES"))" ;;
esac
[ "$(readlink -f "$jingle")" = "$(readlink -f "$data/ltt.aiff")" ] ||
    fail "the installed game played \"$jingle\", not $data/ltt.aiff"
exit 0
