#!/usr/bin/env bash
# "--help" (in any case), and an option that takes a value given as the last word, print the
# usage text on standard output, naming the program as it was invoked, and end the game with
# status 0 before it opens a window.
source "$(dirname "$0")/lib/common.sh" "$@"

expected() {
    printf 'Usage:  %s [-r color] [-l color] [-t floor] [-msp N] [-d EASY|HARD]\n' "$1"
    printf '\t -m or --matches\tNumber of matches\n'
    printf '\t -s or --scissors\tNumber of scissors\n'
    printf '\t -p or --players\tNumber of players (0-2)\n'
    printf '\t -r or --right\t\tRight player color\n'
    printf '\t -l or --left\t\tLeft player color\n'
    printf '\t -t or --textured\tTexture floor\n'
    printf '\t -d or --difficulty\tAI difficulty level\n\n'
    printf '\t Colors:\n'
    printf '\t\tGrape\n\t\tLemon\n\t\tAzure\n\t\tCardinal\n\t\tLime\n\t\tIce\n'
    printf '\t\tBrass\n\t\tCopper\n\t\tCharcoal\n\t\tChocolate\n\t\tGunmetal\n'
    printf '\tfloor\tFloor texture file (raw)\n'
    printf '\t --volume\t\tSound volume (0-100)\n'
    printf '\t -f or --fullscreen\tBoth players in one full-screen window\n'
    printf '\t --host [port]\t\tHost a game over the network (port 29480)\n'
    printf '\t --join host[:port]\tJoin a game hosted over the network\n'
}
expected "$KABLOR" >expected.txt

# usage_case ARGS...: the game, given ARGS, prints exactly the usage text and exits 0 at once.
usage_case() {
    local status
    PATH="$STUB:$PATH" timeout -k 2 15 "$KABLOR" "$@" >game.out 2>game.err
    status=$?
    [ "$status" -ne 124 ] && [ "$status" -ne 137 ] ||
        fail "kablor $* was still running after 15 s (it should print the usage text and stop)"
    check_sanitizer
    [ "$status" -eq 0 ] || fail "kablor $* exited with status $status, expected 0"
    [ -s game.out ] || fail "kablor $* printed nothing on standard output"
    head -n 1 game.out | grep -qF "Usage:  $KABLOR [-r color]" ||
        fail "kablor $*: the first line is \"$(head -n 1 game.out)\", not the usage line naming $KABLOR"
    cmp -s expected.txt game.out ||
        fail "kablor $* printed other than the usage text:$(echo; diff expected.txt game.out | head -n 20)"
    [ ! -s "$CUES" ] || fail "kablor $* played a sound: $(cat "$CUES")"
}

usage_case --help
usage_case --HELP
usage_case -m
usage_case -p 0 -r azure --textured
usage_case -d

# bad_value_case LINE ARGS...: as usage_case, and standard error is the one line LINE.
bad_value_case() {
    local line=$1
    shift
    usage_case "$@"
    [ "$(cat game.err)" = "$line" ] ||
        fail "kablor $*: standard error is \"$(head -c 300 game.err)\", expected the one line \"$line\""
}

bad_value_case 'Kablor: bad value "two" for -p: the number of players must be 0, 1 or 2.' -p two
bad_value_case 'Kablor: bad value "purple" for -l: it names none of the colours listed below.' -l purple
bad_value_case 'Kablor: bad value "-3" for -m: the number of matches must be from 0 to 100.' -m -3
bad_value_case 'Kablor: bad value "99999" for --scissors: the number of scissors must be from 0 to 100.' --scissors 99999
bad_value_case 'Kablor: bad value "101" for --volume: the volume must be from 0 to 100.' --volume 101

# The computer cannot play with both bombs in one colour: one line says why, then the game
# stops as it always did once the computer looks for its goal.
PATH="$STUB:$PATH" timeout -k 2 15 "$KABLOR" -p 1 -l azure -r azure >game.out 2>game.err
status=$?
check_sanitizer
[ "$status" -ne 124 ] && [ "$status" -ne 137 ] || fail "kablor -p 1 -l azure -r azure was still running after 15 s"
[ "$status" -ne 0 ] || fail "kablor -p 1 -l azure -r azure exited with status 0"
head -n 1 game.err | grep -qxF 'Kablor: the two players need different colours when the computer plays; both are azure.' ||
    fail "kablor -p 1 -l azure -r azure: standard error begins \"$(head -n 1 game.err)\""
exit 0
