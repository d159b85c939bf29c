#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and be tested, only those missing.
# With --jeu, only what building and playing the game needs (./run.sh).
set -euo pipefail
# The game itself needs SDL2, SDL2_ttf and Xlib's headers; libsdl2-image-dev serves art/ (the desktop's PNG
# icons); gettext's msgfmt compiles the catalogues and merges the desktop entry's and AppStream file's
# translations, its xgettext extracts the template (and the test that compares it with the catalogues). Network
# play loads libsodium (its hash and randomness) and the Avahi client (the local network's games) at first use:
# their headers to build, their libraries to play.
jeu=(cmake make g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-liberation2 xdg-utils
     libx11-dev gettext libsodium-dev libavahi-client-dev)
# libclang-rt-dev holds libFuzzer, which clang only recommends (and recommends are not installed). openbox is
# the window manager of the real-window tests that need one; pulseaudio the sound server of the sound test,
# which starts its own with a null sink; avahi-daemon and dbus-daemon those of the DNS-SD test, which starts
# its own in a network namespace of its own (iproute2 makes its interfaces).
tests=(clang libclang-rt-dev libgtest-dev googletest xvfb xdotool imagemagick x11-utils x11-xserver-utils
       openbox libxss-dev desktop-file-utils appstream pulseaudio avahi-daemon dbus-daemon iproute2)
paquets=("${jeu[@]}")
[ "${1:-}" = "--jeu" ] || paquets+=("${tests[@]}")
manquants=()
for p in "${paquets[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
[ ${#manquants[@]} -eq 0 ] && exit 0
echo "Installation des paquets manquants : ${manquants[*]}"
sudo_=""
[ "$(id -u)" -ne 0 ] && sudo_="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo_ apt-get update -qq
$sudo_ apt-get install -y -qq --no-install-recommends "${manquants[@]}"
