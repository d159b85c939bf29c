// The computer's level of play: the player's choice, kept with the options, the specified computer by default.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorn {

enum class Niveau : uint8_t { facile, normal, difficile };

// The levels the selector offers, in the order its clicks and N go through them.
inline constexpr Niveau niveauxAuChoix[] = {Niveau::facile, Niveau::normal, Niveau::difficile};

// The level after n on the selector; the first again after the last.
constexpr Niveau NiveauSuivant(Niveau n) {
    constexpr auto nombre = sizeof niveauxAuChoix / sizeof niveauxAuChoix[0];
    for (std::size_t i = 0; i + 1 < nombre; ++i)
        if (niveauxAuChoix[i] == n) return niveauxAuChoix[i + 1];
    return niveauxAuChoix[0];
}

}  // namespace vorn
