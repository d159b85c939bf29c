// The campaign map set-up: start square, enemy flagship, six hidden groups and the flagship's escort.
#pragma once

#include <cstdint>
#include <functional>

#include "campaign/lecteurCarte.h"

namespace vorn {

struct PlacementCarte {
    int32_t flotteX, flotteY, amiralX, amiralY;
};

// carte must pass VerifieCarte (std::invalid_argument otherwise, rather than drawing forever). Draws, in
// this order: start x on the topmost row holding open sea until it hits open sea (set 9); flagship x
// likewise on the lowest such row (set 8); six groups, each x then y until open sea, then the strength
// Int(rnd * 2) + 2; no draw for the escort, which turns codes 1..4 around the flagship into 4. The start
// square stays 9 meanwhile, so no group or escort lands on it; last, every 9 becomes 1 and the last one in
// reading order (rows from the top, then columns) is the fleet's square, as the marker drawing loop does.
// Drawing the markers (codes 8 and 5, and the fleet at flotteX, flotteY) is the caller's.
PlacementCarte PlaceElementsCarte(Carte& carte, const std::function<double()>& rnd);

}  // namespace vorn
