// The title picture: shown during start-up, and from the menu as an information window.
#pragma once

#include <array>

#include "platform/forme.h"

namespace vorn {

class FrmIntro : public plat::Forme {
public:
    FrmIntro();
    ~FrmIntro() override;
    std::array<plat::Controle, 2> Image1;  // the two link lines
    plat::Controle btFerme;                // close mark, hidden until the menu shows it
    static constexpr std::array<plat::Point, 5> contour{{{0, 0}, {639, 0}, {639, 394}, {450, 479}, {0, 479}}};
};

extern FrmIntro* frmIntro;

}  // namespace vorn
