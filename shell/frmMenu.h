// The main menu: five bands, the one under the pointer lit; the choice comes back in Tag.
#pragma once

#include "platform/forme.h"

namespace vorn {

class FrmMenu : public plat::Forme {
public:
    FrmMenu();
    ~FrmMenu() override;
    plat::Controle pctMenu;
    int surligne = -1;
    void pctMenu_MouseMove(int bouton, int x, int y);
    void pctMenu_MouseDown(int bouton, int x, int y);
    void Form_KeyDown(const plat::AppuiTouche& touche);
    // Band k lit, the band lit before back to normal: what the pointer and the arrow keys both do.
    void Surligne(int k);
    // The effect of band k: what a click on it and its keys both do.
    void Choisit(int k);
    // The opponent's level, as the option bar's selector shows it and as its click and N change it: the menu
    // lies over the bar.
    plat::Controle imgNiveau;
    void AfficheNiveau();
    void imgNiveau_Click();
};

extern FrmMenu* frmMenu;

// The key of menu item k (0 to 4) in the player's language.
plat::Touche ToucheItemMenu(int k);

}  // namespace vorn
