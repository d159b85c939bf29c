// Routines still to be written; each moves to its own file when it lands.
#include "core/frmBase.h"

namespace vorn {

void FrmBase::NouveauCombat() { etat = Etat::Placement; }
void FrmBase::PlaceEnnemis() {}
void FrmBase::TirJoueurCombat(int32_t, int32_t) {}
void FrmBase::TirJoueurMission(int32_t, int32_t) {}
void FrmBase::TirEnnemiCombat() {}
void FrmBase::TirEnnemiMission() {}
void FrmBase::imgBTG_Click(int) {}
void FrmBase::pctEcranG_MouseMove(int, int, int) {}
void FrmBase::pctEcranG_MouseDown(int, int, int) {}
void FrmBase::imgBat_MouseMove(int, int, int) {}
void FrmBase::imgBat_MouseDown(int, int, int) {}
void FrmBase::PoseNavire(int32_t, int32_t) {}
void FrmBase::ReprendNavire(int32_t, int32_t) {}
void FrmBase::placementPanneau(int, int) {}

}  // namespace vorn
