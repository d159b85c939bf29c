// The computer's choice of target: follow-up of a hit ship and checkerboard search.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace vorn {

// Battle grid indexed [x][y]; only 0..8 is used, index 9 is spare room.
// 0 water not fired on, 1..5 intact cell of that ship, -1 fired on.
using Grille = std::array<std::array<int32_t, 10>, 10>;

// Targeting memory of one fire routine (tirCombatStatic, tirMissionStatic). Read only while
// modeTir != 0, and written by every transition that makes it non-zero, so it needs no reset.
struct MemoireTir {
    int32_t x = 0, y = 0;              // last cell the follow-up reached
    int32_t sens = 0;                  // 0 up, 1 right, 2 down, 3 left
    int32_t xTouche = 0, yTouche = 0;  // first hit on the ship being hunted
};

struct Cellule {
    int32_t x, y;
    bool operator==(const Cellule&) const = default;
};

// Modes of the targeting machine.
inline constexpr int32_t modeRecherche = 0;
inline constexpr int32_t modeSondage = 1;
inline constexpr int32_t modeLigne = 2;
inline constexpr int32_t modeLigneRetour = 3;

// rnd(): uniform in [0, 1). evenements(): lets window events run once and returns true when the
// player has abandoned the game (etat == 0).
struct SourceCible {
    std::function<double()> rnd;
    std::function<bool()> evenements;
};

// Neighbour of c in direction sens, each coordinate clamped to 0..8: off the grid it is c itself.
Cellule Step(Cellule c, int32_t sens);

// Chooses the enemy's next shot by modeTir and updates m and modeTir. The cell returned is never
// fired on; the caller fires it (grilleJoueur = -1). std::nullopt: the search saw the abandon, and
// nothing was fired. Needs one cell not fired on, which holds while the fleet is afloat.
std::optional<Cellule> ChoisitCible(const Grille& grilleJoueur, MemoireTir& m, int32_t& modeTir,
                                    int32_t strategieRecherche, const SourceCible& src);

// Search on one colour of the checkerboard (strategieRecherche 0: x + y even, 1: odd). A ship found
// within 100 draws starts a follow-up (m, modeTir = 1); past that the draw falls back on
// RechercheHasard.
std::optional<Cellule> RechercheDamier(const Grille& grilleJoueur, MemoireTir& m, int32_t& modeTir,
                                       int32_t strategieRecherche, const SourceCible& src);

// Uniform cell among those not fired on, row drawn first.
std::optional<Cellule> RechercheHasard(const Grille& grilleJoueur, const SourceCible& src);

// No intact ship cell left in 0..8 x 0..8.
bool FlotteDetruite(const Grille& grille);

}  // namespace vorn
