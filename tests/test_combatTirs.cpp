// Shots of both sides, called directly on the board: markers, weapons, texts, times and the end.
#include <filesystem>
#include <map>

#include "tests/harnais.h"

namespace vorn::test {
namespace {

// File names only, so the checks don't depend on the data folder.
std::vector<std::string> Sons() {
    std::vector<std::string> v;
    for (const std::string& s : plat::SonsJoues()) v.push_back(std::filesystem::path(s).filename().string());
    return v;
}

bool MarqueD(const FrmBase& b, int32_t x, int32_t y, bool touche) {
    // Markers on the right screen come from sheet row 54: a hit from x 448, a miss from x 416.
    return b.pctEcranD.pic().memeRegion(8 + 32 * x, 3 + 32 * y, b.pctBase.pic(), touche ? 448 : 416, 54, 32,
                                        32);
}

bool BanniereMontre(const FrmBase& b, const std::string& nom) {
    const plat::Controle& t = b.pctTir;
    // The banner fills the full 800 x 143 width from y 17 and shows the named picture.
    return t.visible() && t.left() == 0 && t.top() == 17 && t.width() == 800 && t.height() == 143 &&
           t.pic().memeRegion(0, 0, plat::Image::Charge(cheminDonnees + nom), 0, 0, 800, 143);
}

// Enemy-grid helpers: they place ships, fire in a mission, and read back every fired cell with its
// marker.
class CombatTirJoueur : public Plateau {
  protected:
    // Ship s over the cells given.
    void Navire(int32_t s, std::initializer_list<Cellule> cellules) {
        // The grid is indexed [x][y], and each cell holds the ship number.
        for (const Cellule& c : cellules) base->grilleEnnemi[c.x][c.y] = s;
    }
    void TirMission(int32_t x, int32_t y) {
        // Mission fire expects the suspended state that a click on the grid leaves.
        base->etat = Etat::MTourSuspendu;
        base->TirJoueurMission(x, y);
    }
    // Every cell fired on, as a set of marked cells: true for a hit marker.
    std::map<std::pair<int32_t, int32_t>, bool> Marques(const Grille& avant) const {
        // A cell counts as fired when it was 0 or more before and is -1 now, and as a hit when it
        // held a ship. Cells already at -1 are left out, and each found cell must also show its
        // marker.
        std::map<std::pair<int32_t, int32_t>, bool> m;
        for (int32_t x = 0; x <= 8; ++x)
            for (int32_t y = 0; y <= 8; ++y)
                if (avant[x][y] >= 0 && base->grilleEnnemi[x][y] == -1) {
                    m[{x, y}] = avant[x][y] > 0;
                    EXPECT_TRUE(MarqueD(*base, x, y, avant[x][y] > 0)) << x << ", " << y;
                }
        return m;
    }
};

// A cell fired on before gives the turn back at once, in both kinds of battle.
TEST_F(CombatTirJoueur, ACellAlreadyFiredOnCostsNothingAndKeepsTheWeaponArmed) {
    base->grilleEnnemi[3][3] = -1;
    base->grilleEnnemi[4][4] = 2;
    const double t0 = plat::Timer();
    base->etat = Etat::TourSuspendu;
    base->TirJoueurCombat(3, 3);
    EXPECT_EQ(base->etat, Etat::TourJoueur);
    // -1 arms both weapons here; a use sets them to 0, as the weapon tests show.
    base->superTir = -1;
    base->chercheur = -1;
    TirMission(3, 3);
    EXPECT_EQ(base->etat, Etat::MTourJoueur);
    EXPECT_EQ(base->superTir, -1);
    EXPECT_EQ(base->chercheur, -1);
    // No time passes, no sound plays, and the ship at (4, 4) is untouched, so nothing was fired.
    EXPECT_EQ(plat::Timer(), t0);
    EXPECT_TRUE(plat::SonsJoues().empty());
    EXPECT_EQ(base->grilleEnnemi[4][4], 2);
}

TEST_F(CombatTirJoueur, MissAndHitTakeTheirTimeSinkingSaysNothingAndTheLastCellWins) {
    // Ship 2 has two cells and ship 3 one, so (0, 0) is the last cell left.
    Navire(2, {{5, 5}, {5, 6}});
    Navire(3, {{0, 0}});
    struct Cas {
        Cellule c;
        bool touche;
        double duree;
        int32_t etat;
    };
    // A miss takes over 2 seconds and a hit over 3.9. A hit that sinks a ship plays the same as
    // any hit, and only the last cell wins.
    for (const Cas& c : {Cas{{1, 1}, false, 2.0, Etat::TirEnnemi}, Cas{{5, 5}, true, 3.9, Etat::TirEnnemi},
                         Cas{{5, 6}, true, 3.9, Etat::TirEnnemi}, Cas{{0, 0}, true, 3.9, Etat::Victoire}}) {
        SCOPED_TRACE(testing::Message() << c.c.x << ", " << c.c.y);
        plat::SonsJoues().clear();
        base->etat = Etat::TourSuspendu;
        const double t0 = plat::Timer();
        base->TirJoueurCombat(c.c.x, c.c.y);
        EXPECT_GT(plat::Timer() - t0, c.duree);
        EXPECT_EQ(base->etat, c.etat);
        EXPECT_EQ(base->grilleEnnemi[c.c.x][c.c.y], -1);
        EXPECT_TRUE(MarqueD(*base, c.c.x, c.c.y, c.touche));
        const auto sons = Sons();
        ASSERT_GE(sons.size(), 1u);
        EXPECT_EQ(sons[0], "data0003");
        // data0000 follows data0003 only on a hit.
        EXPECT_EQ(sons.size() > 1 && sons[1] == "data0000", c.touche);
        if (c.etat != Etat::Victoire) {
            EXPECT_TRUE(textes.empty());
            // Outside victory, the shot panel shows the 212 x 35 piece of the sheet at (160, 108).
            EXPECT_TRUE(base->pctTir.pic().memeRegion(0, 0, base->pctBase.pic(), 160, 108, 212, 35));
        }
        if (c.touche) {
            // The enemy icons are redrawn from the sheet after a hit.
            EXPECT_TRUE(base->pctBat.pic().memeRegion(0, 0, base->pctBase.pic(), 372, 172, 40, 70));
        }
    }
    // The win ends with data0001, the banner, the icons hidden and the alert unlit.
    EXPECT_EQ(Sons().back(), "data0001");
    EXPECT_TRUE(BanniereMontre(*base, "data0204"));
    EXPECT_FALSE(base->pctBat.visible());
    EXPECT_TRUE(base->pctBH.pic().memeRegion(206, 1, base->pctBase.pic(), 368, 0, 48, 48));
    EXPECT_EQ(textes, (std::vector<std::string>{
                          "FIN DU COMBAT  ENNEMI EN DEROUTE   ", "               VOUS AVEZ GAGNE     ",
                          "VOUS POUVEZ REJOINDRE VOTRE BASE   ", "                   VICTOIRE"}));
}

TEST_F(CombatTirJoueur, ChercheurRaysRunToTheEdgePassFiredCellsAndStopOnAShip) {
    Navire(1, {{4, 2}, {5, 4}, {6, 4}});
    Navire(2, {{4, 7}, {4, 8}});
    Navire(3, {{8, 8}});
    base->grilleEnnemi[4][5] = -1;
    const Grille avant = base->grilleEnnemi;
    base->chercheur = -1;
    base->superTir = -1;
    // From (4, 4) four rays go out. Up, (4, 3) misses and (4, 2) is hit and stops the ray. Down,
    // the ray passes the fired (4, 5), misses (4, 6) and stops on (4, 7), so (4, 8) is kept. Left
    // runs to the edge, and right stops on (5, 4).
    TirMission(4, 4);
    const std::map<std::pair<int32_t, int32_t>, bool> attendues{
        {{4, 4}, false}, {{4, 3}, false}, {{4, 2}, true},  {{4, 6}, false}, {{4, 7}, true},
        {{3, 4}, false}, {{2, 4}, false}, {{1, 4}, false}, {{0, 4}, false}, {{5, 4}, true}};
    EXPECT_EQ(Marques(avant), attendues);
    // Only the seeker is used; the other weapon stays armed.
    EXPECT_EQ(base->chercheur, 0);
    EXPECT_EQ(base->superTir, -1);
    EXPECT_EQ(base->etat, Etat::MTirEnnemi);
    // One data0000 for the whole shot, though it hit three cells.
    EXPECT_EQ(Sons(), (std::vector<std::string>{"data0003", "data0000"}));
}

TEST_F(CombatTirJoueur, ChercheurOnAnEmptyRowAndColumnMarksThemAllAsMisses) {
    Navire(3, {{0, 0}, {1, 0}, {2, 0}});
    const Grille avant = base->grilleEnnemi;
    base->chercheur = -1;
    TirMission(5, 3);
    const auto marques = Marques(avant);
    // Row 3 and column 5 have 9 cells each and share (5, 3): 17 misses.
    EXPECT_EQ(marques.size(), 17u);
    for (const auto& [c, touche] : marques) {
        EXPECT_TRUE(c.first == 5 || c.second == 3);
        EXPECT_FALSE(touche);
    }
    EXPECT_EQ(base->etat, Etat::MTirEnnemi);
    EXPECT_EQ(Sons(), std::vector<std::string>{"data0003"});
}

TEST_F(CombatTirJoueur, SuperTirAtACornerTreatsTheFourCellsInsideAndLeavesFiredOnes) {
    Navire(4, {{1, 0}, {2, 0}});
    Navire(3, {{8, 8}});
    base->grilleEnnemi[0][1] = -1;
    const Grille avant = base->grilleEnnemi;
    base->superTir = -1;
    // The block spans one cell around (0, 0), so only (0..1, 0..1) lies inside. (0, 1) was fired
    // before and is skipped, and (2, 0) is out of reach and keeps ship 4.
    TirMission(0, 0);
    const std::map<std::pair<int32_t, int32_t>, bool> attendues{
        {{0, 0}, false}, {{1, 0}, true}, {{1, 1}, false}};
    EXPECT_EQ(Marques(avant), attendues);
    EXPECT_EQ(base->grilleEnnemi[2][0], 4);
    EXPECT_EQ(base->superTir, 0);
    EXPECT_EQ(base->etat, Etat::MTirEnnemi);
}

TEST_F(CombatTirJoueur, LastCellsTakenByAWeaponEndTheBattleWithTheSquadronsTexts) {
    struct Cas {
        int32_t codeCarte;
        bool banniere;
        std::vector<std::string> textes;
    };
    for (const Cas& c : {Cas{8,
                             true,
                             {"FLOTTE AMIRALE ENNEMIE DETRUITE", "LA VICTOIRE EST TOTALE         ",
                              "FELICITATIONS COMMANDANT       ", "VOTRE MISSION EST UN SUCCES    "}},
                         Cas{3,
                             false,
                             {"FIN DU COMBAT        ", "ENNEMI REPOUSSE      ", "LA ZONE EST LIBRE    ",
                              "VOUS POUVEZ CONTINUER VOTRE MISSION"}}}) {
        SCOPED_TRACE(c.codeCarte);
        textes.clear();
        // Clears the last pass's end of game and reloads the pictures it changed.
        base->RemiseFinPartie();
        base->ChargeImages();
        base->pctBat.setVisible(true);
        base->grilleEnnemi = {};
        // Fired at (4, 3), the block reaches both (3, 3) and (4, 4), so the one shot sinks the
        // last ship.
        Navire(2, {{3, 3}, {4, 4}});
        base->flotteX = 6;
        base->flotteY = 2;
        // The map code at the fleet's square picks the texts: 8 adds the banner, 3 keeps the
        // 212-wide shot panel.
        base->carte[6][2] = c.codeCarte;
        base->superTir = -1;
        TirMission(4, 3);
        EXPECT_EQ(base->etat, Etat::MVictoire);
        EXPECT_EQ(textes, c.textes);
        EXPECT_EQ(BanniereMontre(*base, "data0204"), c.banniere);
        if (!c.banniere) {
            EXPECT_EQ(base->pctTir.width(), 212);
        }
        EXPECT_FALSE(base->pctBat.visible());
        EXPECT_EQ(Sons().back(), "data0001");
    }
}

// ---- The enemy's fire.

class CombatTirEnnemi : public Plateau {
  protected:
    // Any draw fails the test. The fleet starts whole, and the player callback records the first
    // time each sound is heard and each change of the window's top.
    void SetUp() override {
        Plateau::SetUp();
        // The fire below is aimed through the follow-up: any draw is a fault of the test.
        plat::RemplaceHasard([] {
            ADD_FAILURE() << "unexpected draw";
            return 0.5;
        });
        base->navireAFlot = {0, -1, -1, -1, -1, -1};
        base->navireIntacts = {0, 5, 4, 3, 2, 2};
        plat::DefinitJoueur([this] {
            for (const std::string& s : Sons())
                if (!premiers.count(s)) premiers[s] = plat::Timer();
            if (hauts.empty() || hauts.back() != base->top()) hauts.push_back(base->top());
        });
    }
    void TearDown() override {
        plat::RemplaceHasard({});
        Plateau::TearDown();
    }

    // The next shot goes to (x, y): the follow-up along a line reaches it without drawing.
    void Vise(int32_t x, int32_t y, bool mission) {
        // Makes the next shot land on (x, y) with no draw.
        MemoireTir& m = mission ? base->tirMissionStatic : base->tirCombatStatic;
        base->modeTir = 2;
        // The remembered shot is one row away, below (y + 1) unless y is the bottom row 8, where
        // it is above. The direction is 0 or 2 to match. For example, Vise(2, 2) stores {2, 3, 0,
        // 2, 3}.
        const int32_t depuis = y < 8 ? y + 1 : y - 1;
        m = {x, depuis, y < 8 ? 0 : 2, x, depuis};
    }
    void Tire(bool mission) {
        // The state must be the enemy's turn of the matching kind before its fire runs.
        base->etat = mission ? Etat::MTirEnnemi : Etat::TirEnnemi;
        // t0 is taken just before the shot, so the sound times below are measured from it.
        t0 = plat::Timer();
        if (mission)
            base->TirEnnemiMission();
        else
            base->TirEnnemiCombat();
    }

    std::map<std::string, double> premiers;  // the first moment each sound had been heard
    std::vector<int> hauts;                  // the window's top edge, as it changed
    double t0 = 0;
};

TEST_F(CombatTirEnnemi, HitTextsNameTheShipAndItsLastCellAndTheMissionLosesTheShip) {
    struct Cas {
        int32_t navire, intacts;
        bool mission;
        const char* texte;
    };
    for (const Cas& c :
         {Cas{1, 2, false, "PORTE AVIONS TOUCHE "}, Cas{1, 1, false, "PORTE AVIONS ENDOMMAGE  "},
          Cas{1, 1, true, "PORTE AVIONS ENDOMMAGE  "}, Cas{2, 4, false, "CROISEUR TOUCHE     "},
          Cas{2, 1, true, "CROISEUR PERDU      "}, Cas{3, 2, true, "ESCORTEUR TOUCHE    "},
          Cas{3, 1, false, "ESCORTEUR PERDU     "}, Cas{4, 2, false, "VEDETTE TOUCHEE     "},
          Cas{4, 1, true, "VEDETTE PERDUE      "}, Cas{5, 2, true, "VEDETTE TOUCHEE     "},
          Cas{5, 1, false, "VEDETTE PERDUE      "}}) {
        SCOPED_TRACE(testing::Message() << "ship " << c.navire << ", " << c.intacts << " left, "
                                        << (c.mission ? "mission" : "combat"));
        textes.clear();
        base->grilleJoueur = {};
        base->grilleJoueur[2][2] = c.navire;
        base->grilleJoueur[7][7] = c.navire == 3 ? 4 : 3;  // the fleet lives on
        // Cells left before the hit: one left loses the ship in a mission, while in a single
        // battle it stays afloat.
        base->navireIntacts[c.navire] = c.intacts;
        base->navireAFlot[c.navire] = -1;
        Vise(2, 2, c.mission);
        Tire(c.mission);
        EXPECT_EQ(textes, (std::vector<std::string>{c.texte, "A VOUS"}));
        EXPECT_EQ(base->navireIntacts[c.navire], c.intacts - 1);
        // Only a mission marks the ship lost, and only when its last cell is hit.
        EXPECT_EQ(base->navireAFlot[c.navire], c.mission && c.intacts == 1 ? 0 : -1);
        EXPECT_EQ(base->etat, c.mission ? Etat::MTourJoueur : Etat::TourJoueur);
        EXPECT_EQ(base->grilleJoueur[2][2], -1);
    }
}

TEST_F(CombatTirEnnemi, WaterComesAfter2Point1SecondsAHitAfter1Point3WithItsMaskedMarkerAndTheShake) {
    base->grilleJoueur[6][8] = 3;
    base->grilleJoueur[6][7] = 3;
    Vise(5, 8, false);
    Tire(false);
    // A miss on water plays data0008 between 2.1 and 2.2 seconds after the shot, and draws the
    // miss marker on the left screen.
    EXPECT_GT(premiers.at("data0008") - t0, 2.1);
    EXPECT_LT(premiers.at("data0008") - t0, 2.2);
    EXPECT_TRUE(base->pctEcranG.pic().memeRegion(8 + 32 * 5, 3 + 256, base->pctBase.pic(), 416, 54, 32, 32));
    EXPECT_EQ(textes, std::vector<std::string>{"A VOUS"});
    EXPECT_EQ(base->etat, Etat::TourJoueur);

    const int haut = base->top();
    hauts.clear();
    premiers.clear();
    plat::SonsJoues().clear();
    // The expected hit marker is masked: an AND with sheet (588, 32), then an OR with (588, 0), so
    // the ship under it stays visible.
    plat::Image attendu = base->pctEcranG.pic();
    plat::Blt(base->pctBase.pic(), 588, 32, 32, 32, attendu, 8 + 192, 3 + 256, plat::Rop::Et);
    plat::Blt(base->pctBase.pic(), 588, 0, 32, 32, attendu, 8 + 192, 3 + 256, plat::Rop::Ou);
    Vise(6, 8, false);
    Tire(false);
    EXPECT_GT(premiers.at("data0006") - t0, 1.3);
    EXPECT_LT(premiers.at("data0006") - t0, 1.4);
    // Both waits together: the sound after 1.3 seconds, then more than 1.4 seconds after it.
    EXPECT_GT(plat::Timer() - t0, 1.3 + 1.4);
    EXPECT_TRUE(base->pctEcranG.pic().memeRegion(8 + 192, 3 + 256, attendu, 8 + 192, 3 + 256, 32, 32));
    // The window shakes: up 32, back, up 16, back.
    EXPECT_EQ(hauts, (std::vector<int>{haut, haut - 32, haut, haut - 16, haut}));
    EXPECT_EQ(Sons(), (std::vector<std::string>{"data0004", "data0006"}));
}

TEST_F(CombatTirEnnemi, TheLastCellOfTheFleetBringsTheDefeatOfEachKindWithoutAVous) {
    struct Cas {
        bool mission;
        std::vector<std::string> textes;
    };
    for (const Cas& c :
         {Cas{false,
              {"VEDETTE PERDUE      ", "     COMBAT SANS DOUTE INEGAL", "     VOUS AVEZ PERDU     ",
               "NOUS ENVOYONS DES SECOURS", "RESTONS EN CONTA BLUP BLUP", "     BLUP BLUP BLUP BLUP BLUP ",
               ""}},
          Cas{true,
              {"VEDETTE PERDUE      ", "     COMBAT PERDU        ", "VOTRE FLOTTE EST DETRUITE",
               "LA MISSION EST TERMINEE  ", "NOUS ENVOYONS CEPENDANT DES SECOURS"}}}) {
        SCOPED_TRACE(c.mission ? "mission" : "combat");
        textes.clear();
        base->ChargeImages();
        base->pctBat.setVisible(true);
        plat::SonsJoues().clear();
        base->grilleJoueur = {};
        base->grilleJoueur[0][0] = -1;
        base->grilleJoueur[4][4] = 5;
        // Ship 5 holds the fleet's only cell left, so this hit brings the defeat.
        base->navireIntacts = {0, 0, 0, 0, 0, 1};
        Vise(4, 4, c.mission);
        Tire(c.mission);
        // The single battle ends on an empty line; neither kind writes "A VOUS".
        EXPECT_EQ(textes, c.textes);
        EXPECT_EQ(base->etat, Etat::Defaite);
        EXPECT_TRUE(BanniereMontre(*base, "data0205"));
        EXPECT_FALSE(base->pctBat.visible());
        EXPECT_EQ(Sons().back(), "data0009");
    }
}

TEST_F(CombatTirEnnemi, QuitWhileTheSearchDrawsFiresNothing) {
    base->grilleJoueur[4][4] = 2;
    // Mode 0 makes the enemy draw for its target, and the draw below sets the state to Aucun.
    base->modeTir = 0;
    plat::RemplaceHasard([this] {
        base->etat = Etat::Aucun;
        return 0.5;
    });
    const Grille avant = base->grilleJoueur;
    const plat::Image ecran = base->pctEcranG.pic();
    Tire(false);
    EXPECT_EQ(base->etat, Etat::Aucun);
    EXPECT_EQ(base->grilleJoueur, avant);
    EXPECT_TRUE(base->pctEcranG.pic().memeRegion(0, 0, ecran, 0, 0, 308, 294));
    EXPECT_TRUE(textes.empty());
    // Only the sound played before the draw is heard; no shot follows the quit.
    EXPECT_EQ(Sons(), std::vector<std::string>{"data0004"});
}

}  // namespace
}  // namespace vorn::test
