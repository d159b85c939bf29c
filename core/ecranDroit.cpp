// Clicks on the right screen: a ship picked from the panel, a shot, or a move on the map.
#include "core/frmBase.h"

namespace vorn {

namespace {
// Column or row under a pixel of the screen; a click on the frame takes the nearest edge square.
int32_t caseSous(int pixel, int origine) {
    int32_t c = pixel - origine < 0 ? -1 : (pixel - origine) / 32;
    if (c < 0) c = 0;
    if (c > 8) c = 8;
    return c;
}
}  // namespace

// A shot, clicked or keyed, leaves the keyboard's target on its cell.
void FrmBase::pctEcranD_MouseDown(int, int x, int y) {
    switch (etat) {
        case Etat::Placement:
            placementPanneau(x, y);
            break;
        case Etat::TourJoueur:
            etat = Etat::TourSuspendu;
            cibleClavier = {caseSous(x, 8), caseSous(y, 3)};
            TirJoueurCombat(cibleClavier.x, cibleClavier.y);
            break;
        case Etat::Carte:
            mouvementCarte(x, y);
            break;
        case Etat::MTourJoueur:
            etat = Etat::MTourSuspendu;
            cibleClavier = {caseSous(x, 8), caseSous(y, 3)};
            TirJoueurMission(cibleClavier.x, cibleClavier.y);
            break;
        default:
            break;
    }
}

}  // namespace vorn
