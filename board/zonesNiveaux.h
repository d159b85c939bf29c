// Regions of the picture "niveaux": the level selector of the option bar and the random-placement button.
// Plain data, read by art/ and the board like zones.h.
#pragma once

#include "board/zones.h"

namespace vorn::zones::niveaux {

// Four positions: the three levels of the computer, 0 Facile, 1 Normal, 2 Difficile, then 3 a friend over the
// network.
constexpr int positions = 4, positionAmi = 3;
constexpr int largeur = 32 * positions * positions + 72, hauteur = 82;

// The selector, by the position chosen (the lever) and the opponent of the battle under way (the lit letter). It
// lies on the option bar at (4, 71), between the sound and help options.
constexpr Zone selecteur(int choisi, int enEffet) {
    return {32 * (positions * choisi + enEffet), 0, 32, 82};
}
constexpr int xSelecteur = 4, ySelecteur = 71;
// Its copy on the menu, which hides the option bar: in the left margin, beside COMBAT and MISSION.
constexpr int xSelecteurMenu = 4, ySelecteurMenu = 91;
// The row of each position on the selector, from the top.
constexpr int yLigne(int position) {
    return 11 + 20 * position;
}

// The random-placement button, raised or pressed; on the window beside the placement panel.
constexpr Zone hasard(bool enfonce) {
    return {32 * positions * positions + 36 * (enfonce ? 1 : 0), 0, 36, 44};
}
constexpr int xHasard = 757, yHasard = 286;

}  // namespace vorn::zones::niveaux
