// Battle set-up and fleet placement, through the window's own handlers.
#include "core/navires.h"
#include "tests/harnais.h"

namespace vorn::test {
namespace {

using CombatPlacement = Plateau;

// Left-screen pixels at the centre of a cell.
int Px(int32_t x) {
    // Cells are 32 pixels from the grid origin (8, 3), so each value is the centre. For example,
    // Px(2) = 8 + 64 + 16 = 88.
    return 8 + 32 * x + 16;
}
int Py(int32_t y) {
    return 3 + 32 * y + 16;
}

void Prend(FrmBase& b, int32_t k) {
    // Panel rows are 72 pixels from y 3. Ships 1 to 4 take one row each at x 77, and ship 5 shares
    // row 4 on its right half at x 230. For example, k = 5 gives min(5, 4) = 4, so y = 3 + 216 +
    // 36 = 255.
    b.placementPanneau(k == 5 ? 230 : 77, 3 + 72 * (std::min(k, 4) - 1) + 36);
}

// Picked, turned at the origin when it lies along x, moved and dropped.
void Pose(FrmBase& b, int32_t k, int32_t x, int32_t y, int32_t sens) {
    Prend(b, k);
    // The right button turns the held ship. It is done at the origin, before moving, so the turn
    // never has to pull the ship back from an edge.
    if (sens == 1) b.imgBat_MouseDown(plat::BoutonDroit, 16, 16);
    b.pctEcranG_MouseMove(0, Px(x), Py(y));
    // A left press on the cursor itself drops the ship at the cell the move snapped to.
    b.imgBat_MouseDown(plat::BoutonGauche, 16, 16);
}

void Debut(FrmBase& b, std::array<int16_t, 6> aFlot = {0, -1, -1, -1, -1, -1}) {
    // In these tests -1 marks a ship still afloat and 0 a lost one, so the default has all five
    // afloat.
    b.navireAFlot = aFlot;
    b.navireIntacts = {0, 5, 4, 3, 2, 2};
    b.forceEnnemie = 5;
    b.etat = Etat::Preparation;
    // Set-up runs from Preparation and leaves the board in Placement, as the set-up test checks.
    b.NouveauCombat();
}

struct Rect {
    int x, y, w, h;
};
// Each ship's band on the right screen, indexed by ship; index 0 is unused. Ships 4 and 5 share
// the bottom band, split at 154.
constexpr Rect bandes[6] = {{0, 0, 0, 0},      {0, 0, 308, 80},   {0, 80, 308, 70},
                            {0, 150, 308, 70}, {0, 220, 154, 70}, {154, 220, 154, 70}};

// Band k of the panel: blanked to the bare screen, or as the panel picture draws it.
bool BandeVide(const FrmBase& b, int32_t k) {
    const Rect& r = bandes[k];
    // A blank band shows the bare window picture, whose right screen starts at (438, 268) in the
    // window's own picture.
    return b.pctEcranD.pic().memeRegion(r.x, r.y, b.picture(), 438 + r.x, 268 + r.y, r.w, r.h);
}
bool BandePleine(const FrmBase& b, int32_t k) {
    const Rect& r = bandes[k];
    // A full band matches the same rectangle of the loaded panel picture.
    return b.pctEcranD.pic().memeRegion(r.x, r.y, plat::Image::Charge(cheminDonnees + "data0202"), r.x, r.y,
                                        r.w, r.h);
}

std::pair<int32_t, int32_t> CaseCurseur(const FrmBase& b) {
    // Rounds the cursor's corner to the nearest cell. For example, left 264 gives (264 + 16) / 32
    // = 8.
    return {(b.imgBat.left() + 16) / 32, (b.imgBat.top() + 16) / 32};
}

bool AlerteAllumee(const FrmBase& b) {
    // The alert button at (206, 1) is lit when it shows sheet (368, 51); unlit it shows (368, 0).
    return b.pctBH.pic().memeRegion(206, 1, b.pctBase.pic(), 368, 51, 48, 48);
}

size_t Sons(const std::string& nom) {
    size_t n = 0;
    // Counts entries by full path, so the same file name under another folder does not count.
    for (const std::string& s : plat::SonsJoues()) n += s == cheminDonnees + nom;
    return n;
}

// Set-up from a dirty board: draws are fed in order, and every draw must be used.
TEST_F(CombatPlacement, SetUpWipesTheGridsLaysTheEnemyFromItsDrawsAndHandsOverToPlacement) {
    // Fleets worked out by hand from the draws: strategieRecherche, then column, row and orientation.
    const struct {
        int32_t force;
        std::vector<double> tirages;
        int32_t strategie;
        const char* grille;
    } cas[] = {
        {5,
         {R(0, 2), R(4, 9), R(1, 9), R(1, 2), R(0, 9), R(7, 9), R(0, 2), R(5, 9), R(0, 9), R(0, 2), R(8, 9),
          R(3, 9), R(1, 2), R(6, 9), R(6, 9), R(0, 2)},
         0,
         ".....333.\n"
         "....1....\n"
         "....1....\n"
         "....1...4\n"
         "....1...4\n"
         "....1....\n"
         "......55.\n"
         "2222.....\n"
         ".........\n"},
        {2,
         {R(1, 2), R(2, 9), R(4, 9), R(1, 2), R(3, 9), R(8, 9), R(0, 2)},
         1,
         ".........\n"
         ".........\n"
         ".........\n"
         ".........\n"
         "..2......\n"
         "..2......\n"
         "..2......\n"
         "..2......\n"
         "...333...\n"},
    };
    for (const auto& c : cas) {
        const int32_t force = c.force;
        SCOPED_TRACE(force);
        textes.clear();
        // Leftovers from an earlier game, which the set-up must clear.
        base->grilleJoueur[3][3] = 2;
        base->grilleEnnemi[4][4] = -1;
        base->navirePose = {0, -1, -1, -1, -1, -1};
        base->navireChoisi = 4;
        base->sensNavire = 1;
        base->imgBat.setVisible(true);  // held when the last game was abandoned
        int pointeurPendant = 0;
        // Records the pointer while the set-up runs: it should read 11 during the set-up and be
        // back to 0 after.
        plat::DefinitJoueur([&] { pointeurPendant = plat::PointeurEcranActuel(); });
        base->navireAFlot = {0, -1, -1, -1, -1, -1};
        base->forceEnnemie = force;
        base->etat = Etat::Preparation;
        std::deque<double> tirages(c.tirages.begin(), c.tirages.end());
        // The fed sequence replaces the random source only for this set-up. It is removed right
        // after, so later draws are not taken from it.
        plat::RemplaceHasard(SuiteTirages(tirages));
        base->NouveauCombat();
        plat::RemplaceHasard({});

        EXPECT_EQ(Dessin(base->grilleEnnemi), c.grille);
        // Not one draw left over, so the set-up used exactly as many as the fleet needs.
        EXPECT_TRUE(tirages.empty());
        EXPECT_EQ(strategieRecherche, c.strategie);
        EXPECT_EQ(base->grilleJoueur, Grille{});

        // The enemy icons are 40 pixels per ship, taken from sheet (372, 172). For example, force
        // 5 gives 200.
        EXPECT_EQ(base->pctBat.width(), 40 * force);
        EXPECT_TRUE(base->pctBat.visible());
        EXPECT_TRUE(base->pctBat.pic().memeRegion(0, 0, base->pctBase.pic(), 372, 172, 40 * force, 70));
        for (int32_t k = 1; k <= 5; ++k) EXPECT_TRUE(BandePleine(*base, k)) << k;
        EXPECT_TRUE(base->pctEcranG.pic().memeRegion(0, 0, base->picture(), 438, 268, 308, 294));
        EXPECT_EQ(textes, std::vector<std::string>{"DISPOSEZ VOS NAVIRES"});
        EXPECT_EQ(base->etat, Etat::Placement);
        // After set-up no ship is placed (0), none is held, it lies along the column, and the
        // cursor is hidden.
        EXPECT_EQ(base->navirePose, (std::array<int16_t, 6>{0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(base->navireChoisi, -1);
        EXPECT_EQ(base->sensNavire, 0);
        EXPECT_FALSE(base->imgBat.visible());
        EXPECT_EQ(pointeurPendant, 11);
        EXPECT_EQ(plat::PointeurEcranActuel(), 0);
    }
    // At least one such sound for each of the two set-ups.
    EXPECT_GE(Sons("data0002"), 2u);
}

// In a campaign the quit control answers while the enemy fleet is laid: the set-up must not undo it.
TEST_F(CombatPlacement, QuitConfirmedDuringACampaignSetUpWins) {
    base->Show();
    // Answers the confirm box by clicking its button at (60, 110) whenever it is open.
    plat::DefinitJoueur([] {
        if (MessOuvert()) plat::PousseClic(*frmMess, 60, 110);
    });
    base->navireAFlot = {0, -1, -1, -1, -1, -1};
    base->forceEnnemie = 3;
    base->etat = Etat::Contact;
    // The quit click is queued before the set-up, so it is handled while the enemy fleet is laid.
    plat::PousseClic(*base, 792, 9);
    base->NouveauCombat();
    // The set-up must not put the board back into Placement after the quit set it to Aucun.
    EXPECT_EQ(base->etat, Etat::Aucun);
    EXPECT_TRUE(textes.empty());
    EXPECT_EQ(plat::PointeurEcranActuel(), 0);
}

TEST_F(CombatPlacement, PanelRowsAre72PixelsFromY3AndTheBottomRowSplitsAt154) {
    Debut(*base);
    struct Cas {
        int x, y;
        int32_t navire;
    };
    // Boundaries: row = (y - 3) / 72 + 1, so y 74 is still row 1 and y 75 row 2. On row 4, x 154
    // picks ship 4 and 155 ship 5. From y 291 the row is 5, so ship 5 is picked at any x.
    for (const Cas& c : {Cas{50, 2, -1}, Cas{50, 3, 1}, Cas{300, 74, 1}, Cas{50, 75, 2}, Cas{50, 146, 2},
                         Cas{50, 147, 3}, Cas{50, 218, 3}, Cas{154, 219, 4}, Cas{155, 219, 5},
                         Cas{10, 290, 4}, Cas{10, 291, 5}, Cas{300, 293, 5}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        base->navireChoisi = -1;
        base->imgBat.setVisible(false);
        base->placementPanneau(c.x, c.y);
        EXPECT_EQ(base->navireChoisi, c.navire);
        // The cursor shows only when a ship was picked.
        EXPECT_EQ(base->imgBat.visible(), c.navire != -1);
        if (c.navire == -1) continue;
        // A fresh pick starts at the grid origin, upright, one cell wide and as tall as the ship.
        EXPECT_EQ(base->imgBat.left(), 8);
        EXPECT_EQ(base->imgBat.top(), 3);
        EXPECT_EQ(base->imgBat.width(), 32);
        EXPECT_EQ(base->imgBat.height(), 32 * LongueurNavire(c.navire));
        // The picked ship's band is blanked, so it can't be picked twice.
        EXPECT_TRUE(BandeVide(*base, c.navire));
    }
}

TEST_F(CombatPlacement, LostPlacedOrBusyShipsCannotBePicked) {
    // Ship 2 is lost: its band is blank from the start and a click on it picks nothing.
    Debut(*base, {0, -1, 0, -1, -1, -1});
    EXPECT_TRUE(BandeVide(*base, 2));
    Prend(*base, 2);
    EXPECT_EQ(base->navireChoisi, -1);
    Pose(*base, 4, 0, 0, 0);
    // Ship 4 is already placed, so its band picks nothing.
    Prend(*base, 4);
    EXPECT_EQ(base->navireChoisi, -1);
    Prend(*base, 1);
    // While ship 1 is held, another pick is ignored and band 3 stays full.
    Prend(*base, 3);
    EXPECT_EQ(base->navireChoisi, 1);
    EXPECT_FALSE(BandeVide(*base, 3));
}

TEST_F(CombatPlacement, CursorSnapsByInt32AndItsFarEndStopsAtRowOrColumn8) {
    // Before any pick the hidden cursor keeps its design size, 32 x 120.
    base->etat = Etat::Placement;
    // No ship has been picked yet, yet the move still clamps. With a 120-pixel height the top can
    // be at most 3 + 288 - 120 = 171, which is not on a cell edge.
    base->pctEcranG_MouseMove(0, 300, 280);
    EXPECT_EQ(base->imgBat.left(), 8 + 256);
    EXPECT_EQ(base->imgBat.top(), 3 + 168);

    Debut(*base);
    struct Cas {
        int32_t navire, sens;
        int px, py;
        int32_t cx, cy;
    };
    // Pixels 95 and 96 fall in columns 2 and 3. A ship of 5 lying along x at the far corner stops
    // at column 8 - 5 + 1 = 4; upright it stops at row 4. Ship 4, two cells long, stops at 7.
    for (const Cas& c : {Cas{1, 1, 95, 40, 2, 1}, Cas{1, 1, 96, 40, 3, 1}, Cas{1, 1, 300, 290, 4, 8},
                         Cas{1, 0, 300, 290, 8, 4}, Cas{4, 1, 300, 290, 7, 8}, Cas{4, 0, 300, 290, 8, 7},
                         Cas{3, 0, 0, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message()
                     << "ship " << c.navire << " sens " << c.sens << " at " << c.px << ", " << c.py);
        base->navireChoisi = -1;
        Prend(*base, c.navire);
        // Turned after picking, at the origin, so the later move is what gets clamped.
        if (c.sens == 1) base->imgBat_MouseDown(plat::BoutonDroit, 0, 0);
        base->pctEcranG_MouseMove(0, c.px, c.py);
        EXPECT_EQ(CaseCurseur(*base), std::make_pair(c.cx, c.cy));
        // Over the cursor itself the pointer is relative to it: the same cell.
        base->imgBat_MouseMove(0, c.px - base->imgBat.left(), c.py - base->imgBat.top());
        // The same cell means the cursor's own handler and the screen's agree, whatever the
        // cursor's position.
        EXPECT_EQ(CaseCurseur(*base), std::make_pair(c.cx, c.cy));
    }
}

TEST_F(CombatPlacement, DropOnAnotherShipIsRefusedTouchingShipsAndEdgesAreAccepted) {
    Debut(*base);
    // Ship 3 stands upright in column 2, rows 2 to 4.
    Pose(*base, 3, 2, 2, 0);  // (2, 2..4)
    Prend(*base, 2);
    base->imgBat_MouseDown(plat::BoutonDroit, 0, 0);
    // Ship 2 is turned to lie along x at (0, 3), so it would cover x 0 to 3 and cross ship 3 at
    // (2, 3).
    base->pctEcranG_MouseMove(0, Px(0), Py(3));
    const Grille avant = base->grilleJoueur;
    const size_t refus = Sons("data0010");
    base->imgBat_MouseDown(plat::BoutonGauche, 0, 0);
    // A refused drop plays one more data0010, leaves the grid as it was and keeps the ship held.
    EXPECT_EQ(Sons("data0010"), refus + 1);
    EXPECT_EQ(base->grilleJoueur, avant);
    EXPECT_EQ(base->navireChoisi, 2);
    EXPECT_TRUE(base->imgBat.visible());
    EXPECT_EQ(base->navirePose[2], 0);

    // Alongside the escort, then a patrol boat in the corner.
    base->pctEcranG_MouseMove(0, Px(3), Py(2));
    // From (3, 2) along x, ship 2 covers 3 to 6 beside ship 3's cell (2, 2): touching is allowed.
    base->pctEcranG_MouseDown(plat::BoutonGauche, Px(3), Py(2));
    EXPECT_EQ(base->navireChoisi, -1);
    EXPECT_FALSE(base->imgBat.visible());
    // Ship 5 upright at (8, 7) fills the corner cells (8, 7) and (8, 8).
    Pose(*base, 5, 8, 7, 0);
    Grille attendue{};
    for (int32_t j = 2; j <= 4; ++j) attendue[2][j] = 3;
    for (int32_t i = 3; i <= 6; ++i) attendue[i][2] = 2;
    attendue[8][7] = attendue[8][8] = 5;
    EXPECT_EQ(base->grilleJoueur, attendue);
    EXPECT_EQ(base->navirePose, (std::array<int16_t, 6>{0, 0, -1, -1, 0, -1}));
    // Each ship drawn whole from the sheet.
    EXPECT_TRUE(base->pctEcranG.pic().memeRegion(8 + 96, 3 + 64, base->pctBase.pic(), 0, 150, 128, 32));
    // Ship 2 lying along x comes from sheet (0, 150), ship 3 upright from (64, 246) and ship 5
    // upright from (96, 246).
    EXPECT_TRUE(base->pctEcranG.pic().memeRegion(8 + 64, 3 + 64, base->pctBase.pic(), 64, 246, 32, 96));
    EXPECT_TRUE(base->pctEcranG.pic().memeRegion(8 + 256, 3 + 224, base->pctBase.pic(), 96, 246, 32, 64));
}

// Turned in place without moving, a ship would cross the edge: the cursor comes back on the grid.
TEST_F(CombatPlacement, TurningAtTheEdgePullsTheShipBackSoNoDropLeavesTheGrid) {
    Debut(*base);
    Prend(*base, 1);
    base->pctEcranG_MouseMove(0, Px(8), Py(0));
    EXPECT_EQ(CaseCurseur(*base), std::make_pair(8, 0));
    // Five cells along x no longer fit from column 8, so the cursor is pulled to column 8 - 5 + 1
    // = 4 and grows to 160 wide.
    base->imgBat_MouseDown(plat::BoutonDroit, 0, 0);
    EXPECT_EQ(base->imgBat.width(), 160);
    EXPECT_EQ(CaseCurseur(*base), std::make_pair(4, 0));
    base->imgBat_MouseDown(plat::BoutonGauche, 0, 0);

    Prend(*base, 2);
    base->imgBat_MouseDown(plat::BoutonDroit, 0, 0);
    // Ship 2 is moved along x to row 8, then turned upright: four cells from row 8 would leave the
    // grid, so it comes back to row 5.
    base->pctEcranG_MouseMove(0, Px(0), Py(8));
    base->imgBat_MouseDown(plat::BoutonDroit, 0, 0);
    EXPECT_EQ(CaseCurseur(*base), std::make_pair(0, 5));
    base->imgBat_MouseDown(plat::BoutonGauche, 0, 0);

    Grille attendue{};
    for (int32_t i = 4; i <= 8; ++i) attendue[i][0] = 1;
    for (int32_t j = 5; j <= 8; ++j) attendue[0][j] = 2;
    EXPECT_EQ(base->grilleJoueur, attendue);

    // Asked directly for a ship that would cross the edge, the drop is refused like a blocked one.
    Prend(*base, 3);
    base->imgBat_MouseDown(plat::BoutonDroit, 0, 0);
    // Ship 3 lying along x from column 7 would need 7 to 9: the drop is refused and the ship stays
    // held.
    base->PoseNavire(7, 4);
    EXPECT_EQ(base->navireChoisi, 3);
    EXPECT_EQ(base->grilleJoueur, attendue);
}

TEST_F(CombatPlacement, TakingBackOnePatrolBoatLeavesTheOtherAndUnlightsTheAlert) {
    Debut(*base);
    // Ships 1 to 4 each lie along x from column 0 on rows 0 to 3; ship 4 fills (0..1, 3).
    Pose(*base, 1, 0, 0, 1);
    Pose(*base, 2, 0, 1, 1);
    Pose(*base, 3, 0, 2, 1);
    Pose(*base, 4, 0, 3, 1);
    EXPECT_FALSE(AlerteAllumee(*base));
    // Ship 5 goes right beside ship 4 on row 3. It is the last ship afloat, so the alert lights
    // and the prompt appears.
    Pose(*base, 5, 2, 3, 1);
    EXPECT_TRUE(AlerteAllumee(*base));
    EXPECT_EQ(textes.back(), "APPUYEZ SUR ALERTE POUR COMMENCER LE COMBAT");
    const size_t nTextes = textes.size();

    // A right click on (1, 3) takes back ship 4 only, even though ship 5 touches it with the same
    // length.
    base->pctEcranG_MouseDown(plat::BoutonDroit, Px(1), Py(3));
    EXPECT_EQ(base->grilleJoueur[0][3], 0);
    EXPECT_EQ(base->grilleJoueur[1][3], 0);
    EXPECT_EQ(base->grilleJoueur[2][3], 5);
    EXPECT_EQ(base->grilleJoueur[3][3], 5);
    EXPECT_EQ(base->navirePose, (std::array<int16_t, 6>{0, -1, -1, -1, 0, -1}));
    // Both freed cells show the water tile from sheet (32, 374), while ship 5 is still drawn from
    // (0, 214).
    for (int32_t i = 0; i <= 1; ++i)
        EXPECT_TRUE(
            base->pctEcranG.pic().memeRegion(8 + 32 * i, 3 + 96, base->pctBase.pic(), 32, 374, 32, 32));
    EXPECT_TRUE(base->pctEcranG.pic().memeRegion(8 + 64, 3 + 96, base->pctBase.pic(), 0, 214, 64, 32));
    EXPECT_FALSE(AlerteAllumee(*base));
    // Unlit again: the alert waits for every ship afloat to be placed.
    EXPECT_TRUE(base->pctBH.pic().memeRegion(206, 1, base->pctBase.pic(), 368, 0, 48, 48));
    // Only ship 4's band comes back; the others stay blank because they are still placed.
    EXPECT_TRUE(BandePleine(*base, 4));
    for (const int32_t k : {1, 2, 3, 5}) EXPECT_TRUE(BandeVide(*base, k)) << k;
    // Taking back a ship writes no new text.
    EXPECT_EQ(textes.size(), nTextes);
    EXPECT_EQ(base->navireChoisi, -1);

    // A click on water takes nothing back.
    base->pctEcranG_MouseDown(plat::BoutonGauche, Px(8), Py(8));
    // Ship 4 is still unplaced and can be picked again.
    EXPECT_EQ(base->navirePose, (std::array<int16_t, 6>{0, -1, -1, -1, 0, -1}));
    Prend(*base, 4);
    EXPECT_EQ(base->navireChoisi, 4);
}

// With no ship held the cursor is hidden: the click acts on the pointer's cell, not on the cell where
// the last ship's size clamps the hidden cursor.
TEST_F(CombatPlacement, WithNoShipHeldAClickTakesBackTheShipUnderThePointer) {
    Debut(*base);
    Pose(*base, 5, 7, 5, 0);  // (7, 5..6)
    Pose(*base, 3, 4, 4, 0);  // (4, 4..6)
    // Ship 1 was dropped last, so the hidden cursor keeps its 160-pixel width.
    Pose(*base, 1, 0, 8, 1);  // the cursor is now 160 wide
    base->pctEcranG_MouseMove(0, Px(7), Py(5));
    // The hidden cursor clamps to column 4, which is ship 3's cell (4, 5).
    EXPECT_EQ(CaseCurseur(*base), std::make_pair(4, 5));
    // The pointer's own cell (7, 5) is used, so ship 5 is taken back and ship 3 stays.
    base->pctEcranG_MouseDown(plat::BoutonGauche, Px(7), Py(5));
    EXPECT_EQ(base->grilleJoueur[7][5], 0);
    EXPECT_EQ(base->grilleJoueur[7][6], 0);
    EXPECT_EQ(base->grilleJoueur[4][5], 3);
    EXPECT_EQ(base->navirePose[5], 0);
    EXPECT_EQ(base->navirePose[3], -1);
    // On the frame the nearest edge cell is taken.
    base->pctEcranG_MouseDown(plat::BoutonGauche, 2, 300);
    // The pointer at (2, 300) lies left of and below the grid, so it maps to (0, 8), where ship 1
    // lies.
    EXPECT_EQ(base->navirePose[1], 0);
}

TEST_F(CombatPlacement, LostShipsStayOffThePanelAndTheAlertWaitsOnlyForTheAfloat) {
    // Ships 2 and 5 are lost, so only 1, 3 and 4 must be placed.
    Debut(*base, {0, -1, 0, -1, -1, 0});
    Pose(*base, 1, 0, 0, 1);
    Pose(*base, 3, 0, 1, 1);
    // The alert with a ship still unplaced does nothing.
    base->imgBTG_Click(0);
    EXPECT_EQ(base->etat, Etat::Placement);
    Pose(*base, 4, 0, 2, 1);
    EXPECT_EQ(textes.back(), "APPUYEZ SUR ALERTE POUR COMMENCER LE COMBAT");
    EXPECT_TRUE(AlerteAllumee(*base));
    // Ship 3 is taken back: its band fills again while the lost ships' bands stay blank.
    base->pctEcranG_MouseDown(plat::BoutonGauche, Px(0), Py(1));
    for (const int32_t k : {1, 2, 4, 5}) EXPECT_TRUE(BandeVide(*base, k)) << k;
    EXPECT_TRUE(BandePleine(*base, 3));
    base->imgBTG_Click(0);
    EXPECT_EQ(base->etat, Etat::Placement);

    // With all three afloat placed again, the alert now starts the battle.
    Pose(*base, 3, 5, 5, 0);
    const double t0 = plat::Timer();
    base->imgBTG_Click(0);
    EXPECT_EQ(base->etat, Etat::TirEnnemi);
    // Starting the battle takes at least two seconds and clears the text line.
    EXPECT_GE(plat::Timer() - t0, 2.0);
    EXPECT_EQ(textes.back(), "");
    EXPECT_EQ(Sons("data0001"), 1u);
    // Three refusals of data0010 by the end, counted over the whole test.
    EXPECT_EQ(Sons("data0010"), 3u);
    // Button 2 shows its pressed face, the right screen is bare and the sweep runs.
    EXPECT_TRUE(base->pctBH.pic().memeRegion(375, 0, base->pctBase.pic(), 92, 51, 92, 51));
    EXPECT_TRUE(base->pctEcranD.pic().memeRegion(0, 0, base->picture(), 438, 268, 308, 294));
    EXPECT_TRUE(base->radar.enabled());
    EXPECT_TRUE(base->imgRadar.visible());
}

}  // namespace
}  // namespace vorn::test
