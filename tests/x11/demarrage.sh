#!/usr/bin/env bash
# The real program under a real X server: window outlines, animations, menu highlight, leaving.
# Usage: demarrage.sh <build folder>
set -euo pipefail
prog=$(realpath "$1")/quelvorn
tmp=$(mktemp -d)
for d in $(seq 180 240); do [ -e /tmp/.X11-unix/X$d ] || [ -e /tmp/.X$d-lock ] || break; done
Xvfb :$d -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 & xpid=$!
ppid=""
fin() { [ -n "$ppid" ] && kill "$ppid" 2>/dev/null; kill $xpid 2>/dev/null; wait 2>/dev/null; rm -rf "$tmp"; }
trap fin EXIT
export DISPLAY=:$d XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/donnees XDG_RUNTIME_DIR=$tmp SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xsetroot -solid '#ff00ff'
echec=0
pixel() { convert "$tmp/ecran.png" -format "%[pixel:p{$1,$2}]" info:; }
capture() { import -window root "$tmp/ecran.png"; }
zone() { convert "$tmp/ecran.png" -crop "$3x$4+$1+$2" +repage "$tmp/$5.png"; }
differe() { [ "$(compare -metric AE "$tmp/$1.png" "$tmp/$2.png" null: 2>&1 || true)" != "0" ]; }
verifie() {  # description, condition...
    local d=$1; shift
    if "$@"; then echo "ok   $d"; else echo "ÉCHEC $d"; echec=1; fi
}
fond() { [ "$(pixel "$1" "$2")" = "srgb(255,0,255)" ]; }
fenetre() { ! fond "$1" "$2"; }
# Deadlines as on an idle machine, stretched by the load average per core (at least 1, at most 8).
facteur=$(awk -v n="$(nproc)" '{ f = $1 / n; print (f < 1 ? 1 : (f > 8 ? 8 : f)) }' /proc/loadavg)
ms() { echo $(($(date +%s%N) / 1000000)); }
# Captures until the command holds (a state that stays on the screen), up to the delay in seconds; the last
# capture is left for the checks that follow.
attends() {
    local limite=$(($(ms) + $(awk -v s="$1" -v f="$facteur" 'BEGIN { printf "%d", s * f * 1000 }')))
    shift
    while :; do
        capture
        "$@" && return 0
        [ "$(ms)" -ge "$limite" ] && return 1
        sleep 0.1
    done
}

"$prog" & ppid=$!
# Intro centred on 1280 x 1024: its corner (0, 0) at (320, 272). It stays three seconds.
intro() { fenetre 320 $((272 + 479)) && fenetre $((320 + 639)) 272; }
attends 3 intro || echo "(intro pas vue)"
verifie "intro : le coin bas droit laisse voir le fond" fond $((320 + 639)) $((272 + 479))
verifie "intro : (0, 479) est dans la fenêtre" fenetre 320 $((272 + 479))
verifie "intro : (639, 0) est dans la fenêtre" fenetre $((320 + 639)) 272
verifie "intro : (639, 394) est dans la fenêtre" fenetre $((320 + 639)) $((272 + 394))

# Game window centred: (240, 212); the menu over it, centred on it: (480, 282).
gx=240 gy=212
mx=480 my=282
# The board and its menu: the board's square top corners and the menu's bottom left corner, which the intro
# does not cover.
plateau() { fenetre $gx $gy && fenetre $((gx + 799)) $gy && fenetre $mx $((my + 459)); }
attends 10 plateau || echo "(plateau pas vu)"
verifie "jeu : coin bas gauche arrondi" fond $gx $((gy + 599))
verifie "jeu : coin bas droit arrondi" fond $((gx + 799)) $((gy + 599))
verifie "jeu : rayon 32 (bord bas à x = 32)" fenetre $((gx + 32)) $((gy + 599))
verifie "jeu : coin haut gauche carré" fenetre $gx $gy
verifie "jeu : coin haut droit carré" fenetre $((gx + 799)) $gy
verifie "jeu : bord gauche à y = 199" fenetre $gx $((gy + 199))
verifie "jeu : encoche à gauche sous y = 200" fond $gx $((gy + 200))
verifie "jeu : encoche à droite sous y = 200" fond $((gx + 799)) $((gy + 200))
verifie "jeu : bord droit à y = 199" fenetre $((gx + 799)) $((gy + 199))
# The clock shows the time of day (hh:mm), digits taken from the sprite sheet.
horloge() {  # hhmm
    local i=0 xs=(0 16 48 64) c
    for c in ${1:0:1} ${1:1:1} ${1:2:1} ${1:3:1}; do
        convert "$(dirname "$prog")/VornData/data0200" -crop "16x16+$((16 * c))+102" +repage "$tmp/chiffre.png"
        zone $((gx + 710 + xs[i])) $((gy + 170)) 16 16 lu
        differe chiffre lu && return 1
        i=$((i + 1))
    done
    return 0
}
maintenant=$(date +%H%M) avant=$(date -d '-1 min' +%H%M)
verifie "l'horloge montre l'heure" eval 'horloge $maintenant || horloge $avant'
# The animation's next frame comes a second after the last: waited for from a fresh capture.
capture
zone $((gx + 5)) $((gy + 164)) 66 32 anim1a
anime() { zone $((gx + 5)) $((gy + 164)) 66 32 anim1b && differe anim1a anim1b; }
verifie "l'animation avance d'une image par seconde" attends 2 anime

zone $((mx + 40)) $((my + 60)) 240 72 bande0a
xdotool mousemove $((mx + 160)) $((my + 60 + 30))
allumee() { zone $((mx + 40)) $((my + 60)) 240 72 bande0b && differe bande0a bande0b; }
verifie "menu : la bande sous le pointeur s'allume" attends 2 allumee

xdotool mousemove $((mx + 160)) $((my + 60 + 4 * 72 + 36)) click 1
statut=0
limite=$(($(ms) + $(awk -v f="$facteur" 'BEGIN { printf "%d", 5000 * f }')))
while kill -0 $ppid 2>/dev/null && [ "$(ms)" -lt "$limite" ]; do sleep 0.1; done
wait $ppid || statut=$?
ppid=""
verifie "QUITTER termine le programme avec le statut 0" [ "$statut" = 0 ]
exit $echec
