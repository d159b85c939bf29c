// The Facile and Difficile opponents, on hand-made positions and whole battles with a seeded generator.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "core/ciblage.h"
#include "core/navires.h"

namespace {

using vorn::Cellule;
using vorn::Grille;
using vorn::JournalTirs;
using vorn::Niveau;

// A player's fleet and the computer's record of its shots at it, resolved as the game resolves them.
struct Flotte {
    Grille grille{};
    std::array<int32_t, 6> intacts{0, 5, 4, 3, 2, 2};
    JournalTirs journal;

    void Pose(int32_t id, Cellule debut, bool selonX) {
        for (int32_t k = 0; k < vorn::LongueurNavire(id); ++k)
            grille[debut.x + (selonX ? k : 0)][debut.y + (selonX ? 0 : k)] = id;
    }
    void Tire(Cellule c) {
        ASSERT_GE(grille[c.x][c.y], 0) << "(" << c.x << ", " << c.y << ") tirée deux fois";
        const int32_t k = grille[c.x][c.y];
        grille[c.x][c.y] = -1;
        if (k > 0) --intacts[k];
        journal.Note({c, vorn::NavireNomme(k), k > 0 && intacts[k] == 0});
    }
    bool Coulee() const {
        for (int32_t s = 1; s <= 5; ++s)
            if (intacts[s]) return false;
        return true;
    }
};

std::function<double()> Generateur(uint32_t graine) {
    auto gen = std::make_shared<std::mt19937>(graine);
    return [gen] { return std::uniform_real_distribution<double>(0.0, 1.0)(*gen); };
}

// A fleet laid uniformly, largest ship first.
Flotte FlotteAuHasard(std::mt19937& gen) {
    Flotte f;
    for (int32_t s = 1; s <= 5; ++s) {
        const int32_t l = vorn::LongueurNavire(s);
        for (;;) {
            const bool selonX = gen() % 2;
            const Cellule d{int32_t(gen() % (selonX ? 10 - l : 9)), int32_t(gen() % (selonX ? 9 : 10 - l))};
            bool libre = true;
            for (int32_t k = 0; k < l; ++k) libre = libre && f.grille[d.x + (selonX ? k : 0)][d.y + (selonX ? 0 : k)] == 0;
            if (!libre) continue;
            f.Pose(s, d, selonX);
            break;
        }
    }
    return f;
}

Cellule Choisit(Niveau n, const JournalTirs& j, const std::function<double()>& rnd) {
    return vorn::ChoisitCibleNiveau(n, j, rnd);
}

class CiblageNiveaux : public ::testing::TestWithParam<Niveau> {};

// Every shot on a new cell, and the fleet sunk before the grid runs out, down to the last free cell.
TEST_P(CiblageNiveaux, EveryShotIsNewAndEveryFleetSinks) {
    std::mt19937 gen(16);
    const auto rnd = Generateur(7);
    for (int bataille = 0; bataille < 300; ++bataille) {
        Flotte f = FlotteAuHasard(gen);
        int tirs = 0;
        while (!f.Coulee()) {
            ASSERT_LT(tirs, 81);
            const Cellule c = Choisit(GetParam(), f.journal, rnd);
            ASSERT_TRUE(c.x >= 0 && c.x <= 8 && c.y >= 0 && c.y <= 8);
            f.Tire(c);
            if (HasFatalFailure()) return;
            ++tirs;
        }
    }
}

// The record alone decides: two fleets that gave the same answers so far draw the same next shot.
TEST_P(CiblageNiveaux, SeesOnlyTheResultsOfItsShots) {
    Flotte a, b;
    a.Pose(1, {0, 0}, true);
    b.Pose(1, {0, 0}, true);
    a.Pose(2, {0, 8}, true);  // b's cruiser lies elsewhere, where no shot has gone
    b.Pose(2, {8, 2}, false);
    for (const Cellule c : {Cellule{0, 0}, Cellule{4, 4}, Cellule{1, 0}, Cellule{5, 5}}) {
        a.Tire(c);
        b.Tire(c);
    }
    for (uint32_t graine = 0; graine < 20; ++graine)
        EXPECT_EQ(Choisit(GetParam(), a.journal, Generateur(graine)),
                  Choisit(GetParam(), b.journal, Generateur(graine)));
}

INSTANTIATE_TEST_SUITE_P(, CiblageNiveaux, ::testing::Values(Niveau::facile, Niveau::difficile),
                         [](const auto& info) { return info.param == Niveau::facile ? "Facile" : "Difficile"; });

TEST(CiblageDifficile, FinishesAHitShipBeforeSearching) {
    const struct {
        std::vector<Cellule> tirs;
        std::vector<Cellule> permises;  // where the next shot may go
    } cas[] = {
        // One hit on the cruiser: beside it.
        {{{4, 4}}, {{3, 4}, {5, 4}, {4, 3}, {4, 5}}},
        // Two hits in a row: along the row, at either end.
        {{{4, 4}, {5, 4}}, {{3, 4}, {6, 4}}},
        // Three hits and a miss past them: the one cell left to the cruiser.
        {{{4, 4}, {5, 4}, {6, 4}, {7, 4}}, {{3, 4}}},
    };
    for (const auto& c : cas) {
        Flotte f;
        f.Pose(2, {3, 4}, true);  // cruiser on (3..6, 4)
        for (const Cellule t : c.tirs) f.Tire(t);
        for (uint32_t graine = 0; graine < 30; ++graine) {
            SCOPED_TRACE(::testing::Message() << c.tirs.size() << " tirs, graine " << graine);
            const Cellule t = vorn::ChoisitCibleDifficile(f.journal, Generateur(graine));
            EXPECT_NE(std::find(c.permises.begin(), c.permises.end(), t), c.permises.end())
                << "(" << t.x << ", " << t.y << ")";
        }
    }
}

// With the escort alone afloat and every other cell fired on but a row's start and two lone cells, it fires
// only where three cells in a line are free.
TEST(CiblageDifficile, WithOneShipLeftFiresOnlyWhereItCanLie) {
    Flotte f;
    f.Pose(1, {0, 2}, true);
    f.Pose(2, {0, 4}, true);
    f.Pose(3, {1, 0}, true);  // escort on (1..3, 0)
    f.Pose(4, {0, 6}, true);
    f.Pose(5, {0, 8}, true);
    for (int32_t y = 0; y <= 8; ++y)
        for (int32_t x = 0; x <= 8; ++x) {
            const bool libre = (y == 0 && x <= 4) || (x == 8 && y == 8) || (x == 6 && y == 6);
            if (!libre && f.grille[x][y] >= 0) f.Tire({x, y});
        }
    ASSERT_EQ(f.journal.aFlot(3), 1);
    ASSERT_EQ(f.journal.aFlot(1) + f.journal.aFlot(2) + f.journal.aFlot(4), 0);
    for (uint32_t graine = 0; graine < 50; ++graine) {
        const Cellule t = vorn::ChoisitCibleDifficile(f.journal, Generateur(graine));
        EXPECT_TRUE(t.y == 0 && t.x <= 4) << "(" << t.x << ", " << t.y << ")";
    }
}

// A patrol boat alone in a nook, the carrier's one place in open water beside the other places of the patrol
// boat: the weighed draw all but never looks in the nook, yet some searching shots must, or a fleet laid there
// would always be found last. And no shot goes where neither ship can lie.
TEST(CiblageDifficile, SearchingItStillLooksWhereOnlyTheSmallestShipFits) {
    Flotte f;
    f.Pose(1, {0, 8}, true);   // carrier on (0..4, 8)
    f.Pose(2, {0, 0}, true);
    f.Pose(3, {0, 2}, true);
    f.Pose(4, {0, 4}, true);
    f.Pose(5, {8, 0}, false);  // patrol boat on (8, 0..1)
    for (int32_t y = 0; y <= 8; ++y)
        for (int32_t x = 0; x <= 8; ++x) {
            const bool libre = (y == 8 && x <= 4) || (x == 8 && y <= 1);
            if (!libre) f.Tire({x, y});
        }
    ASSERT_EQ(f.journal.aFlot(1) + f.journal.aFlot(4), 2);
    ASSERT_FALSE(f.journal.SuiviEnCours());
    int32_t recoin = 0;
    for (uint32_t graine = 0; graine < 400; ++graine) {
        const Cellule t = vorn::ChoisitCibleDifficile(f.journal, Generateur(graine));
        EXPECT_TRUE((t.y == 8 && t.x <= 4) || (t.x == 8 && t.y <= 1)) << "(" << t.x << ", " << t.y << ")";
        recoin += t.x == 8;
    }
    EXPECT_GT(recoin, 0);
}

// The two patrol boats share their texts. One sunk beside the other leaves the other's hit open, and the
// next shot goes on with it.
TEST(CiblageDifficile, APatrolBoatSunkBesideTheOtherLeavesItsHitOpen) {
    Flotte f;
    f.Pose(4, {0, 0}, true);  // (0..1, 0)
    f.Pose(5, {2, 0}, true);  // (2..3, 0)
    f.Tire({1, 0});
    f.Tire({2, 0});
    f.Tire({0, 0});  // the first sinks: its other cell can only be (1, 0)
    EXPECT_EQ(f.journal.aFlot(4), 1);
    EXPECT_EQ(f.journal.ouvertes(4), vorn::Masque::De({2, 0}));
    for (uint32_t graine = 0; graine < 20; ++graine) {
        const Cellule t = vorn::ChoisitCibleDifficile(f.journal, Generateur(graine));
        EXPECT_TRUE(t == (Cellule{3, 0}) || t == (Cellule{2, 1})) << "(" << t.x << ", " << t.y << ")";
    }
    f.Tire({3, 0});
    EXPECT_EQ(f.journal.aFlot(4), 0);
    EXPECT_FALSE(f.journal.SuiviEnCours());
}

// The patrol-boat hits left open after one of the two sinks: the other's cell beside it is closed only when
// nothing else could be, also at the grid's edges.
TEST(CiblageDifficile, APatrolBoatSunkClosesItsOtherCellOnlyWhenItIsKnown) {
    const struct {
        const char* nom;
        Cellule a, b;  // the two boats: a along x or y, b along x
        bool aSelonX;
        std::vector<Cellule> tirs;
        std::vector<Cellule> ouvertes;
    } cas[] = {
        // Two hits beside the sinking cell: either may be its other cell, both stay open.
        {"deux voisines", {1, 1}, {2, 2}, true, {{1, 1}, {2, 2}, {2, 1}}, {{1, 1}, {2, 2}}},
        {"au bord droit", {7, 0}, {0, 5}, true, {{8, 0}, {7, 0}}, {}},
        {"au bord bas", {0, 7}, {3, 5}, false, {{0, 8}, {0, 7}}, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Flotte f;
        f.Pose(4, c.a, c.aSelonX);
        f.Pose(5, c.b, true);
        for (const Cellule t : c.tirs) f.Tire(t);
        ASSERT_EQ(f.journal.aFlot(4), 1);
        vorn::Masque attendues;
        for (const Cellule o : c.ouvertes) attendues |= vorn::Masque::De(o);
        EXPECT_EQ(f.journal.ouvertes(4), attendues);
    }
}

// Most of its shots go anywhere, but a hit ship still draws some of them beside it.
TEST(CiblageFacile, FollowsUpSomeShotsAndSearchesTheWholeGrid) {
    Flotte f;
    f.Pose(1, {2, 4}, true);
    f.Tire({4, 4});
    int aCote = 0, noires = 0;
    const auto rnd = Generateur(3);
    for (int essai = 0; essai < 2000; ++essai) {
        const Cellule t = vorn::ChoisitCibleFacile(f.journal, rnd);
        aCote += std::abs(t.x - 4) + std::abs(t.y - 4) == 1;
        noires += (t.x + t.y) % 2;  // no checkerboard: both colours
    }
    EXPECT_GT(aCote, 2000 * 15 / 100);
    EXPECT_LT(aCote, 2000 * 30 / 100);
    EXPECT_GT(noires, 2000 * 35 / 100);

    // Two hits in a row: the shots it gives them go on along the row, not across it.
    f.Tire({5, 4});
    int enLigne = 0, enTravers = 0;
    for (int essai = 0; essai < 2000; ++essai) {
        const Cellule t = vorn::ChoisitCibleFacile(f.journal, rnd);
        enLigne += t.y == 4 && (t.x == 3 || t.x == 6);
        enTravers += (t.x == 4 || t.x == 5) && (t.y == 3 || t.y == 5);
    }
    EXPECT_LT(2 * enTravers, enLigne) << enTravers << " en travers, " << enLigne << " en ligne";
}

}  // namespace
