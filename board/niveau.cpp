// The level selector of the option bar and the random-placement button beside the placement panel.
#include <string>
#include <utility>

#include "board/zones.h"
#include "core/frmBase.h"
#include "shell/modVorn.h"
#include "shell/preferences.h"
#include "platform/langue.h"

namespace vorn {

namespace {

namespace N = zones::niveaux;

const char* NomNiveau(Niveau n) {
    switch (n) {
        case Niveau::facile: return plat::Tr("Facile");
        case Niveau::difficile: return plat::Tr("Difficile");
        default: return plat::Tr("Normal");
    }
}

// The status line's own capitals: when the level chosen comes, at the next battle or in the one being laid
// out.
const char* TexteNiveau(Niveau n, bool ceCombat) {
    switch (n) {
        case Niveau::facile:
            return ceCombat ? plat::TrStatut("NIVEAU FACILE POUR CE COMBAT")
                            : plat::TrStatut("NIVEAU FACILE AU PROCHAIN COMBAT");
        case Niveau::difficile:
            return ceCombat ? plat::TrStatut("NIVEAU DIFFICILE POUR CE COMBAT")
                            : plat::TrStatut("NIVEAU DIFFICILE AU PROCHAIN COMBAT");
        default:
            return ceCombat ? plat::TrStatut("NIVEAU NORMAL POUR CE COMBAT")
                            : plat::TrStatut("NIVEAU NORMAL AU PROCHAIN COMBAT");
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
    // TRANSLATORS: %s is the level's name, the letter in brackets the key that changes the level
    // (the one of "touche : niveau").
    std::string bulle = plat::TrBulle("Niveau de l'adversaire : %s (N)");
    if (const size_t s = bulle.find("%s"); s != std::string::npos) bulle.replace(s, 2, NomNiveau(niveau));
    return bulle;
}

void FrmBase::AfficheNiveau() {
    if (picNiveaux.vide()) return;
    const zones::Zone z = N::selecteur(static_cast<int>(niveau), static_cast<int>(niveauCombat));
    plat::Blt(picNiveaux, z.x, z.y, z.w, z.h, pctBV.pic(), N::xSelecteur, N::ySelecteur);
    pctBV.Refresh();
    if (!aideMasquee) imgNiveau.tooltip = BulleNiveau();
}

void FrmBase::FixeNiveau(Niveau n) {
    niveau = n;
    if (!combatEnCours) niveauCombat = n;
    AfficheNiveau();
}

void FrmBase::imgNiveau_Click(int) {
    JoueSon("data0005");
    FixeNiveau(NiveauSuivant(niveau));
    niveauPrefere = niveau;
    EcritPreferencesEnFond({premierPlan != 0, sonCoupe != 0, aideMasquee != 0, niveau});
    // During a game, say when the new level comes: in the battle being laid out, or at the next. Not over a
    // text being shown (etat 100), which would be cut in two.
    if (etat != Etat::Aucun && etat != Etat::Occupe)
        AfficheTexte(TexteNiveau(niveau, etat == Etat::Placement));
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
