// The Facile and Difficile opponents: targeters that know the player's fleet only by their own shots' results.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/cibleEnnemi.h"
#include "core/niveau.h"

namespace vorn {

// The 81 cells of a grid as bits, cell (x, y) at bit 9 * y + x.
struct Masque {
    uint64_t bas = 0, haut = 0;  // bits 0..63, 64..80

    static Masque De(Cellule c) {
        const int32_t i = 9 * c.y + c.x;
        return i < 64 ? Masque{uint64_t{1} << i, 0} : Masque{0, uint64_t{1} << (i - 64)};
    }
    bool Contient(Cellule c) const { return !(*this & De(c)).Vide(); }
    bool Vide() const { return (bas | haut) == 0; }
    int32_t Compte() const { return std::popcount(bas) + std::popcount(haut); }
    Masque operator&(Masque m) const { return {bas & m.bas, haut & m.haut}; }
    Masque operator|(Masque m) const { return {bas | m.bas, haut | m.haut}; }
    Masque operator~() const { return {~bas, ~haut & ((uint64_t{1} << 17) - 1)}; }
    Masque& operator|=(Masque m) { return *this = *this | m; }
    Masque& operator&=(Masque m) { return *this = *this & m; }
    bool operator==(const Masque&) const = default;
};

// The ship a hit's text names: 1 carrier, 2 cruiser, 3 escort, 4 either patrol boat (both have the same
// texts, so the computer cannot tell them apart). 0: water.
constexpr int32_t NavireNomme(int32_t id) {
    return id >= 4 ? 4 : id;
}

// What the game shows of one enemy shot: the cell, the ship its hit text names (0 for water) and whether the
// text was the one of the ship's last intact cell.
struct ResultatTir {
    Cellule c{0, 0};
    int32_t navire = 0;
    bool coule = false;
};

// The record of the computer's own shots in one battle, with what follows from it. This is all a targeter
// sees of the player's fleet.
class JournalTirs {
public:
    void Efface() { *this = JournalTirs{}; }
    void Note(const ResultatTir& r);

    const std::vector<ResultatTir>& tirs() const { return tirs_; }
    Masque tirees() const { return tirees_; }
    // Every hit, open or not.
    Masque touchees() const { return touchees_; }
    // Hits on ships of that kind (1..4) not yet known to belong to a sunk ship.
    Masque ouvertes(int32_t navire) const { return ouvertes_[navire]; }
    // Ships of that kind still afloat as far as the texts told: 1 or 0, and 0..2 patrol boats.
    int32_t aFlot(int32_t navire) const { return aFlot_[navire]; }
    bool SuiviEnCours() const;

private:
    std::vector<ResultatTir> tirs_;
    Masque tirees_, touchees_;
    std::array<Masque, 5> ouvertes_{};
    std::array<int32_t, 5> aFlot_{0, 1, 1, 1, 2};
};

// The next shot of a level's targeter: a cell not yet fired on, given the record and the game's generator
// (rnd uniform in [0, 1)). Needs one cell not fired on. Niveau::normal is not one of these: the specified
// computer is ChoisitCible.
Cellule ChoisitCibleFacile(const JournalTirs& j, const std::function<double()>& rnd);
Cellule ChoisitCibleDifficile(const JournalTirs& j, const std::function<double()>& rnd);
Cellule ChoisitCibleNiveau(Niveau n, const JournalTirs& j, const std::function<double()>& rnd);

}  // namespace vorn
