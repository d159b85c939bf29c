// Each level's strength as a property: the mean shots it needs to sink a fleet over seeded battles, played by the
// simulator's own loop.
#include <gtest/gtest.h>

#include <functional>

#include "core/flotteEnnemie.h"
#include "core/navires.h"
#include "sim/tireur.h"

namespace {

using vorn::Grille;
using vorn::Niveau;

// Mean shots over n battles, against the enemy's own fleets (the game's PlaceEnnemis at full strength) or against
// one fixed fleet, drawn as quelvorn-sim draws them: `quelvorn-sim --niveau L --fleet enemy --battles n --seed s`
// prints the same mean.
double Moyenne(Niveau niveau, int32_t batailles, uint64_t graine, const Grille* fixe = nullptr) {
    sim::Generateur gen(graine);
    const std::function<double()> rnd = [&gen] { return gen(); };
    sim::Tireur tireur(niveau, gen);
    std::array<int32_t, 6> flotte{};
    uint64_t somme = 0;
    for (int32_t b = 0; b < batailles; ++b) {
        Grille g{};
        int32_t strategie = 0;
        if (fixe) {
            g = *fixe;
            strategie = sim::Tirage(gen, 2);
        } else {
            vorn::PlaceEnnemis(g, flotte, vorn::nombreNavires, strategie, rnd, [] {});
        }
        const int32_t tirs = tireur.Bataille(g, strategie);
        EXPECT_GT(tirs, 0) << "le tir s'est arrêté";
        somme += static_cast<uint64_t>(tirs);
    }
    return static_cast<double>(somme) / batailles;
}

// Every ship with a cell on the last row or the last column, two of them in corners: a level that forgets the
// grid's far edges looks there last, or never.
Grille FlotteAuxDerniersRangs() {
    Grille g{};
    const auto pose = [&](int32_t id, int32_t x, int32_t y, bool selonX) {
        for (int32_t k = 0; k < vorn::LongueurNavire(id); ++k) g[x + (selonX ? k : 0)][y + (selonX ? 0 : k)] = id;
    };
    pose(1, 8, 2, false);  // last column
    pose(2, 1, 8, true);   // last row
    pose(3, 6, 8, true);   // last row, into the corner
    pose(4, 8, 0, false);  // top-right corner
    pose(5, 0, 7, false);  // bottom-left corner
    return g;
}

// Each bound sits about four standard errors from the level's long-run mean (quelvorn-sim, 20,000 battles and
// more): another seed or a harmless change in the order of the draws stays inside, a level made weaker or stronger
// by a slip of a shot or so does not. The seeded figures today: Facile 64.89 and 62.44, Normal 52.69 and 50.75,
// Difficile 40.88 and 44.50.
TEST(ForceNiveaux, EachLevelsMeanStaysWithinItsBounds) {
    const Grille derniers = FlotteAuxDerniersRangs();
    const struct {
        Niveau niveau;
        const char* nom;
        bool fixe;
        int32_t batailles;
        double min, max;
    } cas[] = {
        {Niveau::facile, "Facile, flottes ennemies", false, 1500, 64.0, 65.8},    // long run 64.90
        {Niveau::normal, "Normal, flottes ennemies", false, 1500, 51.3, 53.4},    // 52.36
        {Niveau::difficile, "Difficile, flottes ennemies", false, 1500, 40.15, 41.6},  // 40.87
        {Niveau::facile, "Facile, derniers rangs", true, 600, 60.8, 63.8},        // 62.29
        {Niveau::normal, "Normal, derniers rangs", true, 1500, 49.3, 52.3},       // 50.82
        {Niveau::difficile, "Difficile, derniers rangs", true, 600, 43.6, 45.45},  // 44.52
    };
    for (const auto& c : cas) {
        const double m = Moyenne(c.niveau, c.batailles, 2002, c.fixe ? &derniers : nullptr);
        EXPECT_GE(m, c.min) << c.nom;
        EXPECT_LE(m, c.max) << c.nom;
    }
}

}  // namespace
