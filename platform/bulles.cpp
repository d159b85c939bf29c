// Tooltips, drawn by the game itself: when the one of the control under the pointer is due, and how it is
// drawn over its window. Apart so that the pump, the routing and the composition each call one name.
#include "platform/forme.h"

#include <algorithm>
#include <limits>

#include "platform/horloge.h"
#include "platform/interne.h"

namespace plat {

namespace {
// How long the pointer rests on a control before its tooltip shows.
constexpr double delaiBulle = 0.5;
}  // namespace

void DefinitPoliceBulles(std::shared_ptr<Police> police) { interne::etat().policeBulles = std::move(police); }

namespace interne {

double echeanceBulle() {
    const Etat& e = etat();
    if (e.survol && !e.bulleVisible && !e.survol->tooltip.empty() && e.boutonsTenus == 0)
        return e.survolDepuis + delaiBulle;
    return std::numeric_limits<double>::infinity();
}

void montreBulleDue() {
    Etat& e = etat();
    if (e.formeSurvol && Timer() >= echeanceBulle()) {
        e.bulleVisible = true;
        e.formeSurvol->salit();
    }
}

void dessineBulle(const Forme& f, Image& im) {
    const interne::Etat& e = interne::etat();
    if (e.bulleVisible && e.formeSurvol == &f && e.survol && !e.survol->tooltip.empty() && e.policeBulles) {
        const int w = f.largeur(), h = f.hauteur();
        const Police& p = *e.policeBulles;
        // Within the window: a longer text is condensed to its width.
        const int tw = std::min(p.largeurTexte(e.survol->tooltip) + 8, w - 2), th = p.hauteurLigne() + 4;
        int bx = std::min(e.survolX + 4, w - tw - 1), by = e.survolY + 20;
        if (by + th > h) by = e.survolY - th - 4;
        bx = std::max(bx, 0);
        im.boite(bx, by, bx + tw - 1, by + th - 1, {0x1B, 0x23, 0x2C});
        im.boite(bx + 1, by + 1, bx + tw - 2, by + th - 2, {0xFF, 0xF4, 0xC8});
        im.texte(bx + 4, by + 2, e.survol->tooltip, p, {0x1B, 0x23, 0x2C}, tw - 8);
    }
}

}  // namespace interne
}  // namespace plat
