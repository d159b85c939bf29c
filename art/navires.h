// Warships seen from above, bow to the right. One drawing per class, at any size.
#pragma once

#include "toile.h"

namespace art {

struct Teinte {
    Coul trait;   // outline
    Coul coque;   // hull sides
    Coul pont;    // deck
    Coul detail;  // turrets, superstructure
    Coul clair;   // highlights, deck markings
};

Teinte teinteGrise();
Teinte teinteSilhouette();
Teinte teinteBleue();
Teinte teinteRouge();

// type: 1 carrier, 2 cruiser, 3 escort, 4 and 5 patrol boat. The ship of length L and beam W
// is centred in a transparent canvas of cw x ch.
Toile navire(int type, int cw, int ch, float L, float W, const Teinte& t);

// Beam of each class for a hull of n cells of 32 px.
float largeurNavire(int type);
int longueurNavire(int type);  // in cells: 5, 4, 3, 2, 2

// Hull outline as a polygon (bow to the right), used for foam and shadows too.
std::vector<Pt> coque(float x0, float cy, float L, float W, bool porteAvions);

}  // namespace art
