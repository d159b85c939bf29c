#!/usr/bin/env bash
# A missing or unreadable data file ends the program at once with a message naming it, status 1.
# Usage: donnees_manquantes.sh <build folder>
set -uo pipefail
build=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp
# Little-endian 32 bits, and a 32-bit BMP header announcing $1 x $2 with $3 bytes of pixels after it.
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
bmp() {
    printf "BM$(le32 $((54 + $3)))$(le32 0)$(le32 54)$(le32 40)$(le32 "$1")$(le32 "$2")\\x01\\x00\\x20\\x00"
    head -c 24 /dev/zero
    head -c "$3" /dev/zero
}
echec=0
for cas in "absent:data0205" "absent:data0007" "absent:police" "absent:niveaux" "illisible:data0201" \
    "illisible:menu" "minuscule:menu" "minuscule:niveaux" "geante:data0201"; do
    genre=${cas%%:*} nom=${cas#*:}
    rm -rf "$tmp/jeu"; mkdir -p "$tmp/jeu"
    # The program itself (it finds its data beside its own file), the data through links: only the file spoiled
    # below is the test's own, never written through a link.
    cp -l "$build/quelvorn" "$tmp/jeu/" 2>/dev/null || cp "$build/quelvorn" "$tmp/jeu/"
    cp -rs "$build/VornData" "$build/aidequelvorn" "$tmp/jeu/"
    rm "$tmp/jeu/VornData/$nom"
    case $genre in
        absent) ;;
        illisible) printf 'pas une image' > "$tmp/jeu/VornData/$nom" ;;
        # A picture SDL reads, of the wrong size; a header announcing 30 000 x 30 000 on a short file.
        minuscule) bmp 1 1 4 > "$tmp/jeu/VornData/$nom" ;;
        geante) bmp 30000 30000 4096 > "$tmp/jeu/VornData/$nom" ;;
    esac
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
