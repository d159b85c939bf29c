// The game window's keys: each does what its mouse counterpart does, in the same state.
#include "core/frmBase.h"

namespace vorn {

void FrmBase::Form_KeyDown(const plat::AppuiTouche& t) {
    // Escape and Ctrl+Q are the quit controls: nothing while a text is typed, the menu after a battle is
    // over, the question during a game. Held down they act once: their repeats would answer the question just
    // asked.
    if ((t.echap() || t.quitter()) && !t.repetition) imgQuitte_Click(0);
}

}  // namespace vorn
