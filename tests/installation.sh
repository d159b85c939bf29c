#!/usr/bin/env bash
# Installs into a temporary prefix and checks the layout, the desktop files and that the launcher starts.
# Usage: installation.sh <build folder>
set -uo pipefail
build=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
echec=0
verifie() {
    local d=$1; shift
    if "$@" >"$tmp/sortie" 2>&1; then echo "ok   $d"; else echo "ÉCHEC $d"; cat "$tmp/sortie"; echec=1; fi
}
cmake --install "$build" --prefix "$tmp/usr" >/dev/null || { echo "ÉCHEC cmake --install"; exit 1; }
p=$tmp/usr
libdir=$(dirname "$(find "$p" -path '*/quelvorn/quelvorn' -type f | head -n 1)")
verifie "le programme, ses données et son aide sont ensemble" test -x "$libdir/quelvorn" -a -f "$libdir/VornData/data0200" -a -f "$libdir/aidequelvorn/aide.htm"
verifie "le lanceur est dans bin" test -x "$p/bin/quelvorn"
verifie "desktop-file-validate" desktop-file-validate "$p/share/applications/fr.zefscore.QuelVorn.desktop"
verifie "appstreamcli validate --no-net" appstreamcli validate --no-net "$p/share/metainfo/fr.zefscore.QuelVorn.metainfo.xml"
for t in 48 128 256; do
    verifie "icône ${t}x$t" bash -c "identify -format '%wx%h' '$p/share/icons/hicolor/${t}x$t/apps/fr.zefscore.QuelVorn.png' | grep -qx '${t}x$t'"
done
verifie "icône vectorielle" test -s "$p/share/icons/hicolor/scalable/apps/fr.zefscore.QuelVorn.svg"
# Started from the launcher (through a link, as a menu entry would), the game finds its data:
# it passes the data check and creates its settings file, then runs until stopped.
ln -s "$p/bin/quelvorn" "$tmp/raccourci"
(cd / && XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    timeout 4 "$tmp/raccourci" 2>"$tmp/erreurs"); statut=$?
verifie "le lanceur démarre le jeu (toujours en marche après 4 s)" test "$statut" = 124
verifie "le jeu installé a créé son réglage" test -f "$tmp/config/zefscore/vorn2002/vorn2002.ini"
exit $echec
