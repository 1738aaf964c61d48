#!/usr/bin/env bash
# The Debian package: "cpack -G DEB" in the build folder makes it; lintian, Debian's own checker,
# reports neither an error nor a warning on it; "dpkg -i" installs the game to /usr/games, its
# data to /usr/share, with its dependencies worked out from the libraries it links; "kablor
# --help" works from a player's PATH; the menu entry's command opens both windows from the
# installed game, with the installed floor texture and sound cues; "dpkg -r" then takes away
# every file it installed.
#
# It installs into this machine, so it needs root (CI runs as root) and is skipped otherwise
# (status 77, which ctest reports as skipped). It is also skipped when a kablor package is
# installed already: the test would replace it and then remove it.
E2E_NAME=package
skip() {
    echo "e2e $E2E_NAME: SKIPPED: $*" >&2
    exit 77
}
[ "$(id -u)" -eq 0 ] || skip "installing a package with dpkg needs root (run the tests as root, as CI does)"
for tool in dpkg dpkg-deb dpkg-query cpack lintian; do
    command -v "$tool" >/dev/null || skip "$tool is missing (tools/install-deps.sh test installs dpkg-dev and lintian)"
done
case "$(dpkg-query -W -f='${db:Status-Status}' kablor 2>/dev/null)" in
'' | not-installed | config-files) ;;
*) skip "a kablor package is installed on this machine already; the test would remove it" ;;
esac

source "$(dirname "$0")/lib/common.sh" "$@"

# One package test at a time on this machine, whoever runs it: they share dpkg and /usr.
exec 8>"${TMPDIR:-/tmp}/kablor-e2e-package.lock"
timeout 600 flock 8 || fail "another package test held its lock for 10 minutes"

# Whatever happens, the package does not outlive the test.
INSTALLED=0
package_cleanup() {
    local status=$?
    if [ "$INSTALLED" -eq 1 ]; then
        dpkg -r kablor >"$WORK/cleanup-dpkg.log" 2>&1 ||
            echo "e2e $E2E_NAME: dpkg -r kablor failed at exit: $(tail -n 3 "$WORK/cleanup-dpkg.log")" >&2
    fi
    (exit "$status")
    e2e_cleanup
}
trap package_cleanup EXIT

# ---- Make the package.
build_dir=$(dirname "$KABLOR")
(cd "$build_dir" && timeout 300 cpack -G DEB -B "$WORK/cpack") >cpack.log 2>&1 ||
    fail "cpack -G DEB failed: $(tail -n 5 cpack.log)"
debs=("$WORK"/cpack/kablor_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single kablor_*.deb: ${debs[*]}"
deb=${debs[0]}

field() {
    dpkg-deb -f "$deb" "$1"
}
depends=$(field Depends)
for library in libc6 libglut libgl1; do
    case "$depends" in
    *"$library"*) ;;
    *) fail "the package's dependencies do not name $library: $depends" ;;
    esac
done
case "$(field Recommends)" in
*sox*) ;;
*) fail "the package does not recommend a sound player: $(field Recommends)" ;;
esac
dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|' >contents.txt
grep -qv -e '^/usr/' -e '^/$' contents.txt &&
    fail "the package installs outside /usr: $(grep -v -e '^/usr/' -e '^/$' contents.txt | head -n 3 | tr '\n' ' ')"
grep -qx /usr/games/kablor contents.txt || fail "the package has no /usr/games/kablor"
grep -q '^/usr/bin/' contents.txt && fail "the package installs into /usr/bin: $(grep '^/usr/bin/' contents.txt | head -n 3 | tr '\n' ' ')"
for file in /usr/share/doc/kablor/copyright /usr/share/doc/kablor/changelog.gz \
    /usr/share/man/man6/kablor.6.gz; do
    grep -qx "$file" contents.txt || fail "the package has no $file"
done
# Its plain files (folders of its own are checked after removal too).
grep -v '/$' contents.txt >files.txt

# Debian's checker: no error and no warning (its notes, "I:" and below, are not asked for). As root
# it says first that it would rather not run as root: that line is no finding.
timeout 600 lintian --fail-on error,warning "$deb" >lintian.log 2>&1
status=$?
findings=$(grep -E '^[EW]: ' lintian.log)
[ $status -eq 0 ] && [ -z "$findings" ] ||
    fail "lintian (status $status) reports on the package: $(grep -v 'root privileges' lintian.log | head -n 10)"

# ---- Install it.
timeout 300 dpkg -i "$deb" >dpkg-install.log 2>&1 || {
    INSTALLED=1
    fail "dpkg -i failed: $(tail -n 5 dpkg-install.log)"
}
INSTALLED=1
[ "$(dpkg-query -W -f='${db:Status-Status}' kablor)" = installed ] ||
    fail "dpkg does not list kablor as installed after dpkg -i"
while read -r file; do
    [ -e "$file" ] || fail "$file is in the package but was not installed"
done <files.txt

# The game from a player's PATH (Debian gives users /usr/games; root's PATH, this test's, lacks
# it), started from a folder with nothing of the game's in it.
mkdir elsewhere
cd elsewhere || fail "cannot enter $WORK/elsewhere"
PATH=$PATH:/usr/games
[ "$(command -v kablor)" = /usr/games/kablor ] || fail "kablor on PATH is $(command -v kablor), not /usr/games/kablor"
help=$(timeout 20 kablor --help 2>"$WORK/help.err")
status=$?
[ $status -eq 0 ] || fail "kablor --help from PATH exited with status $status: $(head -n 3 "$WORK/help.err")"
case "$help" in
"Usage:  kablor "*) ;;
*) fail "kablor --help from PATH printed no usage text: $(head -n 2 <<<"$help")" ;;
esac
if command -v man >/dev/null; then
    page=$(man -w kablor 2>/dev/null)
    case "$page" in
    /usr/share/man/man6/kablor.6*) ;;
    *) fail "man -w kablor finds \"$page\", not the installed manual page" ;;
    esac
fi

# Started as the menu entry starts it.
entry=/usr/share/applications/io.github.kablor.Kablor.desktop
# Every command of the entry (the main one comes first) starts the installed game.
while read -r line; do
    case "$line" in
    "/usr/games/kablor" | "/usr/games/kablor "*) ;;
    *) fail "a command of the menu entry does not start /usr/games/kablor: $line" ;;
    esac
done < <(sed -n 's/^Exec=//p' "$entry")
exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -n 1)
read -r -a command <<<"$exec_line"
[ "${command[*]:1}" = "-t /usr/share/kablor/floor.raw" ] ||
    fail "the menu entry does not pass the installed floor texture: $exec_line"
KABLOR=${command[0]}
start_game "${command[@]:1}"
find_windows

# Both windows show the sandy flagstones of the installed texture.
for side in left right; do
    [ "$side" = left ] && window=$LEFT_WIN || window=$RIGHT_WIN
    capture "$window" "$WORK/$side.png"
    sandy_fraction "$WORK/$side.png"
    at_least "$FRACTION" 0.03 || fail "the $side window shows no textured floor (sandy pixels: $FRACTION)"
done

# The quit jingle comes from the installed data folder.
quit_game
jingle=$(tail -n 1 "$CUES")
[ "$(readlink -f "$jingle")" = /usr/share/kablor/ltt.aiff ] ||
    fail "the installed game played \"$jingle\" at quit, not /usr/share/kablor/ltt.aiff"
cd "$WORK" || fail "cannot enter $WORK"

# ---- Remove it: nothing of it is left.
timeout 300 dpkg -r kablor >dpkg-remove.log 2>&1 || fail "dpkg -r kablor failed: $(tail -n 5 dpkg-remove.log)"
INSTALLED=0
case "$(dpkg-query -W -f='${db:Status-Status}' kablor 2>/dev/null)" in
'' | not-installed) ;;
*) fail "dpkg still lists kablor after dpkg -r: $(dpkg-query -W -f='${db:Status-Status}' kablor)" ;;
esac
while read -r file; do
    [ -e "$file" ] || [ -L "$file" ] && fail "$file is still there after dpkg -r"
done <files.txt
[ -e /usr/share/kablor ] && fail "/usr/share/kablor is still there after dpkg -r"
hash -r
command -v kablor >/dev/null && fail "kablor is still on PATH after dpkg -r: $(command -v kablor)"
exit 0
