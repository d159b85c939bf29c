#!/usr/bin/env bash
# A missing or unreadable data file ends the program at once with a message naming it, status 1.
# Usage: donnees_manquantes.sh <build folder>
set -uo pipefail
build=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp
echec=0
for cas in "absent:data0205" "absent:data0007" "absent:police" "illisible:data0201" "illisible:menu"; do
    genre=${cas%%:*} nom=${cas#*:}
    rm -rf "$tmp/jeu"; mkdir -p "$tmp/jeu"
    cp "$build/quelvorn" "$tmp/jeu/"
    cp -r "$build/VornData" "$build/aidequelvorn" "$tmp/jeu/"
    if [ "$genre" = absent ]; then rm "$tmp/jeu/VornData/$nom"; else printf 'pas une image' > "$tmp/jeu/VornData/$nom"; fi
    debut=$(date +%s%N)
    timeout 20 "$tmp/jeu/quelvorn" > "$tmp/sortie" 2> "$tmp/erreurs" < /dev/null
    statut=$?
    duree=$(( ($(date +%s%N) - debut) / 1000000 ))
    if [ "$statut" = 1 ] && grep -q "$nom" "$tmp/erreurs"; then
        echo "ok   $genre $nom : statut 1, message en ${duree} ms"
    else
        echo "ÉCHEC $genre $nom : statut $statut, erreurs : $(cat "$tmp/erreurs")"
        echec=1
    fi
done
exit $echec
