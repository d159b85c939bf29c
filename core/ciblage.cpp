// The Facile and Difficile opponents: targeters that know the player's fleet only by their own shots' results.
#include "core/ciblage.h"

#include <algorithm>
#include <cmath>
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

// The search draws a cell with a chance of (positions through it / room there ^ aplanissement) ^ exposant:
// sharp enough to stay near the likeliest cells, flat enough that no layout is always looked at last. Tuned
// with quelvorn-sim (mean and worst layout).
constexpr int32_t exposantRecherche = 24;
constexpr double aplanissement = 0.75;

// Share of the search shots that take the smallest ship afloat and one of the places still open to it at
// random, then fire at that place's likeliest cell: a patrol boat tucked in a corner or among wrecks, where the
// weighed draw looks last, still comes up at every such shot. Tuned with quelvorn-sim (mean and worst layout).
constexpr double partTirage = 0.15;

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

Cellule ChoisitCibleDifficile(const JournalTirs& j, const std::function<double()>& rnd) {
    const Masque tirees = j.tirees();
    const Masque libres = ~tirees;
    std::array<uint32_t, nombreCases> poids{};
    bool vu = false;
    const auto ajoute = [&](Masque p, uint32_t w) {
        vu = true;
        PourChaqueCase(p & libres, [&](int32_t i) { poids[i] += w; });
    };

    // A hit ship first: only the positions of the ships hit that cover what is known of them. A lone patrol
    // boat afloat holds every open patrol-boat hit; with two afloat, each position holds at least one.
    for (const bool strict : {true, false}) {
        if (vu) break;
        for (int32_t t = 1; t <= 4; ++t) {
            const Masque ouvertes = j.ouvertes(t);
            if (ouvertes.Vide() || j.aFlot(t) == 0) continue;
            const Masque interdites = tirees & ~ouvertes;
            const bool toutes = strict && (t < 4 || j.aFlot(t) == 1);
            for (const Masque p : PositionsDe(t)) {
                if (!(p & interdites).Vide()) continue;
                const Masque couvertes = p & ouvertes;
                if (toutes ? !(couvertes == ouvertes) : couvertes.Vide()) continue;
                // More hits covered, likelier: the two patrol boats' hits meet on the cells that join them.
                ajoute(p, 1u << (2 * (couvertes.Compte() - 1)));
            }
        }
    }
    // Searching: every position of every ship afloat that no shot rules out.
    const bool enSuivi = vu;
    std::array<uint32_t, nombreCases> recherche{};
    for (int32_t t = 1; t <= 4; ++t) {
        if (j.aFlot(t) == 0) continue;
        const Masque interdites = tirees & ~j.ouvertes(t);
        for (const Masque p : PositionsDe(t))
            if ((p & interdites).Vide())
                PourChaqueCase(p & libres, [&](int32_t i) { recherche[i] += static_cast<uint32_t>(j.aFlot(t)); });
    }
    // Following a ship, among cells as likely for it, the one likeliest to hold another too.
    std::array<uint64_t, nombreCases> score{};
    for (int32_t i = 0; i < nombreCases; ++i)
        score[i] = enSuivi ? (uint64_t{poids[i]} << 24) + recherche[i] : recherche[i];
    if (!enSuivi) poids = recherche;

    if (!enSuivi && rnd() < partTirage) {
        int32_t t = 4;
        while (t > 1 && j.aFlot(t) == 0) --t;
        int32_t places = 0;
        for (const Masque p : PositionsDe(t)) places += (p & tirees).Vide();
        if (places > 0) {
            int32_t k = Tirage(rnd, places);
            Masque p;
            for (const Masque q : PositionsDe(t))
                if ((q & tirees).Vide() && k-- == 0) p = q;
            uint32_t meilleur = 0;
            Masque meilleures;
            PourChaqueCase(p, [&](int32_t i) {
                if (recherche[i] > meilleur) {
                    meilleur = recherche[i];
                    meilleures = {};
                }
                if (recherche[i] == meilleur) meilleures |= Masque::De(CaseDe(i));
            });
            return Parmi(meilleures, rnd);
        }
    }
    if (!enSuivi) {
        // Searching, it draws among the likeliest cells rather than always taking the likeliest: a fleet laid
        // where a fixed order looks last would beat it every time. And it weighs each cell against the room the
        // ships afloat have there around the hits alone, misses aside: the grid's edges and the wrecks leave
        // less room, which a fleet laid along the edges or against sunk ships would otherwise turn against it.
        std::array<uint32_t, nombreCases> place{};
        for (int32_t t = 1; t <= 4; ++t) {
            if (j.aFlot(t) == 0) continue;
            const Masque interdites = j.touchees() & ~j.ouvertes(t);
            for (const Masque p : PositionsDe(t))
                if ((p & interdites).Vide())
                    PourChaqueCase(p, [&](int32_t i) { place[i] += static_cast<uint32_t>(j.aFlot(t)); });
        }
        double total = 0.0;
        std::array<double, nombreCases> chances{};
        PourChaqueCase(libres, [&](int32_t i) {
            const double w = poids[i];
            double c = place[i] > 0 ? std::pow(static_cast<double>(place[i]), -aplanissement * exposantRecherche) : 0.0;
            for (int32_t k = 0; k < exposantRecherche; ++k) c *= w;
            chances[i] = c;
            total += c;
        });
        if (total > 0.0) {
            double r = rnd() * total;
            int32_t choisie = -1;
            PourChaqueCase(libres, [&](int32_t i) {
                if (choisie < 0 && chances[i] > 0.0 && (r -= chances[i]) < 0.0) choisie = i;
            });
            if (choisie >= 0) return CaseDe(choisie);
        }
    }
    uint64_t meilleur = 0;
    Masque meilleures;
    PourChaqueCase(libres, [&](int32_t i) {
        if (score[i] > meilleur) {
            meilleur = score[i];
            meilleures = {};
        }
        if (score[i] == meilleur) meilleures |= Masque::De(CaseDe(i));
    });
    return Parmi(meilleures, rnd);
}

Cellule ChoisitCibleNiveau(Niveau n, const JournalTirs& j, const std::function<double()>& rnd) {
    return n == Niveau::facile ? ChoisitCibleFacile(j, rnd) : ChoisitCibleDifficile(j, rnd);
}

}  // namespace vorn
