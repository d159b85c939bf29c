// The game's own small question window, with one or two buttons.
#pragma once

#include <array>

#include "platform/forme.h"

namespace vorn {

class FrmMess : public plat::Forme {
public:
    FrmMess();
    ~FrmMess() override;
    plat::Controle lbMess;
    std::array<plat::Controle, 2> imgBout;
    std::array<plat::Controle, 2> lbBout;
    void Bout_Click(int index);
};

extern FrmMess* frmMess;

}  // namespace vorn
