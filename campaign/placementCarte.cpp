// The campaign map set-up: start square, enemy flagship, six hidden groups and the flagship's escort.
#include "campaign/placementCarte.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vorn {
namespace {

constexpr int32_t cote = 9;
constexpr int32_t merLibre = 1;
constexpr int32_t escorte = 4;
constexpr int32_t amiral = 8;
constexpr int32_t depart = 9;
constexpr int32_t nombreGroupes = 6;

// Int(rnd * n); a scripted draw of 1.0 or more (or NaN) must still land on the map.
int32_t Tire(const std::function<double()>& rnd, int32_t n) {
    const double r = rnd();
    if (!(r > 0.0)) return 0;
    return static_cast<int32_t>(std::min(std::floor(r * n), static_cast<double>(n - 1)));
}

bool LigneOuverte(const Carte& carte, int32_t y) {
    return std::any_of(carte.begin(), carte.end(),
                       [y](const auto& colonne) { return colonne[y] == merLibre; });
}

int32_t TireColonneLibre(const Carte& carte, int32_t y, const std::function<double()>& rnd) {
    int32_t x = Tire(rnd, cote);
    while (carte[x][y] != merLibre) x = Tire(rnd, cote);
    return x;
}

}  // namespace

PlacementCarte PlaceElementsCarte(Carte& carte, const std::function<double()>& rnd) {
    if (const auto erreur = VerifieCarte(carte)) throw std::invalid_argument(erreur->raison);

    int32_t ligneDepart = 0;
    while (!LigneOuverte(carte, ligneDepart)) ++ligneDepart;
    carte[TireColonneLibre(carte, ligneDepart, rnd)][ligneDepart] = depart;

    // Scanned after the start is set: on a one-row map the flagship shares the start's row.
    int32_t amiralY = cote - 1;
    while (!LigneOuverte(carte, amiralY)) --amiralY;
    const int32_t amiralX = TireColonneLibre(carte, amiralY, rnd);
    carte[amiralX][amiralY] = amiral;

    for (int32_t places = 0; places < nombreGroupes;) {
        const int32_t x = Tire(rnd, cote);
        const int32_t y = Tire(rnd, cote);
        if (carte[x][y] != merLibre) continue;
        carte[x][y] = Tire(rnd, 2) + 2;
        ++places;
    }

    for (int32_t x = std::max(amiralX - 1, 0); x <= std::min(amiralX + 1, cote - 1); ++x) {
        for (int32_t y = std::max(amiralY - 1, 0); y <= std::min(amiralY + 1, cote - 1); ++y) {
            if (carte[x][y] >= merLibre && carte[x][y] <= escorte) carte[x][y] = escorte;
        }
    }

    PlacementCarte placement{0, 0, amiralX, amiralY};
    for (int32_t y = 0; y < cote; ++y) {
        for (int32_t x = 0; x < cote; ++x) {
            if (carte[x][y] != depart) continue;
            carte[x][y] = merLibre;
            placement.flotteX = x;
            placement.flotteY = y;
        }
    }
    return placement;
}

}  // namespace vorn
