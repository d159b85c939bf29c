#!/usr/bin/env bash
# The catalogues: msgfmt's checks on each (format strings, header, plural forms), no entry of a catalogue left
# untranslated or fuzzy, and the template extracted from today's sources holding no text that a catalogue, or
# the template kept in po/, lacks. catalogues.sh <source folder> <build folder>
set -euo pipefail
source=$1
construction=$2
echec=0
for po in "$source"/po/*.po; do
    msgfmt --check -o /dev/null "$po"
    stats=$(LC_ALL=C msgfmt --statistics -o /dev/null "$po" 2>&1)
    case "$stats" in
        *untranslated* | *fuzzy*)
            echo "$po : $stats" >&2
            echec=1
            ;;
    esac
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake -DXGETTEXT="$(command -v xgettext)" -DSOURCE="$source" -DFICHIERS="$construction/po/sources" \
    -DSORTIE="$tmp/quelvorn.pot" -DVERSION=0 -P "$source/po/extrait.cmake"
for po in "$source"/po/*.po; do
    msgcmp "$po" "$tmp/quelvorn.pot" || { echo "$po : textes des sources sans traduction" >&2; echec=1; }
done
msgcmp --use-untranslated "$source/po/quelvorn.pot" "$tmp/quelvorn.pot" ||
    { echo "po/quelvorn.pot ne suit plus les sources : cmake --build <dossier> --target pot" >&2; echec=1; }
exit $echec
