// The level selector of the option bar and the random-placement button beside the placement panel.
#include <string>
#include <utility>

#include "board/zonesNiveaux.h"
#include "core/frmBase.h"
#include "shell/modVorn.h"
#include "shell/preferences.h"
#include "platform/langue.h"

namespace vorn {

namespace {

namespace N = zones::niveaux;

// TRANSLATORS: the selector's fourth position, after the computer's three levels.
constexpr const char* nomAmi = plat::N_("Un ami, en réseau");

const char* NomNiveau(Niveau n) {
    switch (n) {
        case Niveau::facile: return plat::Tr("Facile");
        case Niveau::difficile: return plat::Tr("Difficile");
        default: return plat::Tr("Normal");
    }
}

// The status line's own capitals.
const char* TexteNiveau(bool ami, Niveau n) {
    if (ami) return plat::TrStatut("UN AMI EN RESEAU AU PROCHAIN COMBAT");
    switch (n) {
        case Niveau::facile: return plat::TrStatut("NIVEAU FACILE AU PROCHAIN COMBAT");
        case Niveau::difficile: return plat::TrStatut("NIVEAU DIFFICILE AU PROCHAIN COMBAT");
        default: return plat::TrStatut("NIVEAU NORMAL AU PROCHAIN COMBAT");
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
    if (const size_t s = bulle.find("%s"); s != std::string::npos)
        bulle.replace(s, 2, contreAmi ? plat::Tr(nomAmi) : NomNiveau(niveau));
    return bulle;
}

void FrmBase::AfficheNiveau() {
    if (picNiveaux.vide()) return;
    const zones::Zone z = N::selecteur(contreAmi ? N::positionAmi : static_cast<int>(niveau),
                                       amiCombat ? N::positionAmi : static_cast<int>(niveauCombat));
    plat::Blt(picNiveaux, z.x, z.y, z.w, z.h, pctBV.pic(), N::xSelecteur, N::ySelecteur);
    pctBV.Refresh();
    if (!aideMasquee) imgNiveau.tooltip = BulleNiveau();
}

int FrmBase::PositionSuivante(int p, bool ami) {
    // In a campaign every battle is the computer's: the friend is not on the way.
    const int n = ami ? N::positions : N::positionAmi;
    return (p + 1) % n;
}

void FrmBase::imgNiveau_Click(int) {
    JoueSon("data0005");
    // The friend's position leaves the computer's level as it was, for the campaign and the way back.
    const bool enCampagne = typePartie == "mission" && etat != Etat::Aucun;
    const int p = PositionSuivante(contreAmi ? N::positionAmi : static_cast<int>(niveau), !enCampagne);
    contreAmi = p == N::positionAmi;
    if (!contreAmi) niveau = static_cast<Niveau>(p);
    if (!combatEnCours) {
        niveauCombat = niveau;
        amiCombat = contreAmi;
    }
    AfficheNiveau();
    EcritPreferences(PreferencesActuelles());
    // During a game the battle under way keeps its opponent; say when the new one comes. Not over a text
    // being shown (etat 100), which would be cut in two.
    if (etat != Etat::Aucun && etat != Etat::Occupe) AfficheTexte(TexteNiveau(contreAmi, niveau));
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
