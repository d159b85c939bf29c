// Fleet placement: ships picked from the panel, the ship cursor on the left grid, drops and take-backs.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/frmBase.h"
#include "core/navires.h"
#include "shell/modVorn.h"
#include "platform/langue.h"

namespace vorn {

namespace {

// The largest whole number not above a / b.
int32_t Int(int32_t a, int32_t b) {
    return static_cast<int32_t>(std::floor(static_cast<double>(a) / b));
}

// The band of ship k on the panel picture, blanked with the bare screen behind it.
void BlanchitBande(FrmBase& f, int32_t k) {
    const zones::Zone b = zones::panneau::bande(k);
    const zones::Zone& ecran = zones::fond::ecranD;
    f.Fond({ecran.x + b.x, ecran.y + b.y, b.w, b.h}, f.pctEcranD, b.x, b.y);
}

std::string ImageCurseur(int32_t navire, int32_t sens) {
    return cheminDonnees + "data03" + std::to_string(navire - 1) + std::to_string(sens);
}

// Snaps by Int(px / 32) although the cells start at x = 8: over the right quarter of a cell the
// cursor already shows on the next one. Deliberate. The clamp uses the cursor's own size, the last
// picture it showed even while hidden.
void SuitPointeur(FrmBase& f, int px, int py) {
    int gx = 32 * Int(px, 32);
    int gy = 32 * Int(py, 32);
    if (gx + f.imgBat.width() > 288) gx = 288 - f.imgBat.width();
    if (gy + f.imgBat.height() > 288) gy = 288 - f.imgBat.height();
    f.imgBat.Move(gx + 8, gy + 3);
}

int32_t ColonneCurseur(const FrmBase& f) {
    return Int(f.imgBat.left() + 16, 32);
}
int32_t LigneCurseur(const FrmBase& f) {
    return Int(f.imgBat.top() + 16, 32);
}

void TourneNavire(FrmBase& f) {
    f.sensNavire = (f.sensNavire + 1) % 2;
    f.imgBat.LoadPicture(ImageCurseur(f.navireChoisi, f.sensNavire));
    // Turned in place, a long ship may now cross the edge: pull it back on the grid at once, so that
    // what the player sees is what a drop lays.
    SuitPointeur(f, f.imgBat.left() - 8, f.imgBat.top() - 3);
}

// A click on the left screen or on the cursor while a ship is held.
void ClicNavireTenu(FrmBase& f, int bouton) {
    if (bouton == plat::BoutonDroit)
        TourneNavire(f);
    else if (bouton == plat::BoutonGauche)
        f.PoseNavire(ColonneCurseur(f), LigneCurseur(f));
}

}  // namespace

bool FrmBase::FlottePosee() const {
    for (int32_t k = 1; k <= 5; ++k)
        if (navireAFlot[k] != 0 && navirePose[k] == 0) return false;
    return true;
}

void FrmBase::AffichePanneau() {
    pctEcranD.LoadPicture(cheminDonnees + "data0202");
    for (int32_t k = 1; k <= 5; ++k)
        if (navirePose[k] != 0 || navireAFlot[k] == 0) BlanchitBande(*this, k);
}

void FrmBase::placementPanneau(int x, int y) {
    // The click rows are 72 pixels from y = 3; they do not match the drawn bands. Deliberate.
    int32_t k = Int(y - 3, 72) + 1;
    if (k < 1 || k > 5) return;
    if (x > 154 && k == 4) k = 5;
    if (navireAFlot[k] == 0 || navirePose[k] == -1 || navireChoisi != -1) return;
    navireChoisi = k;
    sensNavire = 0;
    // The held ship is the keyboard's cursor now.
    imgCurseurG.setVisible(false);
    imgBat.Move(8, 3);
    imgBat.LoadPicture(ImageCurseur(k, 0));
    imgBat.setVisible(true);
    BlanchitBande(*this, k);
    pctEcranD.Refresh();
}

void FrmBase::pctEcranG_MouseMove(int, int x, int y) {
    if (etat == Etat::Placement) SuitPointeur(*this, x, y);
}

void FrmBase::imgBat_MouseMove(int, int x, int y) {
    if (etat == Etat::Placement) SuitPointeur(*this, x + imgBat.left(), y + imgBat.top());
}

void FrmBase::pctEcranG_MouseDown(int bouton, int x, int y) {
    if (etat != Etat::Placement) return;
    if (navireChoisi != -1) {
        ClicNavireTenu(*this, bouton);
        return;
    }
    // The cursor is hidden: the player aims with the pointer, so take back the ship under it, not the
    // one under the hidden cursor, which the last ship's size may have pulled elsewhere.
    const int32_t cx = std::clamp(Int(x - 8, 32), 0, 8);
    const int32_t cy = std::clamp(Int(y - 3, 32), 0, 8);
    if (grilleJoueur[cx][cy] != 0) ReprendNavire(cx, cy);
}

void FrmBase::imgBat_MouseDown(int bouton, int, int) {
    if (etat == Etat::Placement && navireChoisi != -1) ClicNavireTenu(*this, bouton);
}

void FrmBase::PoseNavire(int32_t x, int32_t y) {
    const int32_t s = navireChoisi;
    const int32_t longueur = LongueurNavire(s);
    if (longueur == 0) return;
    const int32_t dx = sensNavire == 1 ? 1 : 0, dy = 1 - dx;
    bool libre = true;
    for (int32_t k = 0; k < longueur; ++k) {
        const int32_t i = x + dx * k, j = y + dy * k;
        libre = libre && i >= 0 && i <= 8 && j >= 0 && j <= 8 && grilleJoueur[i][j] == 0;
    }
    if (!libre) {
        JoueSon("data0010");
        return;
    }
    for (int32_t k = 0; k < longueur; ++k) grilleJoueur[x + dx * k][y + dy * k] = s;
    // The whole ship in one copy; both patrol boats share their pictures.
    const int32_t rang = std::min(s, 4) - 1;
    if (sensNavire == 1)
        Sprite(zones::planche::navireX(rang), pctEcranG, 8 + 32 * x, 3 + 32 * y);
    else
        Sprite(zones::planche::navireY(rang), pctEcranG, 8 + 32 * x, 3 + 32 * y);
    imgBat.setVisible(false);
    pctEcranG.Refresh();
    navirePose[s] = -1;
    navireChoisi = -1;

    if (FlottePosee()) {
        AfficheTexte(plat::TrStatut("APPUYEZ SUR ALERTE POUR COMMENCER LE COMBAT"));
        Sprite(zones::planche::alerteAllumee, pctBH, 206, 1);
        pctBH.Refresh();
    }
}

void FrmBase::ReprendNavire(int32_t x, int32_t y) {
    const int32_t s = grilleJoueur[x][y];
    if (s < 1 || s > 5) return;
    for (int32_t i = 0; i <= 8; ++i)
        for (int32_t j = 0; j <= 8; ++j)
            if (grilleJoueur[i][j] == s) {
                grilleJoueur[i][j] = 0;
                Sprite(zones::planche::eauGrille, pctEcranG, 8 + 32 * i, 3 + 32 * j);
            }
    etat = Etat::Placement;
    pctEcranG.Refresh();
    navirePose[s] = 0;
    Sprite(zones::planche::alerteEteinte, pctBH, 206, 1);
    pctBH.Refresh();
    AffichePanneau();
    pctEcranD.Refresh();
}

}  // namespace vorn
