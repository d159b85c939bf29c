// The computer's fleet for a battle, laid at random on its grid.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/cibleEnnemi.h"

namespace vorn {

// Draws strategieRecherche, fills slots 1..forceEnnemie of flotteEnnemie by the strength (5: ships
// 1..5; 4: 2..5; 3: 2..4; 2: 2..3) and lays those ships, largest first, on grilleEnnemi, which must
// be cleared beforehand. evenements() runs once per placement attempt. Slots past the strength are
// left as they were. Throws std::invalid_argument for a strength outside 2..5.
void PlaceEnnemis(Grille& grilleEnnemi, std::array<int32_t, 6>& flotteEnnemie, int32_t forceEnnemie,
                  int32_t& strategieRecherche, const std::function<double()>& rnd,
                  const std::function<void()>& evenements);

}  // namespace vorn
