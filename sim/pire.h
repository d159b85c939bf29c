// quelvorn-sim's fixed fleets: written and read as text, and the search for the one a level sinks slowest.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/cibleEnnemi.h"
#include "core/niveau.h"
#include "sim/tireur.h"

namespace sim {

// "1:x,y,h 2:x,y,v ...": each of the five ships once, inside the grid, no two on one cell. The message says
// what is wrong with the first fault met.
std::optional<std::string> LitDisposition(std::string_view texte, vorn::Grille& grille);
// The layout in the form LitDisposition reads.
std::string EcritDisposition(const vorn::Grille& g);

// Each ship, largest first, uniform among the positions that fit and miss the ships already laid.
void PlaceFlotteHasard(vorn::Grille& grille, Generateur& rnd);

// Simulated annealing over whole-ship moves (a ship laid elsewhere, slid by a cell, turned, laid against
// another ship or an edge, two ships swapped), restarted from random fleets, packed blocks, fleets along the
// edges and the slowest found so far. Layouts are judged on common draws (the same seed for every candidate of
// a restart), the best of each restart again on fresh ones, and the finalists on `confirmation` battles.
// Progress goes to standard error.
struct Recherche {
    uint64_t pas = 0;                // candidates judged in all
    int32_t jugement = 1000;         // battles per candidate
    int32_t confirmation = 20000;    // battles per finalist
};
vorn::Grille PireDisposition(vorn::Niveau niveau, const Recherche& r, Generateur& gen);

}  // namespace sim
