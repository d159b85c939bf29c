// The level selector of the option bar and the random-placement button beside the placement panel.
#include <string>
#include <utility>

#include "board/zones.h"
#include "core/frmBase.h"
#include "shell/modVorn.h"
#include "shell/preferences.h"

namespace vorn {

namespace {

namespace N = zones::niveaux;

const char* NomNiveau(Niveau n) {
    switch (n) {
        case Niveau::facile: return "Facile";
        case Niveau::difficile: return "Difficile";
        default: return "Normal";
    }
}

// The status line's own capitals.
const char* TexteNiveau(Niveau n) {
    switch (n) {
        case Niveau::facile: return "NIVEAU FACILE AU PROCHAIN COMBAT";
        case Niveau::difficile: return "NIVEAU DIFFICILE AU PROCHAIN COMBAT";
        default: return "NIVEAU NORMAL AU PROCHAIN COMBAT";
    }
}

}  // namespace

void FrmBase::FaceHasard(bool enfonce) {
    if (picNiveaux.vide()) return;
    const zones::Zone z = N::hasard(enfonce);
    plat::Image im(z.w, z.h);
    plat::Blt(picNiveaux, z.x, z.y, z.w, z.h, im, 0, 0);
    imgHasard.setPicture(std::move(im));
}

std::string FrmBase::BulleNiveau() const {
    return std::string("Niveau de l'adversaire : ") + NomNiveau(niveau) + " (N)";
}

void FrmBase::AfficheNiveau() {
    if (picNiveaux.vide()) return;
    const zones::Zone z = N::selecteur(static_cast<int>(niveau), static_cast<int>(niveauCombat));
    plat::Blt(picNiveaux, z.x, z.y, z.w, z.h, pctBV.pic(), N::xSelecteur, N::ySelecteur);
    pctBV.Refresh();
    if (!aideMasquee) imgNiveau.tooltip = BulleNiveau();
}

void FrmBase::imgNiveau_Click(int) {
    JoueSon("data0005");
    niveau = static_cast<Niveau>((static_cast<int>(niveau) + 1) % 3);
    if (!combatEnCours) niveauCombat = niveau;
    AfficheNiveau();
    EcritPreferences({premierPlan != 0, sonCoupe != 0, aideMasquee != 0, niveau});
    // During a game the battle under way keeps its opponent; say when the new one comes. Not over a text
    // being shown (etat 100), which would be cut in two.
    if (etat != Etat::Aucun && etat != Etat::Occupe) AfficheTexte(TexteNiveau(niveau));
}

void FrmBase::imgHasard_Click(int) {
    if (etat != Etat::Placement) return;
    JoueSon("data0005");
    // Pressed, its lamp lit, while the ships go down.
    FaceHasard(true);
    DispositionHasard();
    FaceHasard(false);
}

}  // namespace vorn
