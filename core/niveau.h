// The computer's level of play: the player's choice, kept with the options, the specified computer by default.
#pragma once

#include <cstdint>

namespace vorn {

enum class Niveau : uint8_t { facile, normal, difficile };

}  // namespace vorn
