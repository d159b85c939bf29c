// The player's shots on the enemy grid: firing and explosion, the special weapons, victory.
#include <string>

#include "core/ami.h"
#include "core/frmBase.h"
#include "shell/modVorn.h"
#include "platform/langue.h"

namespace vorn {

using plat::NS_;

namespace {

// The rest of a wait of `secondes` counted from t0.
void AttendDepuis(double t0, double secondes) {
    Attend(t0 + secondes - plat::Timer());
}

// Raised for the life of a shot; the command buttons keep still meanwhile.
class TirEnCours {
  public:
    explicit TirEnCours(bool& drapeau) : drapeau_(drapeau) { drapeau_ = true; }
    ~TirEnCours() { drapeau_ = false; }
    TirEnCours(const TirEnCours&) = delete;
    TirEnCours& operator=(const TirEnCours&) = delete;

  private:
    bool& drapeau_;
};

// A quit confirmed while the shot ran wins over the shot's own outcome.
bool Abandon(const FrmBase& f) {
    return f.etat == Etat::Aucun;
}
void Conclut(FrmBase& f, int32_t e) {
    if (!Abandon(f)) f.etat = e;
}

void SequenceTir(FrmBase& f) {
    const double t0 = plat::Timer();
    JoueSon("data0003");
    for (int i = 0; i < 5; ++i) {
        f.Sprite(zones::planche::bandeauTir(i + 1), f.pctTir, 0, 0);
        f.pctTir.Refresh();
        Attend(0.05);
    }
    f.Sprite(zones::planche::bandeauTir(0), f.pctTir, 0, 0);
    f.pctTir.Refresh();
    AttendDepuis(t0, 2);
}

void SequenceExplosion(FrmBase& f) {
    const double t1 = plat::Timer();
    JoueSon("data0000");
    for (int i = 0; i < 5; ++i) {
        f.Sprite(zones::planche::explosion(i), f.pctBat, 0, 0);
        f.pctBat.Refresh();
        Attend(0.05);
    }
    f.Sprite(zones::planche::panneauEnnemi(1), f.pctBat, 0, 0);
    f.pctBat.Refresh();
    AttendDepuis(t1, 1.9);
}

// Fires on a cell not yet fired on; true on a ship.
bool Marque(FrmBase& f, int32_t x, int32_t y) {
    const bool touche = f.grilleEnnemi[x][y] > 0;
    f.grilleEnnemi[x][y] = -1;
    f.Sprite(touche ? zones::planche::touche : zones::planche::rate, f.pctEcranD, 8 + 32 * x, 3 + 32 * y);
    return touche;
}

// Four rays from the target to the edge: up, down, left, right. A ray passes over cells already fired
// on and stops on the first ship cell.
bool Chercheur(FrmBase& f, int32_t x, int32_t y) {
    constexpr int32_t dx[4] = {0, 0, -1, 1}, dy[4] = {-1, 1, 0, 0};
    bool touche = false;
    for (int d = 0; d < 4; ++d)
        for (int32_t i = x, j = y; i >= 0 && i <= 8 && j >= 0 && j <= 8; i += dx[d], j += dy[d]) {
            if (f.grilleEnnemi[i][j] < 0) continue;
            if (Marque(f, i, j)) {
                touche = true;
                break;
            }
        }
    return touche;
}

// The nine cells around the target, those off the grid left out.
bool SuperTir(FrmBase& f, int32_t x, int32_t y) {
    bool touche = false;
    for (int32_t i = x - 1; i <= x + 1; ++i)
        for (int32_t j = y - 1; j <= y + 1; ++j)
            if (i >= 0 && i <= 8 && j >= 0 && j <= 8 && f.grilleEnnemi[i][j] >= 0 && Marque(f, i, j))
                touche = true;
    return touche;
}

void Banniere(FrmBase& f) {
    f.pctTir.setVisible(false);
    f.pctTir.Move(0, 17, 800, 143);
    f.pctTir.LoadPicture(cheminDonnees + "data0204");
    f.pctTir.setVisible(true);
}

void AlerteEteinte(FrmBase& f) {
    f.Sprite(zones::planche::alerteEteinte, f.pctBH, 206, 1);
    f.pctBH.Refresh();
}

}  // namespace

void FrmBase::TirJoueurCombat(int32_t x, int32_t y) {
    // A cell already fired on costs nothing: the player fires again.
    if (grilleEnnemi[x][y] < 0) {
        etat = Etat::TourJoueur;
        return;
    }
    // A friend hears of the shot at once: its answer comes while the shot is drawn. One its session will not
    // send (never, the turns being the session's) fires nothing, as a cell already fired on.
    const size_t rang = ami ? ami->seance().nosTirs().size() : 0;
    if (ami) {
        ami->Tire({x, y});
        if (!ami->seance().tirEnVol()) {
            etat = Etat::TourJoueur;
            return;
        }
    }
    const TirEnCours enCours(tirEnCours);
    SequenceTir(*this);
    if (Abandon(*this)) return;
    if (ami && !AttendReponseAmi({x, y}, rang)) return;
    const bool touche = Marque(*this, x, y);
    pctEcranD.Refresh();
    if (!touche) {
        Conclut(*this, Etat::TirEnnemi);
        return;
    }
    SequenceExplosion(*this);
    if (Abandon(*this)) return;
    // A friend's fleet is not on our grid: its answer says when the last of it is hit.
    if (ami ? ami->seance().nosTirs()[rang].issue != Issue::fin : !FlotteDetruite(grilleEnnemi)) {
        Conclut(*this, Etat::TirEnnemi);
        return;
    }
    JoueSon("data0001");
    if (Abandon(*this)) return;
    pctBat.setVisible(false);
    Banniere(*this);
    for (const char* t : {NS_("FIN DU COMBAT  ENNEMI EN DEROUTE   "), NS_("               VOUS AVEZ GAGNE     "),
                          NS_("VOUS POUVEZ REJOINDRE VOTRE BASE   "), NS_("                   VICTOIRE")})
        AfficheTexte(plat::Tr(t));
    AlerteEteinte(*this);
    Conclut(*this, Etat::Victoire);
}

void FrmBase::TirJoueurMission(int32_t x, int32_t y) {
    // Already fired on: nothing happens and an armed weapon stays armed.
    if (grilleEnnemi[x][y] < 0) {
        etat = Etat::MTourJoueur;
        return;
    }
    const TirEnCours enCours(tirEnCours);
    SequenceTir(*this);
    if (Abandon(*this)) return;
    bool touche;
    // Both armed: the Chercheur goes first and the Super tir waits for a later shot.
    if (chercheur) {
        chercheur = 0;
        touche = Chercheur(*this, x, y);
    } else if (superTir) {
        superTir = 0;
        touche = SuperTir(*this, x, y);
    } else {
        touche = Marque(*this, x, y);
    }
    pctEcranD.Refresh();
    if (!touche) {
        Conclut(*this, Etat::MTirEnnemi);
        return;
    }
    SequenceExplosion(*this);
    if (Abandon(*this)) return;
    if (!FlotteDetruite(grilleEnnemi)) {
        Conclut(*this, Etat::MTirEnnemi);
        return;
    }
    JoueSon("data0001");
    if (Abandon(*this)) return;
    pctBat.setVisible(false);
    if (carte[flotteX][flotteY] == 8) {
        Banniere(*this);
        for (const char* t : {NS_("FLOTTE AMIRALE ENNEMIE DETRUITE"), NS_("LA VICTOIRE EST TOTALE         "),
                              NS_("FELICITATIONS COMMANDANT       "), NS_("VOTRE MISSION EST UN SUCCES    ")})
            AfficheTexte(plat::Tr(t));
    } else {
        for (const char* t : {NS_("FIN DU COMBAT        "), NS_("ENNEMI REPOUSSE      "), NS_("LA ZONE EST LIBRE    "),
                              NS_("VOUS POUVEZ CONTINUER VOTRE MISSION")})
            AfficheTexte(plat::Tr(t));
    }
    AlerteEteinte(*this);
    Conclut(*this, Etat::MVictoire);
}

}  // namespace vorn
