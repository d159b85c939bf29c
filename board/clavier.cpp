// The game window's keys: each does what its mouse counterpart does, in the same state, through the same
// handler and at the pixels a click would have; and the keyboard cursor, a frame around the cell they act on.
#include <algorithm>
#include <optional>

#include "core/frmBase.h"
#include "platform/clavier.h"
#include "platform/langue.h"

namespace vorn {

namespace {

using plat::Touche;

// Where a click on cell (x, y) of either screen lands: its centre, in the screen's pixels. The ship cursor
// snaps by Int(px / 32) and the grids read Int((px - 8) / 32): the centre names the cell for both.
int PixelX(int32_t x) {
    return 8 + 32 * x + 16;
}
int PixelY(int32_t y) {
    return 3 + 32 * y + 16;
}

struct Pas {
    int32_t dx, dy;
};

struct Fleche {
    Touche touche;
    Pas pas;
    bool pave;  // a key of the keypad, which picks ships during the placement
};
// The arrows, and the keypad laid out as a compass (7, 9, 1 and 3 the diagonals).
constexpr Fleche fleches[] = {
    {Touche::Haut, {0, -1}, false},  {Touche::Bas, {0, 1}, false},   {Touche::Gauche, {-1, 0}, false},
    {Touche::Droite, {1, 0}, false}, {Touche::Pave8, {0, -1}, true}, {Touche::Pave2, {0, 1}, true},
    {Touche::Pave4, {-1, 0}, true},  {Touche::Pave6, {1, 0}, true},  {Touche::Pave7, {-1, -1}, true},
    {Touche::Pave9, {1, -1}, true},  {Touche::Pave1, {-1, 1}, true}, {Touche::Pave3, {1, 1}, true},
};

std::optional<Pas> Direction(const plat::AppuiTouche& t, bool pave) {
    for (const Fleche& f : fleches)
        if (f.touche == t.touche && (pave || !f.pave)) return f.pas;
    return std::nullopt;
}

// The keys of the buttons: the three views, the three weapon switches, the three options, the level and the
// random placement. Their tooltips name them; the letters are the language's (ToucheJeu).
struct Raccourci {
    Touche touche;
    ActionClavier action;
    void (FrmBase::*clic)(int);
    int index;
};
constexpr Raccourci raccourcis[] = {
    {Touche::F1, ActionClavier::aucune, &FrmBase::imgBTG_Click, 1},
    {Touche::F2, ActionClavier::aucune, &FrmBase::imgBTG_Click, 2},
    {Touche::F3, ActionClavier::aucune, &FrmBase::imgBTG_Click, 3},
    {Touche::Autre, ActionClavier::superTir, &FrmBase::imgInter_Click, 0},
    {Touche::Autre, ActionClavier::satellite, &FrmBase::imgInter_Click, 1},
    {Touche::Autre, ActionClavier::chercheur, &FrmBase::imgInter_Click, 2},
    {Touche::Autre, ActionClavier::premierPlan, &FrmBase::imgDivers_Click, 0},
    {Touche::Autre, ActionClavier::effetsSonores, &FrmBase::imgDivers_Click, 1},
    {Touche::Autre, ActionClavier::bulles, &FrmBase::imgDivers_Click, 2},
    {Touche::Autre, ActionClavier::niveau, &FrmBase::imgNiveau_Click, 0},
    {Touche::Autre, ActionClavier::hasard, &FrmBase::imgHasard_Click, 0},
};

Cellule Decale(Cellule c, Pas p) {
    return {std::clamp(c.x + p.dx, 0, 8), std::clamp(c.y + p.dy, 0, 8)};
}

// The frame straddles the cell's edges by three pixels, inside the screen even on the last row and column.
void MontreCurseur(plat::Controle& curseur, Cellule c) {
    curseur.Move(8 + 32 * c.x - 3, 3 + 32 * c.y - 3);
    curseur.setVisible(true);
}

}  // namespace

plat::Touche ToucheJeu(ActionClavier a) {
    // TRANSLATORS: the keys of the game window, all different: each a letter of its button's label where the
    // button has one (the weapons' and ALERTE's), and the letter its tooltip gives in brackets.
    switch (a) {
        case ActionClavier::superTir: return plat::Lettre(plat::TrC("touche : Super tir", "T")[0]);
        case ActionClavier::satellite: return plat::Lettre(plat::TrC("touche : Satellite espion", "S")[0]);
        case ActionClavier::chercheur: return plat::Lettre(plat::TrC("touche : Chercheur", "C")[0]);
        case ActionClavier::premierPlan: return plat::Lettre(plat::TrC("touche : premier plan", "P")[0]);
        case ActionClavier::effetsSonores: return plat::Lettre(plat::TrC("touche : effets sonores", "E")[0]);
        case ActionClavier::bulles: return plat::Lettre(plat::TrC("touche : bulles d'aide", "B")[0]);
        case ActionClavier::niveau: return plat::Lettre(plat::TrC("touche : niveau", "N")[0]);
        case ActionClavier::hasard: return plat::Lettre(plat::TrC("touche : disposition au hasard", "H")[0]);
        case ActionClavier::alerte: return plat::Lettre(plat::TrC("touche : ALERTE", "A")[0]);
        case ActionClavier::tourne: return plat::Lettre(plat::TrC("touche : tourner le navire tenu", "R")[0]);
        case ActionClavier::aucune: break;
    }
    return Touche::Autre;
}

void FrmBase::CacheCurseursClavier() {
    imgCurseurG.setVisible(false);
    imgCurseurD.setVisible(false);
}

void FrmBase::Form_KeyDown(const plat::AppuiTouche& t) {
    // A key while a status text is typed: the rest of the text at once, then the key, as pressed just after
    // it. Held down it asks once; the clicks keep the text's pace.
    if (texteEnFrappe) {
        if (!t.repetition && (t.seule() || t.quitter())) {
            textePresse = true;
            plat::RemetTouche(*this, t);
        }
        return;
    }
    // Escape and Ctrl+Q are the quit controls: the menu after a battle is over, the question during a game.
    // Held down they act once: their repeats would answer the question just asked.
    if (t.echap() || t.quitter()) {
        if (!t.repetition) imgQuitte_Click(0);
        return;
    }
    if (!t.seule()) return;
    // The buttons answer in every state, as their clicks do: each handler decides.
    if (!t.repetition)
        for (const Raccourci& r : raccourcis)
            if ((r.action == ActionClavier::aucune ? r.touche : ToucheJeu(r.action)) == t.touche) {
                (this->*r.clic)(r.index);
                return;
            }
    if (etat == Etat::Placement)
        clavierPlacement(t);
    else if (etat == Etat::Carte)
        clavierCarte(t);
    else
        clavierBataille(t);
}

void FrmBase::clavierPlacement(const plat::AppuiTouche& t) {
    if (!t.repetition) {
        if (const int k = t.chiffre(); k >= 1 && k <= 5) {
            // A click on the ship's band of the panel; the bottom row holds both patrol boats, left and
            // right.
            pctEcranD_MouseDown(plat::BoutonGauche, k == 5 ? 231 : 77, 3 + 72 * (std::min(k, 4) - 1) + 36);
            return;
        }
        if (t.touche == ToucheJeu(ActionClavier::alerte)) {
            // Unlit, the button would only click.
            if (FlottePosee()) imgBTG_Click(0);
            return;
        }
    }
    const bool tenu = navireChoisi != -1;
    // The held ship's first cell, where the cursor stands.
    const Cellule navire{(imgBat.left() + 16) / 32, (imgBat.top() + 16) / 32};
    // The arrows alone: the keypad's digits pick ships here.
    if (const auto pas = Direction(t, false)) {
        if (tenu) {
            // As the pointer over the next cell, clamped like it.
            const Cellule c = Decale(navire, *pas);
            pctEcranG_MouseMove(0, PixelX(c.x), PixelY(c.y));
        } else {
            // The first press shows the frame where it stands.
            if (imgCurseurG.visible()) caseClavier = Decale(caseClavier, *pas);
            MontreCurseur(imgCurseurG, caseClavier);
        }
        return;
    }
    if (t.repetition) return;
    if (tenu && (t.touche == ToucheJeu(ActionClavier::tourne) || t.touche == Touche::Espace)) {
        pctEcranG_MouseDown(plat::BoutonDroit, PixelX(navire.x), PixelY(navire.y));
    } else if (t.entree() && tenu) {
        // Shown before the drop, which may wait on the status text; taken away again if the drop is refused.
        caseClavier = navire;
        MontreCurseur(imgCurseurG, caseClavier);
        pctEcranG_MouseDown(plat::BoutonGauche, PixelX(navire.x), PixelY(navire.y));
        if (navireChoisi != -1) imgCurseurG.setVisible(false);
    } else if (t.entree()) {
        if (imgCurseurG.visible())
            pctEcranG_MouseDown(plat::BoutonGauche, PixelX(caseClavier.x), PixelY(caseClavier.y));
        else
            MontreCurseur(imgCurseurG, caseClavier);
    }
}

void FrmBase::clavierBataille(const plat::AppuiTouche& t) {
    // The enemy's grid is on show through the battle's turns and while a shot is drawn; not under the report
    // or the map, and not once the battle is over.
    const bool grille = etat == Etat::TirEnnemi || etat == Etat::TourJoueur || etat == Etat::MTirEnnemi ||
                        etat == Etat::MTourJoueur ||
                        ((etat == Etat::TourSuspendu || etat == Etat::MTourSuspendu) && tirEnCours);
    if (!grille) return;
    const auto pas = Direction(t, true);
    const bool feu = !t.repetition && (t.entree() || t.touche == Touche::Espace);
    if (!pas && !feu) return;
    // The first key shows the target where it stands; one cannot fire at a cell one does not see.
    if (!imgCurseurD.visible()) {
        MontreCurseur(imgCurseurD, cibleClavier);
        return;
    }
    if (pas) {
        cibleClavier = Decale(cibleClavier, *pas);
        MontreCurseur(imgCurseurD, cibleClavier);
    } else if (etat == Etat::TourJoueur || etat == Etat::MTourJoueur) {
        pctEcranD_MouseDown(plat::BoutonGauche, PixelX(cibleClavier.x), PixelY(cibleClavier.y));
    }
}

void FrmBase::clavierCarte(const plat::AppuiTouche& t) {
    // One square a press: a key held down must not carry the fleet on into a squadron.
    if (t.repetition) return;
    const auto pas = Direction(t, true);
    if (!pas) return;
    const int32_t x = flotteX + pas->dx, y = flotteY + pas->dy;
    // Off the map there is no square a click could name.
    if (x < 0 || x > 8 || y < 0 || y > 8) return;
    pctEcranD_MouseDown(plat::BoutonGauche, PixelX(x), PixelY(y));
}

}  // namespace vorn
