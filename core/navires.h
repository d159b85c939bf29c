// The five ship classes shared by both fleets.
#pragma once

#include <cstdint>

namespace vorn {

inline constexpr int32_t nombreNavires = 5;

// Cells of ship s (1 carrier, 2 cruiser, 3 escort, 4 and 5 patrol boats); 0 for any other number.
constexpr int32_t LongueurNavire(int32_t s) {
    switch (s) {
        case 1:
            return 5;
        case 2:
            return 4;
        case 3:
            return 3;
        case 4:
        case 5:
            return 2;
        default:
            return 0;
    }
}

}  // namespace vorn
