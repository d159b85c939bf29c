// The Facile and Difficile opponents: targeters that know the player's fleet only by their own shots' results.
#include "core/ciblage.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "core/navires.h"

namespace vorn {

namespace {

constexpr int32_t nombreCases = 81;

Cellule CaseDe(int32_t i) {
    return {i % 9, i / 9};
}

// Every position of a ship of each length on the grid, as masks: a battle's whole enumeration is a few
// hundred ANDs.
struct Positions {
    std::array<std::vector<Masque>, 6> parLongueur;
    Positions() {
        for (int32_t l = 2; l <= 5; ++l)
            for (int32_t a = 0; a < 9; ++a)
                for (int32_t debut = 0; debut + l <= 9; ++debut) {
                    Masque selonX, selonY;
                    for (int32_t k = 0; k < l; ++k) {
                        selonX |= Masque::De({debut + k, a});
                        selonY |= Masque::De({a, debut + k});
                    }
                    parLongueur[l].push_back(selonX);
                    parLongueur[l].push_back(selonY);
                }
    }
};

const std::vector<Masque>& PositionsDe(int32_t navire) {
    static const Positions positions;
    return positions.parLongueur[LongueurNavire(navire)];
}

template <typename F>
void PourChaqueCase(Masque m, F f) {
    for (uint64_t b = m.bas; b; b &= b - 1) f(std::countr_zero(b));
    for (uint64_t b = m.haut; b; b &= b - 1) f(64 + std::countr_zero(b));
}

int32_t Tirage(const std::function<double()>& rnd, int32_t n) {
    return std::min(n - 1, static_cast<int32_t>(n * rnd()));
}

// A uniform cell of the mask, which is not empty.
Cellule Parmi(Masque m, const std::function<double()>& rnd) {
    int32_t k = Tirage(rnd, m.Compte());
    int32_t choisie = 0;
    PourChaqueCase(m, [&](int32_t i) {
        if (k-- == 0) choisie = i;
    });
    return CaseDe(choisie);
}

Masque Voisines(Cellule c) {
    Masque m;
    if (c.x > 0) m |= Masque::De({c.x - 1, c.y});
    if (c.x < 8) m |= Masque::De({c.x + 1, c.y});
    if (c.y > 0) m |= Masque::De({c.x, c.y - 1});
    if (c.y < 8) m |= Masque::De({c.x, c.y + 1});
    return m;
}

Masque Ouvertes(const JournalTirs& j) {
    Masque m;
    for (int32_t t = 1; t <= 4; ++t) m |= j.ouvertes(t);
    return m;
}

// Share of the Facile opponent's shots that leave a hit ship alone and fire anywhere instead.
constexpr double distractionFacile = 0.82;

// The search keeps to the cells of one colour of the checkerboard, the colour of the battle's first shot: every
// ship covers cells of both colours, so one colour finds them all in about half the shots, and that colour is
// heads or tails, so a fleet cannot be laid against it. Of its shots, partUniforme go to any cell of the colour where
// a ship afloat still fits: however a fleet is laid (in the corners, along the edges, against the wrecks, beside
// the misses), none of its cells waits for the likelier ones to run out. The others draw a cell with a chance of
// (positions through it / room there ^ aplanissement) ^ exposantRecherche, sharp enough to go where the ships most
// likely are; the room is what the edges and the wrecks leave, misses aside, which a fleet laid along the edges or
// against sunk ships would otherwise turn against it. Tuned with quelvorn-sim: the mean, and the slowest layouts
// its search finds.
constexpr double partUniforme = 0.4;
constexpr int32_t exposantRecherche = 16;
constexpr double aplanissement = 0.6;

}  // namespace

void JournalTirs::Note(const ResultatTir& r) {
    tirs_.push_back(r);
    const Masque ici = Masque::De(r.c);
    tirees_ |= ici;
    const int32_t t = r.navire;
    if (t < 1 || t > 4) return;
    touchees_ |= ici;
    ouvertes_[t] |= ici;
    if (!r.coule) return;
    aFlot_[t] = std::max(0, aFlot_[t] - 1);
    if (t < 4 || aFlot_[t] == 0) {
        ouvertes_[t] = {};
        return;
    }
    // One patrol boat of two sunk: its other cell is the open patrol-boat hit beside this one, when only one is.
    ouvertes_[t] &= ~ici;
    const Masque autre = ouvertes_[t] & Voisines(r.c);
    if (autre.Compte() == 1) ouvertes_[t] &= ~autre;
}

bool JournalTirs::SuiviEnCours() const {
    return !Ouvertes(*this).Vide();
}

Cellule ChoisitCibleFacile(const JournalTirs& j, const std::function<double()>& rnd) {
    const Masque libres = ~j.tirees();
    const Masque ouvertes = Ouvertes(j);
    // Now and then it looks beside a hit; most shots go anywhere, as a newcomer fires.
    if (!ouvertes.Vide() && rnd() >= distractionFacile) {
        // Beside a hit, along the line two hits of one ship make when there is one.
        Masque autour, enLigne;
        for (int32_t t = 1; t <= 4; ++t)
            PourChaqueCase(j.ouvertes(t), [&](int32_t i) {
                const Cellule c = CaseDe(i);
                autour |= Voisines(c);
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    for (const int32_t s : {1, -1}) {
                        const Cellule voisine{c.x + s * dx, c.y + s * dy};
                        const Cellule suite{c.x - s * dx, c.y - s * dy};
                        if (voisine.x < 0 || voisine.x > 8 || voisine.y < 0 || voisine.y > 8) continue;
                        if (suite.x < 0 || suite.x > 8 || suite.y < 0 || suite.y > 8) continue;
                        if (j.ouvertes(t).Contient(voisine)) enLigne |= Masque::De(suite);
                    }
                }
            });
        enLigne &= libres;
        autour &= libres;
        if (!enLigne.Vide()) return Parmi(enLigne, rnd);
        if (!autour.Vide()) return Parmi(autour, rnd);
    }
    return Parmi(libres, rnd);
}

namespace {

// A hit ship first: the positions of the ships hit that cover what is known of them, more hits covered counting
// for more, summed on each cell. A lone patrol boat afloat holds every open patrol-boat hit; with two afloat, each
// position holds at least one. Nothing when no hit is open.
std::optional<std::array<uint32_t, nombreCases>> Suivi(const JournalTirs& j) {
    const Masque tirees = j.tirees(), libres = ~tirees;
    std::array<uint32_t, nombreCases> poids{};
    for (const bool strict : {true, false}) {
        bool vu = false;
        for (int32_t t = 1; t <= 4; ++t) {
            const Masque ouvertes = j.ouvertes(t);
            if (ouvertes.Vide() || j.aFlot(t) == 0) continue;
            const Masque interdites = tirees & ~ouvertes;
            const bool toutes = strict && (t < 4 || j.aFlot(t) == 1);
            for (const Masque p : PositionsDe(t)) {
                if (!(p & interdites).Vide()) continue;
                const Masque couvertes = p & ouvertes;
                if (toutes ? !(couvertes == ouvertes) : couvertes.Vide()) continue;
                // The two patrol boats' hits meet on the cells that join them.
                vu = true;
                const uint32_t w = 1u << (2 * (couvertes.Compte() - 1));
                PourChaqueCase(p & libres, [&](int32_t i) { poids[i] += w; });
            }
        }
        if (vu) return poids;
    }
    return std::nullopt;
}

// The cells of the mask with the highest score.
Masque Maximales(Masque m, const std::array<uint32_t, nombreCases>& score) {
    uint32_t meilleur = 0;
    Masque maximales;
    PourChaqueCase(m, [&](int32_t i) {
        if (score[i] > meilleur) {
            meilleur = score[i];
            maximales = {};
        }
        if (score[i] == meilleur) maximales |= Masque::De(CaseDe(i));
    });
    return maximales;
}

Masque Couleur(int32_t couleur) {
    Masque m;
    for (int32_t i = 0; i < nombreCases; ++i)
        if ((CaseDe(i).x + CaseDe(i).y) % 2 == couleur) m |= Masque::De(CaseDe(i));
    return m;
}

}  // namespace

Cellule ChoisitCibleDifficile(const JournalTirs& j, const std::function<double()>& rnd) {
    const Masque tirees = j.tirees(), libres = ~tirees;
    // Every position of every ship afloat that no shot rules out.
    std::array<uint32_t, nombreCases> recherche{};
    for (int32_t t = 1; t <= 4; ++t) {
        if (j.aFlot(t) == 0) continue;
        const Masque interdites = tirees & ~j.ouvertes(t);
        const auto n = static_cast<uint32_t>(j.aFlot(t));
        for (const Masque p : PositionsDe(t))
            if ((p & interdites).Vide()) PourChaqueCase(p & libres, [&](int32_t i) { recherche[i] += n; });
    }

    // Among the cells as likely for the ship followed, one of those likeliest to hold another too.
    if (const auto suivi = Suivi(j)) return Parmi(Maximales(Maximales(libres, *suivi), recherche), rnd);

    Masque possibles;
    PourChaqueCase(libres, [&](int32_t i) {
        if (recherche[i] > 0) possibles |= Masque::De(CaseDe(i));
    });
    // The first shot's colour is heads or tails; every ship afloat lies across both colours, so the cells of the
    // colour where one fits run out only on a record the game cannot make.
    static const std::array<Masque, 2> couleurs{Couleur(0), Couleur(1)};
    const int32_t couleur = j.tirs().empty() ? static_cast<int32_t>(rnd() < 0.5)
                                             : (j.tirs().front().c.x + j.tirs().front().c.y) % 2;
    if (const Masque m = possibles & couleurs[couleur]; !m.Vide()) possibles = m;
    if (possibles.Vide()) return Parmi(libres, rnd);
    if (rnd() < partUniforme) return Parmi(possibles, rnd);

    std::array<int32_t, nombreCases> place{};
    for (int32_t t = 1; t <= 4; ++t) {
        if (j.aFlot(t) == 0) continue;
        const Masque interdites = j.touchees() & ~j.ouvertes(t);
        for (const Masque p : PositionsDe(t))
            if ((p & interdites).Vide()) PourChaqueCase(p, [&](int32_t i) { place[i] += j.aFlot(t); });
    }
    // Room is at most 32: every position of every ship through one cell.
    static const auto parPlace = [] {
        std::array<double, 33> r{};
        for (int32_t n = 1; n <= 32; ++n) r[n] = std::pow(static_cast<double>(n), -aplanissement);
        return r;
    }();
    double total = 0.0;
    std::array<double, nombreCases> chances{};
    PourChaqueCase(possibles, [&](int32_t i) {
        double c = recherche[i] * parPlace[std::min(place[i], 32)];
        static_assert(exposantRecherche == 16);
        for (int32_t k = 0; k < 4; ++k) c *= c;
        chances[i] = c;
        total += c;
    });
    double r = rnd() * total;
    int32_t choisie = -1;
    PourChaqueCase(possibles, [&](int32_t i) {
        if (choisie < 0 && (r -= chances[i]) < 0.0) choisie = i;
    });
    return choisie >= 0 ? CaseDe(choisie) : Parmi(possibles, rnd);
}

Cellule ChoisitCibleNiveau(Niveau n, const JournalTirs& j, const std::function<double()>& rnd) {
    return n == Niveau::facile ? ChoisitCibleFacile(j, rnd) : ChoisitCibleDifficile(j, rnd);
}

}  // namespace vorn
