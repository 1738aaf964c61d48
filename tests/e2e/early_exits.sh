#!/usr/bin/env bash
# The ways the game ends before it opens a window: the usage text, a refused value, a colour
# clash, a join that nobody answers. With no display at all, "--help" still answers with the
# usage text and status 0. In a sanitizer build, every such way out is checked as a normal quit
# is: the GL driver that GLUT loaded stays mapped until the leak check has run (the dynamic
# loader's own account shows whether it was unloaded before), so the check can name the driver
# in any report, and no report is made.
source "$(dirname "$0")/lib/common.sh" "$@"

usage_first_line="Usage:  $KABLOR [-r color] [-l color] [-t floor] [-msp N] [-d EASY|HARD]"

# ---- No display: the usage text all the same, from GLUT's side of the line too.
for display in unset ":$((RANDOM % 1000 + 5000))"; do
    for words in "--help" "-p two"; do
        # shellcheck disable=SC2086
        if [ "$display" = unset ]; then
            env -u DISPLAY PATH="$STUB:$PATH" timeout -k 2 15 "$KABLOR" $words >game.out 2>game.err
        else
            DISPLAY=$display PATH="$STUB:$PATH" timeout -k 2 15 "$KABLOR" $words >game.out 2>game.err
        fi
        status=$?
        check_sanitizer
        [ "$status" -eq 0 ] || fail "kablor $words with DISPLAY $display ended with status $status: $(head -c 300 game.err)"
        [ "$(head -n 1 game.out)" = "$usage_first_line" ] ||
            fail "kablor $words with DISPLAY $display did not print the usage text: $(head -c 300 game.out)"
    done
done
grep -qxF 'Kablor: bad value "two" for -p: the number of players must be 0, 1 or 2.' game.err ||
    fail "kablor -p two with no display did not name the bad value: $(head -c 300 game.err)"
# A game that would play still needs its display, and says so.
env -u DISPLAY PATH="$STUB:$PATH" timeout -k 2 15 "$KABLOR" -p 2 >game.out 2>game.err
[ $? -ne 0 ] || fail "kablor -p 2 with no display ended with status 0"
grep -q "display" game.err || fail "kablor -p 2 with no display did not say that it needs one: $(head -c 300 game.err)"

# ---- The GL driver stays loaded to the leak check on every early way out (sanitizer builds).
ldd "$KABLOR" | grep -q libasan || exit 0

# early_exit STATUS ARGS...: the game, given ARGS, ends with STATUS, reports nothing, and the
# loader never unloaded the GL driver while the game ran.
early_exit() {
    local want=$1 status
    shift
    rm -f ld.*
    LD_DEBUG=files LD_DEBUG_OUTPUT="$WORK/ld" PATH="$STUB:$PATH" SDL_AUDIODRIVER=no-device \
        timeout -k 2 30 "$KABLOR" "$@" >game.out 2>game.err
    status=$?
    check_sanitizer
    [ "$status" -eq "$want" ] || fail "kablor $* ended with status $status, expected $want"
    grep -q -e '_dri\.so' ld.* ||
        fail "kablor $*: the loader's account names no GL driver; this check proves nothing here"
    if grep -h -e '_dri\.so.*destroying link map' ld.*; then
        fail "kablor $*: the GL driver was unloaded before the leak check"
    fi
}

early_exit 0 --help
early_exit 0 -m
early_exit 0 -l purple
early_exit 0 --host 0
early_exit 1 -p 1 -l azure -r azure
early_exit 1 --join "127.0.0.1:$((30000 + $$ % 400))"
exit 0
