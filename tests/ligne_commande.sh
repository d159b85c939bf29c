#!/usr/bin/env bash
# The command line: --help lists the network options; an unknown option or a malformed address is refused with
# a message and status 2 before anything opens (no display is given: nothing could).
# Usage: ligne_commande.sh <build folder>
set -uo pipefail
prog=$(realpath "$1")/quelvorn
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echec=0
lance() {
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/donnees" \
        XDG_RUNTIME_DIR="$tmp" SDL_AUDIODRIVER=dummy timeout 10 "$prog" "$@" > "$tmp/sortie" 2> "$tmp/erreurs" < /dev/null
}
lance --help
statut=$?
if [ $statut = 0 ] && grep -q -- "--attendre \[PORT\]" "$tmp/sortie" && grep -q -- "--rejoindre ADRESSE\[:PORT\]" "$tmp/sortie"; then
    echo "ok   --help : statut 0, les deux options"
else
    echo "ÉCHEC --help : statut $statut, $(cat "$tmp/sortie" "$tmp/erreurs")"
    echec=1
fi
for cas in "--vite" "--rejoindre" "--rejoindre 300.1.2.3" "--rejoindre [::1" "--rejoindre 127.0.0.1:99999" \
           "--attendre 0" "--attendre 70000" "--attendre --rejoindre 127.0.0.1" "partie"; do
    # shellcheck disable=SC2086
    lance $cas
    statut=$?
    # Refused before any window: the display is missing, yet it is not what is said.
    if [ $statut = 2 ] && [ -s "$tmp/erreurs" ] && ! grep -q "écran" "$tmp/erreurs" && [ ! -e "$tmp/quelvorn.lock" ]; then
        echo "ok   « $cas » refusé : $(head -n 1 "$tmp/erreurs")"
    else
        echo "ÉCHEC « $cas » : statut $statut, $(cat "$tmp/erreurs")"
        echec=1
    fi
done
exit $echec
