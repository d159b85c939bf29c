#!/usr/bin/env bash
# Without a display the game says so and ends with status 1, rather than running unseen.
# Usage: sans_ecran.sh <build folder>
set -uo pipefail
prog=$(realpath "$1")/quelvorn
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
statut=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp" \
    SDL_AUDIODRIVER=dummy timeout 10 "$prog" > /dev/null 2> "$tmp/erreurs" < /dev/null || statut=$?
if [ "$statut" = 1 ] && grep -q "aucun écran" "$tmp/erreurs"; then
    echo "ok   sans écran : statut 1 et « $(head -n 1 "$tmp/erreurs") »"
    exit 0
fi
echo "ÉCHEC sans écran : statut $statut (124 : encore là après 10 s), erreurs : $(cat "$tmp/erreurs")"
exit 1
