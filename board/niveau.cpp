// The level selector of the option bar and the random-placement button beside the placement panel.
#include <iterator>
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

// TRANSLATORS: the selector's fourth position, after the computer's three levels.
constexpr const char* nomAmi = plat::N_("Un ami, en réseau");

const char* NomNiveau(Niveau n) {
    switch (n) {
        case Niveau::facile: return plat::Tr("Facile");
        case Niveau::difficile: return plat::Tr("Difficile");
        default: return plat::Tr("Normal");
    }
}

// The status line's own capitals: when the opponent chosen comes, at the next battle or in the one being laid
// out (a friend always at the next).
const char* TexteNiveau(bool ami, Niveau n, bool ceCombat) {
    if (ami) return plat::TrStatut("UN AMI EN RESEAU AU PROCHAIN COMBAT");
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
    if (const size_t s = bulle.find("%s"); s != std::string::npos)
        bulle.replace(s, 2, contreAmi ? plat::Tr(nomAmi) : NomNiveau(niveau));
    return bulle;
}

zones::Zone FrmBase::ZoneSelecteur() const {
    return N::selecteur(contreAmi ? N::positionAmi : static_cast<int>(niveau),
                        amiCombat ? N::positionAmi : static_cast<int>(niveauCombat));
}

void FrmBase::AfficheNiveau() {
    if (picNiveaux.vide()) return;
    const zones::Zone z = ZoneSelecteur();
    plat::Blt(picNiveaux, z.x, z.y, z.w, z.h, pctBV.pic(), N::xSelecteur, N::ySelecteur);
    pctBV.Refresh();
    if (!aideMasquee) imgNiveau.tooltip = BulleNiveau();
}

int FrmBase::PositionSuivante(int p, bool ami) {
    // The levels in the order of their own function; the friend after the last, but not during a campaign,
    // whose battles are all the computer's.
    constexpr int derniere = static_cast<int>(niveauxAuChoix[std::size(niveauxAuChoix) - 1]);
    if (p == N::positionAmi || (p == derniere && !ami)) return static_cast<int>(niveauxAuChoix[0]);
    if (p == derniere) return N::positionAmi;
    return static_cast<int>(NiveauSuivant(static_cast<Niveau>(p)));
}

void FrmBase::FixeNiveau(Niveau n) {
    niveau = n;
    if (!combatEnCours) niveauCombat = n;
    AfficheNiveau();
}

void FrmBase::imgNiveau_Click(int) {
    JoueSon("data0005");
    // The friend's position leaves the computer's level as it was, for the campaign and the way back.
    const bool enCampagne = typePartie == "mission" && etat != Etat::Aucun;
    const int p = PositionSuivante(contreAmi ? N::positionAmi : static_cast<int>(niveau), !enCampagne);
    contreAmi = p == N::positionAmi;
    // A battle under way stays the computer's; between games the friend is the one in force.
    if (etat == Etat::Aucun) amiCombat = contreAmi;
    if (contreAmi) AfficheNiveau();
    else FixeNiveau(static_cast<Niveau>(p));
    niveauPrefere = niveau;
    EcritPreferencesEnFond(PreferencesActuelles());
    // During a game, say when the new opponent comes: in the battle being laid out, or at the next. Not over a
    // text being shown (etat 100), which would be cut in two.
    if (etat != Etat::Aucun && etat != Etat::Occupe)
        AfficheTexte(TexteNiveau(contreAmi, niveau, etat == Etat::Placement && !combatEnCours));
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
