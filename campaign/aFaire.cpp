// Routines still to be written; each moves to its own file when it lands.
#include "core/frmBase.h"

namespace vorn {

void FrmBase::PrepareCarte() { etat = Etat::Carte; }
void FrmBase::RestaureCarte() {}
void FrmBase::EscalePort() {}
void FrmBase::radar_Timer() {}
void FrmBase::mouvementCarte(int, int) {}

}  // namespace vorn
