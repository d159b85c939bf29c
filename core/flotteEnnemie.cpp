// The computer's fleet for a battle, laid at random on its grid.
#include "core/flotteEnnemie.h"

#include <algorithm>
#include <stdexcept>

#include "core/navires.h"

namespace vorn {

namespace {

int32_t Tirage(const std::function<double()>& rnd, int32_t n) {
    return static_cast<int32_t>(n * rnd());
}

}  // namespace

void PlaceEnnemis(Grille& grilleEnnemi, std::array<int32_t, 6>& flotteEnnemie, int32_t forceEnnemie,
                  int32_t& strategieRecherche, const std::function<double()>& rnd,
                  const std::function<void()>& evenements) {
    if (forceEnnemie < 2 || forceEnnemie > nombreNavires)
        throw std::invalid_argument("PlaceEnnemis: force ennemie hors de 2..5");

    strategieRecherche = Tirage(rnd, 2);

    // Only the full fleet brings the carrier.
    const int32_t premier = forceEnnemie == nombreNavires ? 1 : 2;
    for (int32_t i = 1; i <= forceEnnemie; ++i) flotteEnnemie[i] = premier + i - 1;

    for (int32_t i = 1; i <= forceEnnemie; ++i) {
        const int32_t s = flotteEnnemie[i];
        const int32_t longueur = LongueurNavire(s);
        for (;;) {
            const int32_t a = Tirage(rnd, 9);
            const int32_t b = Tirage(rnd, 9);
            const bool selonY = Tirage(rnd, 2) == 1;
            // The start is lowered to 8 - L, one short of the last that fits: a ship never reaches
            // index 8 along its length, and the limit is the likeliest start. Deliberate.
            const int32_t debut = std::min(selonY ? b : a, 8 - longueur);
            const auto caseDe = [&](int32_t k) -> int32_t& {
                return selonY ? grilleEnnemi[a][debut + k] : grilleEnnemi[debut + k][b];
            };
            evenements();
            bool libre = true;
            for (int32_t k = 0; k < longueur; ++k) libre = libre && caseDe(k) == 0;
            if (!libre) continue;
            for (int32_t k = 0; k < longueur; ++k) caseDe(k) = s;
            break;
        }
    }
}

}  // namespace vorn
