// The computer's shot at the player's fleet: target, marker, texts, the window shake and defeat.
#include <string>

#include "core/ami.h"
#include "core/cibleEnnemi.h"
#include "core/frmBase.h"
#include "shell/modVorn.h"
#include "platform/langue.h"

namespace vorn {

namespace {

// Texts of a hit, and of the hit on the ship's last intact cell. The carrier is only damaged.
struct TextesNavire {
    const char* touche;
    const char* dernier;
};
using plat::NS_;
constexpr TextesNavire textesNavire[6] = {{"", ""},
                                          {NS_("PORTE AVIONS TOUCHE "), NS_("PORTE AVIONS ENDOMMAGE  ")},
                                          {NS_("CROISEUR TOUCHE     "), NS_("CROISEUR PERDU      ")},
                                          {NS_("ESCORTEUR TOUCHE    "), NS_("ESCORTEUR PERDU     ")},
                                          {NS_("VEDETTE TOUCHEE     "), NS_("VEDETTE PERDUE      ")},
                                          {NS_("VEDETTE TOUCHEE     "), NS_("VEDETTE PERDUE      ")}};

void AttendDepuis(double t0, double secondes) {
    Attend(t0 + secondes - plat::Timer());
}

// A quit confirmed while the shot ran wins over the shot's own outcome.
bool Abandon(const FrmBase& f) {
    return f.etat == Etat::Aucun;
}
void Conclut(FrmBase& f, int32_t e) {
    if (!Abandon(f)) f.etat = e;
}

// The window jumps up and down and ends exactly where it was, whatever the window manager made of the
// jumps (one near the screen's top edge may be held back).
void Secousse(FrmBase& f) {
    const plat::Emplacement depart = f.emplacement();
    f.Move(depart, 0, -32);
    Attend(0.05);
    f.Move(depart);
    Attend(0.05);
    f.Move(depart, 0, -16);
    Attend(0.05);
    f.Move(depart);
}

void Defaite(FrmBase& f, bool mission) {
    f.pctBat.setVisible(false);
    f.pctTir.setVisible(false);
    f.pctTir.Move(0, 17, 800, 143);
    static constexpr const char* textesCombat[4] = {NS_("     COMBAT SANS DOUTE INEGAL"),
                                                    NS_("     VOUS AVEZ PERDU     "), NS_("NOUS ENVOYONS DES SECOURS"),
                                                    NS_("RESTONS EN CONTA BLUP BLUP")};
    static constexpr const char* textesMission[4] = {NS_("     COMBAT PERDU        "), NS_("VOTRE FLOTTE EST DETRUITE"),
                                                     NS_("LA MISSION EST TERMINEE  "),
                                                     NS_("NOUS ENVOYONS CEPENDANT DES SECOURS")};
    for (const char* t : mission ? textesMission : textesCombat) f.AfficheTexte(plat::Tr(t));
    f.pctTir.LoadPicture(cheminDonnees + "data0205");
    f.pctTir.setVisible(true);
    JoueSon("data0009");
    if (Abandon(f)) return;
    if (!mission) {
        f.AfficheTexte(plat::TrStatut("     BLUP BLUP BLUP BLUP BLUP "));
        f.AfficheTexte("");
    }
    Conclut(f, Etat::Defaite);
}

void TirEnnemi(FrmBase& f, MemoireTir& m, bool mission) {
    const int32_t aVous = mission ? Etat::MTourJoueur : Etat::TourJoueur;
    double t0 = plat::Timer();
    JoueSon("data0004");
    const SourceCible source{plat::Rnd, [&f] {
                                 plat::DoEvents();
                                 return f.etat == Etat::Aucun;
                             }};
    // The other levels see nothing but their own record: they never wait on the player, nor look at the grid.
    // A friend has fired already: its shot, answered at once, is the one drawn now.
    const auto cible = f.ami ? std::optional{f.ami->seance().leursTirs()[f.tirsAmiVus++].c}
                       : f.niveauCombat == Niveau::normal
                           ? ChoisitCible(f.grilleJoueur, m, f.modeTir, strategieRecherche, source)
                           : std::optional{ChoisitCibleNiveau(f.niveauCombat, f.journalEnnemi, plat::Rnd)};
    if (!cible) return;
    const int32_t x = cible->x, y = cible->y;
    const int px = 8 + 32 * x, py = 3 + 32 * y;

    if (f.grilleJoueur[x][y] == 0) {
        AttendDepuis(t0, 2.1);
        if (Abandon(f)) return;
        JoueSon("data0008");
        f.grilleJoueur[x][y] = -1;
        f.journalEnnemi.Note({*cible, 0, false});
        f.Sprite(zones::planche::rate, f.pctEcranG, px, py);
        f.pctEcranG.Refresh();
        f.AfficheTexte(plat::TrStatut("A VOUS"));
        Conclut(f, aVous);
        return;
    }

    const int32_t k = f.grilleJoueur[x][y];
    f.grilleJoueur[x][y] = -1;
    // Masked, so the ship shows through around the flame; seen at the refresh below.
    f.Sprite(zones::planche::masqueFeu, f.pctEcranG, px, py, plat::Rop::Et);
    f.Sprite(zones::planche::feu, f.pctEcranG, px, py, plat::Rop::Ou);
    AttendDepuis(t0, 1.3);
    if (Abandon(f)) return;
    t0 = plat::Timer();
    JoueSon("data0006");
    f.pctEcranG.Refresh();
    Secousse(f);
    if (Abandon(f)) return;

    f.navireIntacts[k] = f.navireIntacts[k] - 1;
    const char* message = textesNavire[k].touche;
    if (f.navireIntacts[k] == 0) {
        message = textesNavire[k].dernier;
        if (mission) f.navireAFlot[k] = 0;
    }
    f.journalEnnemi.Note({*cible, NavireNomme(k), f.navireIntacts[k] == 0});
    f.AfficheTexte(plat::Tr(message));
    const bool detruite = FlotteDetruite(f.grilleJoueur);
    AttendDepuis(t0, 1.4);
    if (Abandon(f)) return;
    if (detruite) {
        Defaite(f, mission);
        return;
    }
    f.AfficheTexte(plat::TrStatut("A VOUS"));
    Conclut(f, aVous);
}

}  // namespace

void FrmBase::TirEnnemiCombat() {
    TirEnnemi(*this, tirCombatStatic, false);
}

void FrmBase::TirEnnemiMission() {
    TirEnnemi(*this, tirMissionStatic, true);
}

}  // namespace vorn
