// The records and the version, on a panel over the intro picture of the information window.
#pragma once

#include "campaign/sauvegarde.h"
#include "platform/forme.h"
#include "shell/palmares.h"

namespace vorn {

class PanneauPalmares {
  public:
    // Reads the records and the waiting campaign (setting a damaged file aside) and puts the panel on the
    // window.
    explicit PanneauPalmares(plat::Forme& intro);
    plat::Controle pctPalmares;
    static constexpr int x = 140, y = 148;
};

// The panel's picture with the figures and the version written on it, and a line about the campaign that
// waits to be resumed, if one does.
void DessinePalmares(plat::Image& cible, const Palmares& p, std::string_view version,
                     const EtatCampagne* enCours = nullptr);
// That line: "en cours : carte 3, 2 escadres battues".
std::string LigneCampagne(const EtatCampagne& e);

}  // namespace vorn
