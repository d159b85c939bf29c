// The command buttons: the alert that starts the battle, and the battle, map and report views.
#include <string>

#include "core/frmBase.h"
#include "core/navires.h"
#include "shell/modVorn.h"

namespace vorn {

namespace {

constexpr plat::Couleur vert{0, 192, 0};

// The grid area of the right screen is kept in the sprite sheet while another view is shown.
using zones::planche::brouillonBataille;
using zones::planche::brouillonCarte;

// View button j (1 map, 2 battle, 3 report), pressed or not.
void Face(FrmBase& f, int j, bool enfonce) {
    f.Sprite(zones::planche::boutonVue(j, enfonce), f.pctBH, 275 + 100 * (j - 1), 0);
}

void Sauve(FrmBase& f, const zones::Zone& brouillon) {
    plat::Blt(f.pctEcranD.pic(), 8, 3, 288, 288, f.pctBase.pic(), brouillon.x, brouillon.y);
}

void Restaure(FrmBase& f, const zones::Zone& brouillon) {
    f.Sprite(brouillon, f.pctEcranD, 8, 3);
}

void Radar(FrmBase& f, bool enMarche) {
    f.radar.setEnabled(enMarche);
    f.imgRadar.setVisible(enMarche);
}

void Alerte(FrmBase& f) {
    if (!f.FlottePosee()) return;
    f.imgHasard.setVisible(false);
    // The keys act on the enemy's grid from now on.
    f.imgCurseurG.setVisible(false);
    f.AfficheTexte("");
    JoueSon("data0001");
    Face(f, 2, true);
    f.Fond(zones::fond::ecranD, f.pctEcranD, 0, 0);
    f.pctEcranD.Refresh();
    f.pctBH.Refresh();
    Radar(f, true);
    f.etat = Etat::TirEnnemi;
    // The controller fires the first salvo only once this returns.
    Attend(2);
}

// Text position and bar base of each ship's row; the last base is 290, not 291.
struct LigneRapport {
    int yTexte, yBase;
};
constexpr LigneRapport lignesRapport[6] = {{0, 0}, {12, 35}, {76, 99}, {140, 163}, {204, 227}, {268, 290}};

void Rapport(FrmBase& f, int32_t depuis) {
    f.etat = depuis == Etat::TourJoueur ? Etat::TourSuspendu
             : depuis == Etat::Carte    ? Etat::VueCarte
                                        : Etat::MTourSuspendu;
    Face(f, 1, false);
    Face(f, 2, false);
    Face(f, 3, true);
    // The enemy's grid leaves the screen, its keyboard cursor with it; the next key brings it back.
    f.imgCurseurD.setVisible(false);
    // From the map over a battle (16) nothing is saved: both pictures are already in their areas.
    if (depuis == Etat::TourJoueur || depuis == Etat::MTourJoueur)
        Sauve(f, brouillonBataille);
    else if (depuis == Etat::Carte)
        Sauve(f, brouillonCarte);
    Radar(f, false);
    f.pctEcranD.LoadPicture(cheminDonnees + "data0203");
    for (int32_t k = 1; k <= 5; ++k) {
        // Whole-number arithmetic gives the floors exactly.
        const int32_t n = LongueurNavire(k), intacts = f.navireIntacts[k];
        const int32_t p = 100 * intacts / n, h = 32 * intacts / n;
        const LigneRapport& l = lignesRapport[k];
        // Appended, not " " + std::string: GCC 12 at -O3 warns of an overlap that cannot happen (-Wrestrict).
        std::string texte(1, ' ');
        texte += std::to_string(p);
        texte += '%';
        f.pctEcranD.pic().texte(240, l.yTexte, texte, *f.policeEcran, vert);
        f.pctEcranD.pic().boite(200, l.yBase - h, 232, l.yBase, vert);
    }
    f.pctEcranD.Refresh();
    f.pctBH.Refresh();
}

void VueBataille(FrmBase& f, int32_t depuis) {
    if (depuis == Etat::TourSuspendu) {
        f.etat = Etat::TourJoueur;
    } else {
        f.etat = Etat::MTourJoueur;
        Face(f, 1, false);
    }
    Face(f, 2, true);
    Face(f, 3, false);
    Restaure(f, brouillonBataille);
    f.pctBH.Refresh();
    f.pctEcranD.Refresh();
    Radar(f, true);
}

void VueCarte(FrmBase& f, int32_t depuis) {
    f.etat = depuis == Etat::VueCarte ? Etat::Carte : Etat::MCarte;
    if (depuis == Etat::MTourJoueur) Sauve(f, brouillonBataille);
    f.imgCurseurD.setVisible(false);
    Face(f, 1, true);
    Face(f, 2, false);
    Face(f, 3, false);
    Restaure(f, brouillonCarte);
    f.pctBH.Refresh();
    f.pctEcranD.Refresh();
    // Over the map (7) the sweep was not running.
    if (depuis == Etat::MTourJoueur || depuis == Etat::MTourSuspendu) Radar(f, false);
}

}  // namespace

void FrmBase::imgBTG_Click(int index) {
    JoueSon("data0010");
    // A view switched under a shot being drawn would hand the turn back before the shot is done.
    if (tirEnCours) return;
    const int32_t e = etat;
    switch (e) {
        case Etat::Placement:
            if (index == 0) Alerte(*this);
            break;
        case Etat::TourJoueur:
        case Etat::Carte:
            if (index == 3) Rapport(*this, e);
            break;
        case Etat::TourSuspendu:
            if (index == 2) VueBataille(*this, e);
            break;
        case Etat::VueCarte:
            if (index == 1) VueCarte(*this, e);
            break;
        case Etat::MTourJoueur:
            if (index == 3)
                Rapport(*this, e);
            else if (index == 1)
                VueCarte(*this, e);
            break;
        case Etat::MTourSuspendu:
            if (index == 2)
                VueBataille(*this, e);
            else if (index == 1)
                VueCarte(*this, e);
            break;
        case Etat::MCarte:
            if (index == 2)
                VueBataille(*this, e);
            else if (index == 3)
                Rapport(*this, e);
            break;
        default:
            break;
    }
}

}  // namespace vorn
