// The port dialog: one lost ship back or one missing special weapon; the choice comes back in Tag.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/forme.h"

namespace vorn {

class FrmPort : public plat::Forme {
  public:
    // Reads offrePort: the options not offered are blanked and cannot be clicked.
    FrmPort();
    ~FrmPort() override;

    // Index 4 has no box: the patrol boats share box 3.
    std::array<plat::Controle, 8> imgOp;
    std::array<plat::Controle, 2> imgOk;  // 0 cancel, 1 confirm
    plat::Controle shCol;                 // the selection marker
    int32_t choixPort = -1;

    void imgOp_Click(int index);
    void imgOk_Click(int index);
};

// The dialog while it exists.
extern FrmPort* frmPort;

// The option handed back in a Tag; -1 for a cancel or anything that is not a number.
int32_t ChoixLu(const std::string& tag);

}  // namespace vorn
