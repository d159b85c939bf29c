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
# English beside French: the catalogue where gettext looks, the pictures holding text, the help page, the desktop
# entry and the AppStream file; the pseudo-language of the tests stays in the build tree.
verifie "catalogue anglais" test -s "$p/share/locale/en/LC_MESSAGES/quelvorn.mo"
verifie "images anglaises aux deux échelles" test -f "$libdir/VornData/en/menu" -a -f "$libdir/VornData/en/x2/menu"
verifie "pas de pseudo-langue installée" test ! -e "$libdir/VornData/qps" -a ! -e "$p/share/locale/qps"
verifie "aide anglaise" test -f "$libdir/aidequelvorn/en/aide.htm"
verifie "entrée de bureau en anglais" grep -q '^GenericName\[en\]=Naval battle$' "$p/share/applications/fr.zefscore.QuelVorn.desktop"
verifie "fiche AppStream en anglais" grep -q '<summary xml:lang="en">' "$p/share/metainfo/fr.zefscore.QuelVorn.metainfo.xml"
# Started from the launcher (through a link, as a menu entry would), the game finds its data:
# it passes the data check and creates its settings file, then runs until stopped.
ln -s "$p/bin/quelvorn" "$tmp/raccourci"
(cd / && XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    timeout 4 "$tmp/raccourci" 2>"$tmp/erreurs"); statut=$?
verifie "le lanceur démarre le jeu (toujours en marche après 4 s)" test "$statut" = 124
verifie "le jeu installé a créé son réglage" test -f "$tmp/config/zefscore/vorn2002/vorn2002.ini"
# The installed game finds its English catalogue whatever locales the machine has: its line on a scale that does
# not fit is English.
(cd / && LANGUAGE=en LANG=C XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp SDL_VIDEODRIVER=offscreen \
    SDL_AUDIODRIVER=dummy QUELVORN_ECHELLE=9 timeout 4 "$tmp/raccourci" 2>"$tmp/erreurs-en")
verifie "le jeu installé parle anglais avec LANGUAGE=en" grep -q 'does not fit on the screen' "$tmp/erreurs-en"
exit $echec
