// Grids, maps and the game's state codes.
#pragma once

#include <array>
#include <cstdint>

namespace vorn {

// Indexed [x][y]; a battle grid is 10 x 10 of which only 0..8 is used.
using Grille = std::array<std::array<int32_t, 10>, 10>;
using Carte = std::array<std::array<int32_t, 9>, 9>;

// Flags hold -1 for true, 0 for false.
constexpr int16_t Vrai = -1;
constexpr int16_t Faux = 0;

// The state codes are the one channel between the controller's waits and the event handlers.
namespace Etat {
constexpr int32_t Aucun = 0;           // no game, or the player abandoned it
constexpr int32_t Preparation = 1;     // a menu choice was made, the board is being reset
constexpr int32_t Placement = 2;       // the player lays the fleet
constexpr int32_t TirEnnemi = 3;       // combat: the enemy fires next
constexpr int32_t TourJoueur = 4;      // combat: the player's turn to fire
constexpr int32_t TourSuspendu = 5;    // combat: a shot is being resolved, or another view is shown
constexpr int32_t Carte = 6;           // mission: moving on the map
constexpr int32_t VueCarte = 7;        // mission: another view over the map
constexpr int32_t Contact = 8;         // mission: an enemy squadron was met
constexpr int32_t MTirEnnemi = 13;     // mission battle: the enemy fires next
constexpr int32_t MTourJoueur = 14;    // mission battle: the player's turn
constexpr int32_t MTourSuspendu = 15;  // mission battle: a shot, or the report
constexpr int32_t MCarte = 16;         // mission battle: the map is shown
constexpr int32_t MVictoire = 97;      // mission battle won
constexpr int32_t Victoire = 98;       // combat won
constexpr int32_t Defaite = 99;        // the player's fleet is destroyed
constexpr int32_t Occupe = 100;        // busy: input is ignored
}  // namespace Etat

constexpr bool EtatConnu(int32_t e) {
    return (e >= 0 && e <= 8) || (e >= 13 && e <= 16) || e == 97 || e == 98 || e == 99 || e == 100;
}

}  // namespace vorn
