// The campaign map set-up: where the start, the flagship, the groups and the escort land, draw by draw.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/placementCarte.h"

namespace {

using vorn::Carte;

// One digit per square, rows from the top.
Carte CarteDe(std::string_view chiffres) {
    Carte carte{};
    for (int i = 0; i < 81; ++i) carte[i % 9][i / 9] = chiffres.at(i) - '0';
    return carte;
}

std::string Dessin(const Carte& carte) {
    std::string texte;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) texte += std::to_string(carte[x][y]);
        texte += '\n';
    }
    return texte;
}

// A draw giving Int(r * n) = k.
double R(int k, int n) {
    return (k + 0.5) / n;
}

class Tirages {
  public:
    Tirages(std::initializer_list<double> suite) : suite_(suite) {}
    double operator()() {
        if (suite_.empty()) throw std::runtime_error("tirage de trop");
        const double r = suite_.front();
        suite_.pop_front();
        return r;
    }
    std::size_t Restants() const { return suite_.size(); }

  private:
    std::deque<double> suite_;
};

TEST(PlaceElementsCarte, OneRowMapFollowsTheDrawOrderAndTheEscortSparesPortsZonesAndStart) {
    Carte carte = CarteDe(
        "000000000"
        "000000000"
        "000000000"
        "000555000"
        "111111115"
        "000302000"
        "000000000"
        "000000000"
        "000000000");
    Tirages tirages{
        1.0,                        // start x: a draw of 1.0 still falls on the map, (8, 4), a port: again
        R(3, 9),                    // start (3, 4)
        R(3, 9),                    // flagship x: the start square, again
        R(8, 9),                    // the port, again
        R(4, 9),                    // flagship (4, 4), on the start's row
        R(4, 9), R(4, 9),           // group on the flagship: again
        R(3, 9), R(4, 9),           // on the start square: again
        R(0, 9), R(0, 9),           // forbidden zone: again
        R(4, 9), R(3, 9),           // port: again
        R(5, 9), R(4, 9), R(0, 2),  // (5, 4) strength 2, beside the flagship
        R(5, 9), R(4, 9),           // the same square again: no longer open sea
        R(0, 9), R(4, 9), R(1, 2),  // (0, 4) strength 3
        R(1, 9), R(4, 9), R(0, 2),  // (1, 4) strength 2
        R(2, 9), R(4, 9), R(1, 2),  // (2, 4) strength 3
        R(6, 9), R(4, 9), R(0, 2),  // (6, 4) strength 2
        R(7, 9), R(4, 9), R(1, 2),  // (7, 4) strength 3: the sixth group
    };
    const auto placement = vorn::PlaceElementsCarte(carte, std::ref(tirages));
    EXPECT_EQ(tirages.Restants(), 0u);
    EXPECT_EQ(placement.flotteX, 3);
    EXPECT_EQ(placement.flotteY, 4);
    EXPECT_EQ(placement.amiralX, 4);
    EXPECT_EQ(placement.amiralY, 4);
    // The file's groups 3 and 2 and the drawn group at (5, 4) become 4; the start beside the flagship
    // stays the fleet's open sea.
    EXPECT_EQ(Dessin(carte), Dessin(CarteDe("000000000"
                                            "000000000"
                                            "000000000"
                                            "000555000"
                                            "323184235"
                                            "000404000"
                                            "000000000"
                                            "000000000"
                                            "000000000")));
}

// The grid is stored column by column: a ring not cut at the top or bottom edge would reach the far end of
// the neighbouring column, which these maps watch (row 8 on the first, row 0 on the others).
TEST(PlaceElementsCarte, EscortRingIsCutAtTheMapEdge) {
    const struct {
        const char* nom;
        Carte carte;
        int amiralX, amiralY;
        std::vector<int> groupesX;  // six groups of strength 2 on row 0
        Carte attendue;
    } cas[] = {
        {"amiral en haut",
         CarteDe("111111111"
                 "202020202"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000000"
                 "333333333"),
         4,
         0,
         {1, 2, 3, 5, 6, 7},
         CarteDe("122484221"
                 "202040202"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000000"
                 "333333333")},
        {"amiral en bas a gauche",
         CarteDe("111111111"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000000"
                 "110000000"
                 "111000000"),
         0,
         8,
         {1, 2, 3, 4, 5, 6},
         CarteDe("122222211"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000000"
                 "440000000"
                 "841000000")},
        {"amiral en bas a droite",
         CarteDe("111111111"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000011"
                 "000000111"),
         8,
         8,
         {1, 2, 3, 4, 5, 6},
         CarteDe("122222211"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000000"
                 "000000044"
                 "000000148")},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        Carte carte = k.carte;
        std::vector<double> suite{R(0, 9), R(k.amiralX, 9)};  // start (0, 0), flagship at once
        for (const int x : k.groupesX) suite.insert(suite.end(), {R(x, 9), R(0, 9), R(0, 2)});
        std::size_t i = 0;
        const auto placement = vorn::PlaceElementsCarte(carte, [&] { return suite.at(i++); });
        EXPECT_EQ(i, suite.size());
        EXPECT_EQ(placement.amiralX, k.amiralX);
        EXPECT_EQ(placement.amiralY, k.amiralY);
        EXPECT_EQ(Dessin(carte), Dessin(k.attendue));
    }
}

TEST(PlaceElementsCarte, SixGroupsLandOnOpenSeaWithAnyDraws) {
    // The flagship's only neighbours are a port and forbidden zones, so every group keeps its drawn strength.
    const Carte depart = CarteDe(
        "011111110"
        "100101001"
        "050010010"
        "111111111"
        "000000000"
        "110011011"
        "000000000"
        "000505000"
        "000010000");
    std::mt19937_64 generateur(2002);
    std::uniform_real_distribution<double> uniforme;
    for (int partie = 0; partie < 300; ++partie) {
        Carte carte = depart;
        const auto placement = vorn::PlaceElementsCarte(carte, [&] { return uniforme(generateur); });
        EXPECT_EQ(placement.amiralX, 4);
        EXPECT_EQ(placement.amiralY, 8);
        EXPECT_EQ(placement.flotteY, 0);
        EXPECT_EQ(depart[placement.flotteX][0], 1);
        int groupes = 0;
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) {
                const bool flotte = x == placement.flotteX && y == placement.flotteY;
                const bool amiral = x == 4 && y == 8;
                if (carte[x][y] == 2 || carte[x][y] == 3) {
                    ++groupes;
                    EXPECT_EQ(depart[x][y], 1) << x << "," << y;
                } else if (amiral) {
                    EXPECT_EQ(carte[x][y], 8);
                } else {
                    EXPECT_EQ(carte[x][y], depart[x][y]) << x << "," << y << (flotte ? " (flotte)" : "");
                }
            }
        }
        ASSERT_EQ(groupes, 6) << Dessin(carte);
    }
}

TEST(PlaceElementsCarte, UnusableMapIsRefusedInsteadOfDrawingForever) {
    Carte carte = CarteDe(
        "111111100"
        "000000000"
        "000000000"
        "000000000"
        "000000000"
        "000000000"
        "000000000"
        "000000000"
        "000000000");
    const Carte avant = carte;
    int tirages = 0;
    EXPECT_THROW(vorn::PlaceElementsCarte(carte, [&] { return ++tirages, 0.0; }), std::invalid_argument);
    EXPECT_EQ(tirages, 0);
    EXPECT_EQ(Dessin(carte), Dessin(avant));
}

}  // namespace
