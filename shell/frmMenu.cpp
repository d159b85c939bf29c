// The main menu between games.
#include "shell/frmMenu.h"

#include <cmath>
#include <memory>

#include "core/frmBase.h"
#include "shell/frmIntro.h"
#include "shell/modVorn.h"
#include "shell/panneauPalmares.h"

namespace vorn {

FrmMenu* frmMenu = nullptr;

FrmMenu::FrmMenu() : plat::Forme(320, 460) {
    frmMenu = this;
    setFond({0, 0, 0});
    LoadPicture(cheminDonnees + "menu");
    if (frmBase) centreSur(*frmBase);
    else centreEcran();
    pctMenu.Move(40, 60, 240, 360);
    pctMenu.faitSurface({0, 0, 0});
    pctMenu.ajouteA(*this);
    pctMenu.pointeur = plat::Pointeur::Jeu;
    pctMenu.MouseMove = [this](int b, int x, int y) { pctMenu_MouseMove(b, x, y); };
    pctMenu.MouseDown = [this](int b, int x, int y) { pctMenu_MouseDown(b, x, y); };
    // A close request from the window system means leaving the game.
    surFermeture = [this] {
        Tag = "quitter";
        Hide();
    };
    plat::Blt(picture(), 40, 60, 240, 360, pctMenu.pic(), 0, 0);
    pctMenu.Refresh();
    surligne = -1;
}

FrmMenu::~FrmMenu() {
    if (frmMenu == this) frmMenu = nullptr;
}

void FrmMenu::pctMenu_MouseMove(int, int, int y) {
    const int k = int(std::floor(y / 72.0));
    if (k == surligne) return;
    // With no band lit the copy falls above the surface and shows nothing.
    plat::Blt(picture(), 40, 60 + 72 * surligne, 240, 72, pctMenu.pic(), 0, 72 * surligne);
    plat::Blt(picture(), 360, 60 + 72 * k, 240, 72, pctMenu.pic(), 0, 72 * k);
    pctMenu.Refresh();
    surligne = k;
}

void FrmMenu::pctMenu_MouseDown(int, int, int y) {
    switch (int(std::floor(y / 72.0))) {
        case 0:
            Tag = "combat";
            Hide();
            break;
        case 1:
            Tag = "mission";
            Hide();
            break;
        case 2:
            OuvreAide(cheminAppli + "aidequelvorn/aide.htm");
            break;
        case 3: {
            auto intro = std::make_unique<FrmIntro>();
            intro->btFerme.setVisible(true);
            PanneauPalmares palmares(*intro);
            intro->ShowModal();
            break;
        }
        case 4:
            Tag = "quitter";
            Hide();
            break;
        default:
            break;
    }
}

}  // namespace vorn
