// The game window's keys: each does what its mouse counterpart does, in the same state.
#include "core/frmBase.h"

namespace vorn {

void FrmBase::Form_KeyDown(const plat::AppuiTouche& t) {
    // A key held down acts once: its repeats would answer the question it has just asked.
    if (t.repetition) return;
    // Escape and Ctrl+Q are the quit controls: nothing while a text is typed, the menu after a battle is
    // over, the question during a game.
    if (t.echap() || t.quitter()) imgQuitte_Click(0);
}

}  // namespace vorn
