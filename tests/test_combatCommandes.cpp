// The command buttons: the fleet report and the views of the right screen, in each state.
#include "tests/harnais.h"

namespace vorn::test {
namespace {

using CombatCommandes = Plateau;

// Report text and bars are drawn in this green, so the expected picture built below uses the same
// colour for both.
constexpr plat::Couleur vert{0, 192, 0};

// What the grid area of the right screen shows.
bool GrilleMontre(const FrmBase& b, const plat::Image& attendu) {
    // Compares the 288 x 288 square at (8, 3) of the right screen, where Montre puts a picture,
    // with the given picture.
    return b.pctEcranD.pic().memeRegion(8, 3, attendu, 0, 0, 288, 288);
}
// Reads the saved copies kept on the base sheet at row 428: the tests expect the battle copy at x
// 0 and the map copy at x 288.
bool BrouillonTient(const FrmBase& b, int x, const plat::Image& attendu) {
    return b.pctBase.pic().memeRegion(x, 428, attendu, 0, 0, 288, 288);
}

// A picture nobody else draws: a plain colour with a mark in one corner.
plat::Image Motif(plat::Couleur c) {
    // A solid square of one colour would still match if a copy landed at the wrong place or were
    // flipped; the white 10 x 10 corner catches that.
    plat::Image m(288, 288, c);
    m.boite(0, 0, 10, 10, {255, 255, 255});
    return m;
}

void Montre(FrmBase& b, const plat::Image& m) {
    // Stands in for what the grid shows before a button is pressed, at the same (8, 3) that
    // GrilleMontre reads back.
    plat::Blt(m, 0, 0, 288, 288, b.pctEcranD.pic(), 8, 3);
}

// Looks of the three view buttons: 1 pressed, 0 not.
bool Faces(const FrmBase& b, int v1, int v2, int v3) {
    // Button j sits at x 275 + 100 j on the button bar, and its expected face comes from sheet
    // column 92 j, row 51 for pressed or 0 for not. For example, v3 = 1 compares x 475 with sheet
    // (184, 51). The loop stops at the first mismatch.
    const int looks[3] = {v1, v2, v3};
    for (int j = 0; j < 3; ++j)
        if (!b.pctBH.pic().memeRegion(275 + 100 * j, 0, b.pctBase.pic(), 92 * j, 51 * looks[j], 92, 51))
            return false;
    return true;
}

bool RadarEnMarche(const FrmBase& b) {
    // Only both at once count as running; the report test expects both to be off afterwards.
    return b.radar.enabled() && b.imgRadar.visible();
}

// Button 3 from the player's turn: one case for each row of remaining cells, checked against the
// report picture built by hand.
TEST_F(CombatCommandes, ReportWritesEachShipsShareAndDrawsItsGreenBar) {
    // Index 0 of each array is unused, because ships are numbered 1 to 5.
    struct Cas {
        std::array<int32_t, 6> intacts;
        std::array<const char*, 6> textes;
        std::array<int, 6> hauteurs;
    };
    // The first row gives the full sizes 5, 4, 3, 2, 2. In the second row, ship 1 with 4 of 5
    // cells reads 80% with a bar 32 * 4 / 5 = 25.6, cut to 25. Ship 3 with 2 of 3 reads 66% and
    // 21, so both share and height are truncated.
    const Cas cas[] = {
        {{0, 5, 4, 3, 2, 2}, {"", " 100%", " 100%", " 100%", " 100%", " 100%"}, {0, 32, 32, 32, 32, 32}},
        {{0, 4, 1, 2, 0, 1}, {"", " 80%", " 25%", " 66%", " 0%", " 50%"}, {0, 25, 8, 21, 0, 16}},
        {{0, 3, 3, 1, 1, 0}, {"", " 60%", " 75%", " 33%", " 50%", " 0%"}, {0, 19, 24, 10, 16, 0}},
        {{0, 2, 2, 0, 2, 2}, {"", " 40%", " 50%", " 0%", " 100%", " 100%"}, {0, 12, 16, 0, 32, 32}},
        {{0, 1, 0, 3, 2, 2}, {"", " 20%", " 0%", " 100%", " 100%", " 100%"}, {0, 6, 0, 32, 32, 32}},
        {{0, 0, 4, 3, 2, 2}, {"", " 0%", " 100%", " 100%", " 100%", " 100%"}, {0, 0, 32, 32, 32, 32}},
    };
    // yTexte is where each ship's share is written. yBase is the bottom of its bar, so the bar
    // spans yBase - height to yBase. For example, ship 2 at 80% fills 10 to 35.
    const int yTexte[6] = {0, 12, 76, 140, 204, 268}, yBase[6] = {0, 35, 99, 163, 227, 290};
    const plat::Image bataille = Motif({10, 20, 30});
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message()
                     << c.intacts[1] << c.intacts[2] << c.intacts[3] << c.intacts[4] << c.intacts[5]);
        // Each pass starts again from the player's turn with the sweep running, since the report
        // leaves the board suspended with the radar off.
        base->navireIntacts = c.intacts;
        base->etat = Etat::TourJoueur;
        Montre(*base, bataille);
        base->radar.setEnabled(true);
        base->imgRadar.setVisible(true);
        base->imgBTG_Click(3);

        // The expected screen is the loaded report picture with, for each ship, the share at x 240
        // and a 32-wide bar from x 200 to 232.
        plat::Image attendu = plat::Image::Charge(cheminDonnees + "data0203");
        for (int k = 1; k <= 5; ++k) {
            attendu.texte(240, yTexte[k], c.textes[k], *base->policeEcran, vert);
            attendu.boite(200, yBase[k] - c.hauteurs[k], 232, yBase[k], vert);
        }
        // 308 x 294 is the whole right screen: 8 + 288 + 12 wide and 3 + 288 + 3 high.
        EXPECT_TRUE(base->pctEcranD.pic().memeRegion(0, 0, attendu, 0, 0, 308, 294));
        EXPECT_EQ(base->etat, Etat::TourSuspendu);
        EXPECT_TRUE(Faces(*base, 0, 0, 1));
        // The grid picture must have been saved at x 0 before the report drew over it, or the
        // battle view could not bring it back.
        EXPECT_TRUE(BrouillonTient(*base, 0, bataille));
        EXPECT_FALSE(base->radar.enabled());
        EXPECT_FALSE(base->imgRadar.visible());
    }
}

// Report then battle in a single battle: only the grid square is restored, so the report's frame
// stays around it.
TEST_F(CombatCommandes, BattleViewAfterTheReportBringsTheGridBackInTheReportsFrameAndRestartsTheSweep) {
    const plat::Image bataille = Motif({40, 50, 60});
    base->etat = Etat::TourJoueur;
    Montre(*base, bataille);
    // Button 1 is not redrawn in a single battle: mark it to see.
    base->pctBH.pic().boite(275, 0, 366, 50, {1, 2, 3});
    base->imgBTG_Click(3);
    // Marked again, in case the report's click redrew the first button.
    base->pctBH.pic().boite(275, 0, 366, 50, {1, 2, 3});
    base->imgBTG_Click(2);
    EXPECT_EQ(base->etat, Etat::TourJoueur);
    EXPECT_TRUE(GrilleMontre(*base, bataille));
    const plat::Image rapport = plat::Image::Charge(cheminDonnees + "data0203");
    // The 3-pixel strip above the grid and the 12-pixel strip on its right still hold the report
    // picture: only the 288 x 288 square was copied back.
    EXPECT_TRUE(base->pctEcranD.pic().memeRegion(0, 0, rapport, 0, 0, 308, 3));
    EXPECT_TRUE(base->pctEcranD.pic().memeRegion(296, 0, rapport, 296, 0, 12, 294));
    // The marked colour survives, so button 1 was not redrawn.
    EXPECT_EQ(base->pctBH.pic().pixel(300, 20), (plat::Couleur{1, 2, 3}));
    // Button 2 shows its pressed face (sheet row 51) and button 3 its raised one (row 0).
    EXPECT_TRUE(base->pctBH.pic().memeRegion(375, 0, base->pctBase.pic(), 92, 51, 92, 51));
    EXPECT_TRUE(base->pctBH.pic().memeRegion(475, 0, base->pctBase.pic(), 184, 0, 92, 51));
    EXPECT_TRUE(RadarEnMarche(*base));
}

// Battle, map, report and back in any order: neither picture is ever lost or overwritten.
TEST_F(CombatCommandes, MissionViewsKeepTheBattleAndTheMapPictures) {
    // Three colours, so that any mix-up between the battle copy, the map copy and the later map
    // picture shows up.
    const plat::Image bataille = Motif({70, 0, 0}), carte = Motif({0, 70, 0}), carteTour = Motif({0, 0, 70});
    // Preloads the map copy in its saved slot, as if the map had been saved before.
    plat::Blt(carte, 0, 0, 288, 288, base->pctBase.pic(), 288, 428);
    base->etat = Etat::MTourJoueur;
    Montre(*base, bataille);
    base->radar.setEnabled(true);
    base->imgRadar.setVisible(true);

    // Which view the right screen should hold after a step; the report's content is not checked
    // here.
    enum Vue { Bataille, Carte, Rapport };
    struct Pas {
        int bouton;
        int32_t etat;
        Vue vue;
    };
    // The nine clicks make every ordered move between the three views (battle to map, map to
    // report, report to battle and the reverses) at least once, starting from the battle view.
    for (const Pas& p :
         {Pas{1, Etat::MCarte, Carte}, Pas{3, Etat::MTourSuspendu, Rapport},
          Pas{2, Etat::MTourJoueur, Bataille}, Pas{3, Etat::MTourSuspendu, Rapport},
          Pas{1, Etat::MCarte, Carte}, Pas{2, Etat::MTourJoueur, Bataille}, Pas{1, Etat::MCarte, Carte},
          Pas{3, Etat::MTourSuspendu, Rapport}, Pas{2, Etat::MTourJoueur, Bataille}}) {
        SCOPED_TRACE(testing::Message() << "button " << p.bouton << " to " << p.etat);
        base->imgBTG_Click(p.bouton);
        EXPECT_EQ(base->etat, p.etat);
        // Both saved copies are checked after every step, not only at the end, so an overwrite is
        // caught where it happens.
        EXPECT_TRUE(BrouillonTient(*base, 0, bataille));
        EXPECT_TRUE(BrouillonTient(*base, 288, carte));
        switch (p.vue) {
            case Bataille:
                EXPECT_TRUE(GrilleMontre(*base, bataille));
                EXPECT_TRUE(Faces(*base, 0, 1, 0));
                EXPECT_TRUE(RadarEnMarche(*base));
                break;
            case Carte:
                EXPECT_TRUE(GrilleMontre(*base, carte));
                EXPECT_TRUE(Faces(*base, 1, 0, 0));
                EXPECT_FALSE(base->radar.enabled());
                break;
            case Rapport:
                EXPECT_TRUE(Faces(*base, 0, 0, 1));
                EXPECT_FALSE(base->radar.enabled());
                break;
        }
    }

    // On the map between battles: the report saves the map, and the map comes back. The sweep is left
    // as it was.
    base->etat = Etat::Carte;
    // A new map picture on screen, so the test can tell whether the report saves this one rather
    // than the older copy.
    Montre(*base, carteTour);
    base->imgBTG_Click(3);
    EXPECT_EQ(base->etat, Etat::VueCarte);
    EXPECT_TRUE(BrouillonTient(*base, 288, carteTour));
    // The sweep is switched on by hand here, so the test can see that going back to the map leaves
    // it on.
    base->radar.setEnabled(true);
    base->imgBTG_Click(1);
    EXPECT_EQ(base->etat, Etat::Carte);
    EXPECT_TRUE(GrilleMontre(*base, carteTour));
    EXPECT_TRUE(base->radar.enabled());
    // The battle copy from the mission is still in place after the map round trip.
    EXPECT_TRUE(BrouillonTient(*base, 0, bataille));
}

// Each pair is a state with a button it gives no action: nothing may change but one sound.
TEST_F(CombatCommandes, ButtonsWithNoActionInTheStateOnlyClick) {
    struct Cas {
        int32_t etat;
        int bouton;
    };
    for (const Cas& c : {Cas{Etat::Placement, 1},     Cas{Etat::Placement, 2},    Cas{Etat::Placement, 3},
                         Cas{Etat::TirEnnemi, 0},     Cas{Etat::TirEnnemi, 2},    Cas{Etat::TirEnnemi, 3},
                         Cas{Etat::TourJoueur, 0},    Cas{Etat::TourJoueur, 1},   Cas{Etat::TourJoueur, 2},
                         Cas{Etat::TourSuspendu, 1},  Cas{Etat::TourSuspendu, 3}, Cas{Etat::Carte, 1},
                         Cas{Etat::Carte, 2},         Cas{Etat::VueCarte, 2},     Cas{Etat::VueCarte, 3},
                         Cas{Etat::MTirEnnemi, 1},    Cas{Etat::MTirEnnemi, 3},   Cas{Etat::MTourJoueur, 2},
                         Cas{Etat::MTourSuspendu, 3}, Cas{Etat::MCarte, 1},       Cas{Etat::Victoire, 3},
                         Cas{Etat::Defaite, 2},       Cas{Etat::Occupe, 3},       Cas{Etat::Aucun, 0}}) {
        SCOPED_TRACE(testing::Message() << "etat " << c.etat << ", button " << c.bouton);
        // Emptied each pass, so the check below sees only this click's sound.
        plat::SonsJoues().clear();
        base->etat = c.etat;
        // Snapshots of the button bar and the right screen, compared after the click.
        const plat::Image bh = base->pctBH.pic(), ecran = base->pctEcranD.pic();
        base->imgBTG_Click(c.bouton);
        EXPECT_EQ(base->etat, c.etat);
        EXPECT_EQ(plat::SonsJoues(), std::vector<std::string>{cheminDonnees + "data0010"});
        // 580 x 51 covers the whole button bar.
        EXPECT_TRUE(base->pctBH.pic().memeRegion(0, 0, bh, 0, 0, 580, 51));
        EXPECT_TRUE(base->pctEcranD.pic().memeRegion(0, 0, ecran, 0, 0, 308, 294));
    }
    // No case writes any text.
    EXPECT_TRUE(textes.empty());
}

}  // namespace
}  // namespace vorn::test
