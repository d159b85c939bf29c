// The enemy's choice of target, driven by scripted draws.
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/cibleEnnemi.h"

namespace vorn {
// A cell reads (x, y) in failure messages.
void PrintTo(const Cellule& c, std::ostream* os) {
    *os << "(" << c.x << ", " << c.y << ")";
}
}  // namespace vorn

namespace {

using vorn::Cellule;
using vorn::Grille;

// The draw that gives Int(n * r) = k.
double R(int32_t k, int32_t n) {
    // The half step puts n × r in the middle of k's interval, so truncation gives exactly k. For
    // example, R(3, 9) = 3.5 / 9, and 9 times that is 3.5, which truncates to 3.
    return (k + 0.5) / n;
}

class CibleEnnemi : public ::testing::Test {
  protected:
    Grille grille{};
    vorn::MemoireTir m;
    int32_t modeTir = 0;
    // These are the scripted draws in the order ChoisitCible consumes them. A test that leaves any
    // behind has found a path that drew less than expected.
    std::deque<double> tirages;
    int appelsEvenements = 0;
    // The default of -1 never matches, because the counter is incremented before the comparison
    // and so is at least 1.
    int abandonAuAppel = -1;  // the evenements() call (1-based) at which the player quits

    // Both lambdas capture this, so the draws and the call count persist in the fixture across
    // calls to ChoisitCible. That is how tests check the counts afterwards.
    vorn::SourceCible Source() {
        return {[this] {
                    // A draw nobody scripted: fail instead of looping.
                    if (tirages.empty()) throw std::runtime_error("tirage non prévu");
                    const double r = tirages.front();
                    tirages.pop_front();
                    return r;
                },
                [this] { return ++appelsEvenements == abandonAuAppel; }};
    }

    // Scripts one checkerboard draw landing on (x, y) for colour P.
    void Damier(int32_t x, int32_t y, int32_t P) {
        tirages.push_back(R(y, 9));
        // The colour's cells sit on even columns when the row's parity matches P: even rows for P
        // = 0, odd rows for P = 1.
        const bool paires = (y % 2 == 0) == (P == 0);
        ASSERT_EQ(x % 2 == 0, paires) << "case hors de la couleur";
        // There are five even columns (0 to 8) and four odd columns (1 to 7). Either way, x / 2 is
        // the index, so x = 7 is scripted as R(3, 4).
        tirages.push_back(paires ? R(x / 2, 5) : R(x / 2, 4));
    }

    void Pose(int32_t id, std::initializer_list<Cellule> cases) {
        // Positive ids are ships and -1 is a fired cell. The zeroed grid counts as sea, so
        // FlotteDetruite of an empty grid is true.
        for (const Cellule c : cases) grille[c.x][c.y] = id;
    }
    void Tiree(std::initializer_list<Cellule> cases) { Pose(-1, cases); }

    void Suivi(int32_t mode, Cellule courante, int32_t sens, Cellule touche) {
        modeTir = mode;
        // The field order is current x, current y, sens, first-hit x, first-hit y. Both cells are
        // marked fired, as the game would have left them.
        m = {courante.x, courante.y, sens, touche.x, touche.y};
        Tiree({courante, touche});
    }

    // One enemy shot as the game plays it: choose, then fire.
    std::optional<Cellule> Tire(int32_t P = 0) {
        const auto c = vorn::ChoisitCible(grille, m, modeTir, P, Source());
        // Marking the chosen cell fired lets consecutive Tire calls see earlier shots, as in play.
        // A nullopt leaves the grid untouched.
        if (c) grille[c->x][c->y] = -1;
        return c;
    }
};

TEST_F(CibleEnnemi, StepStaysOnTheGridEdge) {
    const struct {
        Cellule c;
        int32_t sens;
        Cellule attendue;
    } cas[] = {{{4, 4}, 0, {4, 3}}, {{4, 4}, 1, {5, 4}}, {{4, 4}, 2, {4, 5}}, {{4, 4}, 3, {3, 4}},
               {{0, 0}, 0, {0, 0}}, {{0, 0}, 3, {0, 0}}, {{8, 8}, 1, {8, 8}}, {{8, 8}, 2, {8, 8}}};
    for (const auto& k : cas) {
        SCOPED_TRACE(testing::Message() << "(" << k.c.x << "," << k.c.y << ") sens " << k.sens);
        // Up, right, down and left are sens 0 to 3. A step off the grid returns the cell
        // unchanged.
        EXPECT_EQ(vorn::Step(k.c, k.sens), k.attendue);
    }
}

TEST_F(CibleEnnemi, ProbeTurnsClockwiseFromSensAndSkipsFiredOrOffGridCells) {
    const struct {
        const char* nom;
        Cellule premier;
        int32_t sens;
        std::vector<Cellule> tirees;
        Cellule cible;
        int32_t sensApres;
    } cas[] = {
        {"first direction free", {4, 4}, 0, {}, {4, 3}, 1},
        {"down fired, left next", {4, 4}, 2, {{4, 5}}, {3, 4}, 0},
        {"left and up fired, wraps to right", {4, 4}, 3, {{3, 4}, {4, 3}}, {5, 4}, 2},
        {"three fired, last is up", {4, 4}, 1, {{5, 4}, {4, 5}, {3, 4}}, {4, 3}, 1},
        {"corner: up off the grid", {0, 0}, 0, {}, {1, 0}, 2},
        {"corner: right and down off the grid", {8, 8}, 1, {}, {7, 8}, 0},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        grille = {};
        // premier is marked fired. An off-grid Step, which returns premier itself, therefore lands
        // on a fired cell and is passed over.
        Suivi(vorn::modeSondage, k.premier, k.sens, k.premier);
        for (const Cellule c : k.tirees) grille[c.x][c.y] = -1;

        EXPECT_EQ(Tire(), k.cible);
        EXPECT_EQ(modeTir, vorn::modeSondage);  // water: keep probing
        // After water the stored sens moves one step clockwise past the cell just fired. For
        // example, sens 3 with left fired tries up (0) and leaves sens at 1.
        EXPECT_EQ(m.sens, k.sensApres);
        EXPECT_EQ(m.x, k.premier.x);
        EXPECT_EQ(m.y, k.premier.y);
    }
}

TEST_F(CibleEnnemi, ProbeHittingAShipFollowsThatDirection) {
    Suivi(vorn::modeSondage, {4, 4}, 3, {4, 4});
    Tiree({{3, 4}});
    Pose(2, {{4, 3}, {4, 2}});

    EXPECT_EQ(Tire(), (Cellule{4, 3}));
    // A probe hit switches to the line. It moves the current cell onto the hit but keeps the first
    // hit at (4, 4), from which a return would start.
    EXPECT_EQ(modeTir, vorn::modeLigne);
    EXPECT_EQ(m.sens, 0);
    EXPECT_EQ(m.x, 4);
    EXPECT_EQ(m.y, 3);
    EXPECT_EQ(m.xTouche, 4);
    EXPECT_EQ(m.yTouche, 4);
}

TEST_F(CibleEnnemi, SearchHitDrawsTheFirstProbeDirectionAmongAllFour) {
    const Cellule voisines[4] = {{4, 3}, {5, 4}, {4, 5}, {3, 4}};
    for (int32_t sens = 0; sens < 4; ++sens) {
        SCOPED_TRACE(testing::Message() << "sens " << sens);
        grille = {};
        modeTir = vorn::modeRecherche;
        Pose(1, {{4, 4}});
        Damier(4, 4, 0);
        tirages.push_back(R(sens, 4));

        EXPECT_EQ(Tire(), (Cellule{4, 4}));
        EXPECT_EQ(modeTir, vorn::modeSondage);
        EXPECT_EQ(m.sens, sens);
        // Water all round: the next shot opens the drawn way.
        EXPECT_EQ(Tire(), voisines[sens]);
        // Probing the drawn direction consumes no draw.
        EXPECT_TRUE(tirages.empty());
    }
}

TEST_F(CibleEnnemi, ProbeWithEveryNeighbourFiredSearchesInTheSameTurn) {
    for (const bool navireTrouve : {false, true}) {
        SCOPED_TRACE(navireTrouve ? "search finds a ship" : "search finds water");
        grille = {};
        Suivi(vorn::modeSondage, {4, 4}, 2, {4, 4});
        Tiree({{4, 3}, {5, 4}, {4, 5}, {3, 4}});
        if (navireTrouve) Pose(3, {{2, 2}});
        Damier(2, 2, 0);
        // The direction draw exists only when the search hits. On water the memory stays as it
        // was, and the mode stays probing.
        if (navireTrouve) tirages.push_back(R(1, 4));

        EXPECT_EQ(Tire(), (Cellule{2, 2}));
        EXPECT_EQ(modeTir, vorn::modeSondage);
        EXPECT_TRUE(tirages.empty());
        const vorn::MemoireTir attendue =
            navireTrouve ? vorn::MemoireTir{2, 2, 1, 2, 2} : vorn::MemoireTir{4, 4, 2, 4, 4};
        EXPECT_EQ(m.x, attendue.x);
        EXPECT_EQ(m.y, attendue.y);
        EXPECT_EQ(m.sens, attendue.sens);
        EXPECT_EQ(m.xTouche, attendue.xTouche);
        EXPECT_EQ(m.yTouche, attendue.yTouche);
    }
}

TEST_F(CibleEnnemi, LineEndingInWaterResumesBeyondTheFirstHitTheOtherWay) {
    Pose(2, {{3, 4}, {4, 4}, {5, 4}, {6, 4}});
    Suivi(vorn::modeLigne, {5, 4}, 1, {4, 4});

    EXPECT_EQ(Tire(), (Cellule{6, 4}));
    EXPECT_EQ(modeTir, vorn::modeLigne);

    EXPECT_EQ(Tire(), (Cellule{7, 4}));
    // After water the line restarts from the first hit at (4, 4), with the direction reversed from
    // right (1) to left (3).
    EXPECT_EQ(modeTir, vorn::modeLigneRetour);
    EXPECT_EQ(m.x, 4);
    EXPECT_EQ(m.y, 4);
    EXPECT_EQ(m.sens, 3);

    EXPECT_EQ(Tire(), (Cellule{3, 4}));
    EXPECT_EQ(modeTir, vorn::modeLigneRetour);

    EXPECT_EQ(Tire(), (Cellule{2, 4}));
    EXPECT_EQ(modeTir, vorn::modeRecherche);
    // The ship's four cells are (3,4) to (6,4): (3,4) and (6,4) were fired by the line, and Suivi
    // marked (4,4) and (5,4).
    EXPECT_TRUE(vorn::FlotteDetruite(grille));
}

TEST_F(CibleEnnemi, LineBlockedAheadTurnsBeyondTheFirstHitOrSearches) {
    const struct {
        const char* nom;
        bool auDelaTiree;
        bool navireRecherche;
        Cellule cible;
        int32_t modeApres;
    } cas[] = {
        {"beyond the first hit is free", false, false, {3, 4}, vorn::modeLigneRetour},
        {"both ends fired, search finds water", true, false, {2, 2}, vorn::modeRecherche},
        {"both ends fired, search finds a ship", true, true, {2, 2}, vorn::modeSondage},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        grille = {};
        // Clearing the deque stops a draw left behind by a failed case from feeding the next one.
        tirages.clear();
        Suivi(vorn::modeLigne, {5, 4}, 1, {4, 4});
        Tiree({{6, 4}});
        if (k.auDelaTiree) Tiree({{3, 4}});
        // Both ends are fired, so the same turn falls back to a search and needs the checkerboard
        // draws.
        if (k.auDelaTiree) Damier(2, 2, 0);
        if (k.navireRecherche) {
            Pose(4, {{2, 2}});
            tirages.push_back(R(0, 4));
        }

        EXPECT_EQ(Tire(), k.cible);
        EXPECT_EQ(modeTir, k.modeApres);
        EXPECT_TRUE(tirages.empty());
        if (!k.auDelaTiree) {
            EXPECT_EQ(m.x, 3);
            EXPECT_EQ(m.sens, 3);
        }
    }
}

TEST_F(CibleEnnemi, LineAtTheGridEdgeCountsAsFiredOn) {
    Suivi(vorn::modeLigne, {8, 4}, 1, {7, 4});
    // Right of (8, 4) is off the grid, so the shot goes past the first hit (7, 4) to (6, 4).
    EXPECT_EQ(Tire(), (Cellule{6, 4}));
    EXPECT_EQ(modeTir, vorn::modeLigneRetour);

    Suivi(vorn::modeLigneRetour, {0, 4}, 3, {1, 4});
    // The grid is not reset here, so (2, 2) is still free water for the search.
    Damier(2, 2, 0);
    EXPECT_EQ(Tire(), (Cellule{2, 2}));
    EXPECT_EQ(modeTir, vorn::modeRecherche);
}

TEST_F(CibleEnnemi, FollowUpRunsFromOneShipIntoTheNextWithoutSearching) {
    Pose(4, {{2, 4}, {3, 4}});
    Pose(3, {{4, 4}, {5, 4}, {6, 4}});
    Damier(2, 4, 0);
    // The search lands on (2, 4), and this draw sends the probe right, toward the rest of the
    // line.
    tirages.push_back(R(1, 4));  // probe starts to the right

    // Every draw is scripted above: a search in between would run out of draws.
    const std::vector<std::pair<Cellule, int32_t>> attendus = {
        {{2, 4}, vorn::modeSondage},   {{3, 4}, vorn::modeLigne}, {{4, 4}, vorn::modeLigne},
        {{5, 4}, vorn::modeLigne},     {{6, 4}, vorn::modeLigne}, {{7, 4}, vorn::modeLigneRetour},
        {{1, 4}, vorn::modeRecherche},
    };
    // The line runs on through ship 3 after ship 4's cells. Water at (7, 4) turns it back past the
    // first hit to (1, 4). Only then does it return to searching.
    for (const auto& [cible, mode] : attendus) {
        SCOPED_TRACE(testing::Message() << "(" << cible.x << "," << cible.y << ")");
        EXPECT_EQ(Tire(), cible);
        EXPECT_EQ(modeTir, mode);
    }
    EXPECT_TRUE(vorn::FlotteDetruite(grille));
}

TEST_F(CibleEnnemi, ExhaustedColourTakes100DrawsThenAnyFreeCellWithoutFollowUp) {
    for (int32_t x = 0; x <= 8; ++x)
        for (int32_t y = 0; y <= 8; ++y)
            if ((x + y) % 2 == 0) grille[x][y] = -1;
    // The loop fired (2, 0), but Pose rewrites it as a ship. The even colour thus keeps one intact
    // cell, which the scripted draws never reach.
    Pose(5, {{1, 0}, {2, 0}});
    for (int i = 0; i < 101; ++i) Damier(0, 0, 0);  // the 101st is drawn, then replaced
    // Each fallback pair is row then column. (R(0,9), R(0,9)) gives the fired (0, 0), which is
    // drawn again. (R(0,9), R(1,9)) gives (1, 0).
    for (const double r : {R(0, 9), R(0, 9), R(0, 9), R(1, 9)}) tirages.push_back(r);  // (0,0) then (1,0)

    EXPECT_EQ(Tire(), (Cellule{1, 0}));
    EXPECT_TRUE(tirages.empty());
    EXPECT_EQ(appelsEvenements, 100 + 2 + 1);
    // A fallback hit does not start a probe: the mode stays on search, and the memory is left
    // alone.
    EXPECT_EQ(modeTir, vorn::modeRecherche);
    EXPECT_EQ(m.x, 0);  // memory untouched
    EXPECT_EQ(m.y, 0);
}

TEST_F(CibleEnnemi, AbandonDuringTheSearchChoosesNothing) {
    const struct {
        const char* nom;
        bool couleurEpuisee;
        int abandonAuAppel;
    } cas[] = {
        {"checkerboard, first pass", false, 1},
        {"checkerboard, second pass", false, 2},
        {"fallback draw", true, 101},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        grille = {};
        tirages.clear();
        appelsEvenements = 0;
        abandonAuAppel = k.abandonAuAppel;
        modeTir = vorn::modeRecherche;
        // The memory is zeroed so that m.xTouche == 0 afterwards shows no hit was recorded.
        m = {};
        if (k.couleurEpuisee) {
            // Every even column of row 0 is fired, so the scripted (0, 0) draws all miss until the
            // fallback.
            for (int32_t x = 0; x <= 8; x += 2) Tiree({{x, 0}});
            for (int i = 0; i < 101; ++i) Damier(0, 0, 0);
            tirages.push_back(R(0, 9));
            tirages.push_back(R(1, 9));
        } else {
            Tiree({{0, 0}});
            Damier(0, 0, 0);
            Damier(2, 2, 0);
        }
        Pose(1, {{1, 0}, {2, 2}});  // a ship under every candidate cell

        EXPECT_EQ(Tire(), std::nullopt);
        EXPECT_EQ(appelsEvenements, k.abandonAuAppel);
        EXPECT_EQ(modeTir, vorn::modeRecherche);
        EXPECT_EQ(m.xTouche, 0);
    }
}

TEST_F(CibleEnnemi, CheckerboardDrawsRowFirstThenAColumnOfItsColour) {
    const struct {
        int32_t P;
        double rLigne, rColonne;
        Cellule attendue;
    } cas[] = {
        {0, R(0, 9), 0.999, {8, 0}}, {0, R(1, 9), 0.999, {7, 1}}, {0, R(8, 9), 0.0, {0, 8}},
        {1, R(0, 9), 0.999, {7, 0}}, {1, R(1, 9), 0.999, {8, 1}}, {1, R(8, 9), 0.0, {1, 8}},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(testing::Message() << "P=" << k.P << " y=" << k.attendue.y);
        grille = {};
        modeTir = vorn::modeRecherche;
        tirages = {k.rLigne, k.rColonne};
        EXPECT_EQ(Tire(k.P), k.attendue);
    }

    // Over many searches each colour is covered whole and never left.
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> uniforme;
    for (const int32_t P : {0, 1}) {
        std::set<std::pair<int32_t, int32_t>> vues;
        for (int i = 0; i < 4000; ++i) {
            grille = {};
            modeTir = vorn::modeRecherche;
            const auto c = vorn::ChoisitCible(grille, m, modeTir, P,
                                              {[&] { return uniforme(gen); }, [] { return false; }});
            ASSERT_TRUE(c);
            ASSERT_EQ((c->x + c->y) % 2, P);
            vues.insert({c->x, c->y});
        }
        // Of the 81 cells, 41 have an even x + y and 40 an odd one.
        EXPECT_EQ(vues.size(), P == 0 ? 41u : 40u);
    }
}

TEST(FlotteDetruite, CountsOnlyIntactCellsInsideTheNineByNineGrid) {
    Grille g{};
    EXPECT_TRUE(vorn::FlotteDetruite(g));
    g[9][0] = 3;  // spare room, never part of the battle
    g[4][9] = 3;
    g[2][2] = -1;
    EXPECT_TRUE(vorn::FlotteDetruite(g));
    // A positive id inside 0 to 8 is the first cell that counts as intact.
    g[8][8] = 5;
    EXPECT_FALSE(vorn::FlotteDetruite(g));
}

}  // namespace
