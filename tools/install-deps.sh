#!/usr/bin/env bash
# Installs with apt-get whatever this Debian machine lacks to build the game, to play it
# ("play") or to run its tests ("test"). Works as root, or through sudo where it is available.
set -euo pipefail

build=(g++ cmake make pkg-config freeglut3-dev libglu1-mesa-dev libgl1-mesa-dri libsdl2-dev libsdl2-mixer-dev libx11-dev libenet-dev)
play=(sox pulseaudio-utils)
test=(libgtest-dev libbenchmark-dev clang xvfb xauth xdotool x11-utils x11-apps imagemagick sox procps gdb)
# Keys pressed by their place (XTEST) and keyboard layouts switched (setxkbmap).
test+=(libxtst-dev x11-xkb-utils)
# The Debian package (dpkg-shlibdeps, and lintian, Debian's checker of packages) and the
# validators of the files for the desktop.
test+=(dpkg-dev lintian desktop-file-utils appstream mandoc)

wanted=("${build[@]}")
case "${1:-play}" in
  play) wanted+=("${play[@]}") ;;
  test) wanted+=("${test[@]}") ;;
  *) echo "usage: $0 play|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; fi
# Named before apt-get starts: updating its lists and installing can take minutes.
echo "Installing with apt-get: ${missing[*]}"
# apt-get's own lines (and debconf's) are kept back; where it fails, its errors are shown.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { $sudo apt-get update -qq &&
       DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
       >"$log" 2>&1; then
  echo "install-deps.sh: apt-get could not install ${missing[*]}:" >&2
  grep -E '^(E|Err):' "$log" >&2 || tail -n 20 "$log" >&2
  exit 1
fi
