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
};

extern FrmMenu* frmMenu;

}  // namespace vorn
