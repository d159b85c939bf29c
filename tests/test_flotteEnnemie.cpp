// The computer's fleet laid at random: composition, shapes and the order of draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <stdexcept>
#include <vector>

#include "core/flotteEnnemie.h"
#include "core/navires.h"
#include "tests/harnais.h"

namespace {

using vorn::Grille;
using vorn::test::R;
using vorn::test::SuiteTirages;

struct Partie {
    Grille grille{};
    std::array<int32_t, 6> flotte{77, 77, 77, 77, 77, 77};
    int32_t strategie = -1;
    int evenements = 0;

    void Place(int32_t force, const std::function<double()>& rnd) {
        vorn::PlaceEnnemis(grille, flotte, force, strategie, rnd, [this] { ++evenements; });
    }
};

TEST(PlaceEnnemis, StrengthGivesShipsAndCellsLaidStraightShortOfIndex8) {
    const struct {
        int32_t force;
        std::vector<int32_t> navires;
        int cellules;
    } cas[] = {{5, {1, 2, 3, 4, 5}, 16}, {4, {2, 3, 4, 5}, 11}, {3, {2, 3, 4}, 9}, {2, {2, 3}, 7}};
    std::mt19937_64 gen(2002);
    std::uniform_real_distribution<double> uniforme;
    for (const auto& k : cas) {
        for (int essai = 0; essai < 300; ++essai) {
            SCOPED_TRACE(testing::Message() << "force " << k.force << ", essai " << essai);
            Partie p;
            p.Place(k.force, [&] { return uniforme(gen); });

            ASSERT_TRUE(p.strategie == 0 || p.strategie == 1);
            for (int32_t i = 0; i < 6; ++i) {
                const bool slot = i >= 1 && i <= k.force;
                ASSERT_EQ(p.flotte[i], slot ? k.navires[i - 1] : 77) << "slot " << i;
            }

            int cellules = 0;
            for (int32_t x = 0; x < 10; ++x)
                for (int32_t y = 0; y < 10; ++y) cellules += p.grille[x][y] != 0;
            ASSERT_EQ(cellules, k.cellules);

            for (const int32_t s : k.navires) {
                std::vector<vorn::Cellule> c;
                for (int32_t x = 0; x < 10; ++x)
                    for (int32_t y = 0; y < 10; ++y)
                        if (p.grille[x][y] == s) c.push_back({x, y});
                // Cells come sorted by x then y, so a straight ship is a run of consecutive cells.
                ASSERT_EQ(static_cast<int32_t>(c.size()), vorn::LongueurNavire(s)) << "navire " << s;
                const bool selonX = c.front().y == c.back().y;
                for (size_t j = 1; j < c.size(); ++j) {
                    ASSERT_EQ(c[j].x, c[0].x + (selonX ? int32_t(j) : 0)) << "navire " << s;
                    ASSERT_EQ(c[j].y, c[0].y + (selonX ? 0 : int32_t(j))) << "navire " << s;
                }
                ASSERT_LE(selonX ? c.back().x : c.back().y, 7) << "navire " << s;
            }
        }
    }
}

// Worked out by hand from the draws: strategieRecherche first, then a column, a row and an orientation per
// attempt, slot by slot. The first two ships start where they were drawn, their row and column differing.
TEST(PlaceEnnemis, ScriptedDrawsLayEachShipAtItsDrawnColumnAndRow) {
    std::deque<double> tirages = {
        R(1, 2),                    // strategieRecherche = 1
        R(1, 9), R(2, 9), R(0, 2),  // carrier along x from column 1 in row 2
        R(7, 9), R(3, 9), R(1, 2),  // cruiser along y in column 7 from row 3
        R(7, 9), R(1, 9), R(1, 2),  // escort along y from (7, 1): meets the cruiser, drawn again
        R(8, 9), R(8, 9), R(0, 2),  // escort along x in row 8, start 8 lowered to 5
        R(0, 9), R(7, 9), R(1, 2),  // patrol boat along y in column 0, start 7 lowered to 6
        R(0, 9), R(5, 9), R(0, 2),  // patrol boat along x from (0, 5), touching the other
    };
    Partie p;
    p.Place(5, SuiteTirages(tirages));

    EXPECT_EQ(vorn::test::Dessin(p.grille),
              ".........\n"
              ".........\n"
              ".11111...\n"
              ".......2.\n"
              ".......2.\n"
              "55.....2.\n"
              "4......2.\n"
              "4........\n"
              ".....333.\n");
    EXPECT_EQ(p.strategie, 1);
    EXPECT_EQ(p.flotte, (std::array<int32_t, 6>{77, 1, 2, 3, 4, 5}));
    EXPECT_EQ(p.evenements, 6);
    EXPECT_TRUE(tirages.empty());
}

TEST(PlaceEnnemis, DrawsStrategyThenColumnRowAndOrientationPerAttempt) {
    std::deque<double> tirages = {
        0.7,                        // strategieRecherche = 1
        R(8, 9), R(8, 9), R(0, 2),  // cruiser along x at row 8, start 8 lowered to 4
        R(6, 9), R(8, 9), R(0, 2),  // escort along x, start 5: overlaps, drawn again
        R(8, 9), R(7, 9), R(1, 2),  // escort along y in column 8, start 7 lowered to 5
    };
    Partie p;
    p.Place(2, SuiteTirages(tirages));

    Grille attendue{};
    for (int32_t x = 4; x <= 7; ++x) attendue[x][8] = 2;
    for (int32_t y = 5; y <= 7; ++y) attendue[8][y] = 3;
    EXPECT_EQ(p.grille, attendue);
    EXPECT_EQ(p.strategie, 1);
    EXPECT_EQ(p.evenements, 3);
    EXPECT_TRUE(tirages.empty());
}

TEST(PlaceEnnemis, RefusesAStrengthOutsideTwoToFive) {
    for (const int32_t force : {0, 1, 6}) {
        Partie p;
        EXPECT_THROW(p.Place(force, [] { return 0.0; }), std::invalid_argument) << "force " << force;
    }
}

}  // namespace
