#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and be tested, only those missing.
set -euo pipefail
# libclang-rt-dev holds libFuzzer, which clang only recommends (and recommends are not installed).
paquets=(cmake g++ clang libclang-rt-dev pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
         libsdl2-ttf-dev fonts-liberation2 xdg-utils libgtest-dev googletest
         xvfb xdotool imagemagick x11-utils x11-xserver-utils desktop-file-utils appstream)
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
