#!/usr/bin/env bash
# Checks one of the files the game ships for the desktop with that kind of file's own validator;
# any error or warning fails (AppStream's pedantic notes do not).
#
#   validate.sh entry BUILD_DIR      the menu entry as "cmake --install" writes it
#   validate.sh metainfo FILE        AppStream metadata
#   validate.sh manpage FILE         the manual page
set -uo pipefail

fail() {
    echo "validate $kind: FAIL: $*" >&2
    exit 1
}

[ $# -eq 2 ] || { echo "usage: $0 entry|metainfo|manpage BUILD_DIR|FILE" >&2; exit 2; }
kind=$1
target=$2

need() {
    command -v "$1" >/dev/null || fail "$1 is missing (tools/install-deps.sh test installs it)"
}

# run TOOL ARGS...: runs the validator; sets OUTPUT and STATUS.
run() {
    OUTPUT=$("$@" 2>&1)
    STATUS=$?
    printf '%s\n' "$OUTPUT"
}

case "$kind" in
entry)
    need desktop-file-validate
    work=$(mktemp -d "${TMPDIR:-/tmp}/kablor-validate.XXXXXX")
    trap 'rm -rf "$work"' EXIT
    prefix="$work/prefix"
    cmake --install "$target" --prefix "$prefix" >"$work/install.log" 2>&1 ||
        fail "cmake --install failed: $(tail -n 5 "$work/install.log")"
    shopt -s nullglob
    entries=("$prefix"/share/applications/*.desktop)
    [ ${#entries[@]} -eq 1 ] || fail "expected one menu entry under share/applications, found ${#entries[@]}"
    entry=${entries[0]}
    run desktop-file-validate "$entry"
    [ "$STATUS" -eq 0 ] && [ -z "$OUTPUT" ] || fail "desktop-file-validate reported the above"
    # The entry starts the installed game with the installed floor texture, and its icons, of
    # the sizes their folders say and with a transparent background, are installed under the
    # same name as the entry.
    id=$(basename "$entry" .desktop)
    grep -qx "Exec=$prefix/bin/kablor -t $prefix/share/kablor/floor.raw" "$entry" ||
        fail "the Exec line does not start $prefix/bin/kablor with the installed floor texture: $(grep '^Exec=' "$entry")"
    # Its two desktop actions start a game against the computer and one the computer plays alone.
    for players in 1 0; do
        grep -qx "Exec=$prefix/bin/kablor -t $prefix/share/kablor/floor.raw -p $players" "$entry" ||
            fail "no desktop action starts the game with -p $players: $(grep '^Exec=' "$entry" | tr '\n' ' ')"
    done
    [ -x "$prefix/bin/kablor" ] && [ -f "$prefix/share/kablor/floor.raw" ] ||
        fail "the game or its floor texture was not installed"
    grep -qx "Icon=$id" "$entry" || fail "the entry's icon is not named $id"
    need identify
    for size in 48 64 128 256; do
        icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
        [ -f "$icon" ] || fail "no ${size}x${size} icon installed for $id"
        # Size, whether it has an alpha channel, and its corner pixel's opacity.
        shape=$(identify -format '%wx%h %A %[fx:p{0,0}.a]' "$icon") || fail "cannot read $icon"
        [ "$shape" = "${size}x${size} Blend 0" ] || [ "$shape" = "${size}x${size} True 0" ] ||
            fail "$icon is not a ${size}x${size} picture with a transparent background: $shape"
    done
    ;;
metainfo)
    need appstreamcli
    run appstreamcli validate --no-net "$target"
    [ "$STATUS" -eq 0 ] || fail "appstreamcli validate reported the above"
    if grep -qE '^[EW]: ' <<<"$OUTPUT"; then fail "appstreamcli validate reported the above"; fi
    ;;
manpage)
    need mandoc
    run mandoc -T lint "$target"
    [ "$STATUS" -eq 0 ] && [ -z "$OUTPUT" ] || fail "mandoc -T lint reported the above"
    ;;
*)
    echo "usage: $0 entry|metainfo|manpage BUILD_DIR|FILE" >&2
    exit 2
    ;;
esac
echo "validate $kind: ok"
