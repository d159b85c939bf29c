// The fleet laid at random: each ship still on the panel dropped at a free place drawn from the game's generator.
#include <algorithm>
#include <vector>

#include "core/frmBase.h"
#include "core/navires.h"

namespace vorn {

void FrmBase::DispositionHasard() {
    if (etat != Etat::Placement) return;
    // The ship held first, then the panel's from the top.
    std::vector<int32_t> ordre;
    if (navireChoisi >= 1 && navireChoisi <= 5) ordre.push_back(navireChoisi);
    for (int32_t s = 1; s <= 5; ++s)
        if (s != navireChoisi) ordre.push_back(s);
    for (const int32_t s : ordre) {
        if (navireAFlot[s] == 0 || navirePose[s] != 0) continue;
        // One draw per ship, uniform over every place a drop by hand would accept, either way.
        struct Place {
            int32_t x, y, sens;
        };
        std::vector<Place> places;
        const int32_t l = LongueurNavire(s);
        for (int32_t sens = 0; sens <= 1; ++sens)
            for (int32_t y = 0; y <= 8; ++y)
                for (int32_t x = 0; x <= 8; ++x) {
                    bool libre = true;
                    for (int32_t k = 0; k < l && libre; ++k) {
                        const int32_t i = x + (sens == 1 ? k : 0), j = y + (sens == 1 ? 0 : k);
                        libre = i <= 8 && j <= 8 && grilleJoueur[i][j] == 0;
                    }
                    if (libre) places.push_back({x, y, sens});
                }
        if (places.empty()) continue;
        const Place p = places[static_cast<size_t>(plat::Rnd() * static_cast<double>(places.size()))];
        // Picked from its band as a click or its digit key picks it, turned, and dropped as the player drops it.
        if (navireChoisi != s) placementPanneau(s == 5 ? 231 : 77, 3 + 72 * (std::min(s, 4) - 1) + 36);
        if (navireChoisi != s) continue;
        sensNavire = p.sens;
        PoseNavire(p.x, p.y);
    }
}

}  // namespace vorn
