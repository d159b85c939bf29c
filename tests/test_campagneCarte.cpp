// The campaign map on small fixture maps: set-up, moves, port calls, the port dialog, the map's return and
// the radar sweep.
#include "shell/modVorn.h"
#include "tests/test_campagne.h"

namespace vorn::test {
namespace {

using CampagnePreparation = Campagne;

// Draws are used in this order: the map number, the start column, the flagship column, then three
// draws for each of seven groups (column, row, and a strength where R(0, 2) gives 2 and R(1, 2)
// gives 3). Groups are never drawn on screen; only the fleet, the flagship and the ports are.
TEST_F(CampagnePreparation, MapNumberIsDrawnFirstAndOnlyFleetFlagshipAndPortsAreDrawn) {
    EcritCartes(TexteCarte(carteDeuxLignes));
    Tirages({
        R(2, 5),                    // map 3
        R(3, 9),                    // start (3, 3)
        R(6, 9),                    // flagship (6, 4)
        R(0, 9), R(3, 9), R(0, 2),  // (0, 3) strength 2
        R(0, 9), R(4, 9), R(1, 2),  // (0, 4) strength 3
        R(8, 9), R(3, 9), R(0, 2),  // (8, 3) strength 2
        R(5, 9), R(4, 9), R(0, 2),  // (5, 4), beside the flagship: 4
        R(1, 9), R(3, 9), R(1, 2),  // (1, 3) strength 3
        R(2, 9), R(4, 9), R(0, 2),  // (2, 4) strength 2
    });
    Fenetre();
    // PrepareCarte must use exactly the 21 draws listed: a leftover draw, or a seeded one taken
    // after them, would move a square and break the grid checks below.
    base->PrepareCarte();
    EXPECT_EQ(TiragesRestants(), 0u);
    EXPECT_EQ(base->etat, Etat::Carte);
    EXPECT_EQ(textes, (std::vector<std::string>{"DEPLACEZ VOTRE FLOTTE"}));
    EXPECT_EQ(plat::PointeurEcranActuel(), 0);
    EXPECT_EQ(base->flotteX, 3);
    EXPECT_EQ(base->flotteY, 3);
    // The map codes seen here are 1 for open sea, 2 and 3 for group strength, 4 for the flagship's
    // ring, 8 for the flagship and 5 for a port. The group drawn at (5, 4) reads 4 because it lies
    // in the ring of (6, 4). The start (3, 3) keeps 1.
    const int attendu[2][9] = {{2, 3, 1, 1, 1, 4, 4, 4, 2}, {3, 1, 2, 1, 1, 4, 8, 4, 1}};
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(base->carte[x][3], attendu[0][x]) << x;
        EXPECT_EQ(base->carte[x][4], attendu[1][x]) << x;
        EXPECT_EQ(base->carte[x][2], x == 3 || x == 4 ? 5 : 0) << x;
    }

    // The picture of map 3 with the fleet, the flagship and the two ports, and nothing for the groups.
    plat::Image image = plat::Image::Charge(cheminDonnees + "data0130");
    const plat::Image& planche = base->pctBase.pic();
    plat::Blt(planche, 191, 320, 31, 31, image, 9 + 32 * 3, 4 + 32 * 3);
    plat::Blt(planche, 253, 320, 31, 31, image, 9 + 32 * 6, 4 + 32 * 4);
    for (int x : {3, 4}) {
        plat::Blt(planche, 160, 351, 31, 31, image, 9 + 32 * x, 4 + 32 * 2, plat::Rop::Et);
        plat::Blt(planche, 160, 320, 31, 31, image, 9 + 32 * x, 4 + 32 * 2, plat::Rop::Ou);
    }
    // The whole 308 by 294 map area of the right screen must match, so a group drawn by mistake
    // would fail here.
    EXPECT_TRUE(base->pctEcranD.pic().memeRegion(0, 0, image, 0, 0, 308, 294));
    EXPECT_TRUE(CarteSauvee(*base));
    EXPECT_TRUE(FacesPhaseCarte(*base));
}

TEST_F(CampagnePreparation, OneRowMapPutsStartAndFlagshipOnTheSameRowWithTheRingCutAtTheEdge) {
    EcritCartes(
        TexteCarte("000000000"
                   "000000000"
                   "000000000"
                   "000000000"
                   "000000000"
                   "000000000"
                   "000000000"
                   "000000000"
                   "111111111"));
    // Only row 8 is open sea, so the start and flagship column draws put both in that row. Each
    // group's row draw is R(8, 9) for the same reason.
    Tirages({R(0, 5), R(1, 9), R(0, 9),  // start (1, 8), flagship (0, 8) in the corner
             R(3, 9), R(8, 9), R(0, 2), R(4, 9), R(8, 9), R(0, 2), R(5, 9), R(8, 9), R(1, 2),
             R(6, 9), R(8, 9), R(1, 2), R(7, 9), R(8, 9), R(0, 2), R(8, 9), R(8, 9), R(1, 2)});
    Fenetre();
    base->PrepareCarte();
    EXPECT_EQ(TiragesRestants(), 0u);
    EXPECT_EQ(base->flotteX, 1);
    EXPECT_EQ(base->flotteY, 8);
    // The fleet's square beside the flagship stays open sea; the only other neighbour, (2, 8), is left
    // out of the ring.
    const int attendu[9] = {8, 1, 1, 2, 2, 3, 3, 2, 3};
    for (int x = 0; x < 9; ++x) EXPECT_EQ(base->carte[x][8], attendu[x]) << x;
    EXPECT_TRUE(MarqueFlotte(*base, 1, 8));
    // The flagship sprite at (253, 320) of the sheet must sit in the corner square (0, 8).
    EXPECT_TRUE(MemeQueSprite(*base, base->pctEcranD, 9, 4 + 32 * 8, 253, 320, 31, 31));
}

// Each fault of a map file, and where it shows.
struct CarteFautive {
    const char* nom;
    std::string texte;
};

// Writes fois copies of valeur, comma-separated, with a newline after every ninth. Repete("1", 80)
// gives eight full lines plus eight values ending in a comma, so appending "10" makes an 81st
// value.
std::string Repete(const std::string& valeur, int fois) {
    std::string texte;
    for (int i = 0; i < fois; ++i) texte += valeur + (i % 9 == 8 ? "\n" : ",");
    return texte;
}

// Each text differs from a readable 81-value map in one way: 80 values, an unreadable or negative
// first value, a two-digit last code, no code 1 at all, or only seven code-1 squares.
const CarteFautive cartesFautives[] = {
    {"moins de 81 nombres", Repete("1", 80)},
    {"nombre illisible", "1.5," + Repete("1", 80)},
    {"code hors de 0 a 9", Repete("1", 80) + "10"},
    {"code negatif", "-1," + Repete("1", 80)},
    {"aucune mer libre", Repete("0", 40) + Repete("5", 41)},
    {"sept cases de mer libre", Repete("1", 7) + Repete("0", 74)},
};

// Every case has to fail inside PrepareCarte with plat::ErreurDonnees. Reaching the next line
// counts as a failure.
TEST_F(CampagnePreparation, FaultyMapFileStopsBeforeAnyPlacementAndNamesTheFile) {
    for (const CarteFautive& c : cartesFautives) {
        SCOPED_TRACE(c.nom);
        EcritCartes(c.texte);
        // R(3, 5) picks map 4, whose file data0141 the error must name. The draw is still consumed
        // before the file is read, as TiragesRestants shows.
        Tirages({R(3, 5)});
        Fenetre();
        // The value 7 marks the grid so the test can see that a failed read leaves the previous
        // map untouched.
        base->carte[0][0] = 7;
        try {
            base->PrepareCarte();
            ADD_FAILURE() << "pas d'erreur";
        } catch (const plat::ErreurDonnees& e) {
            EXPECT_EQ(e.fichier(), cheminDonnees + "data0141");
        }
        EXPECT_EQ(TiragesRestants(), 0u);
        EXPECT_EQ(base->carte[0][0], 7);
        EXPECT_EQ(plat::PointeurEcranActuel(), 0);
        EXPECT_TRUE(textes.empty());
    }
}

// Fleet at (2, 1) among a port, forbidden zones and a group of strength 3.
class CampagneDeplacement : public Campagne {
  protected:
    // On this map row 0 is forbidden. Row 1 has a port at (1, 1) and open sea at (2, 1) and (3,
    // 1). Rows 2 and 5 to 8 hold open sea. The other groups land in row 5, away from the fleet.
    void SetUp() override {
        Campagne::SetUp();
        EcritCartes(
            TexteCarte("000000000"
                       "051100000"
                       "111100000"
                       "000000000"
                       "000000000"
                       "111111111"
                       "111111111"
                       "111111111"
                       "111111111"));
        Tirages({R(0, 5), R(2, 9), R(4, 9),  // start (2, 1), flagship (4, 8)
                 R(3, 9), R(2, 9), R(1, 2),  // (3, 2) strength 3
                 R(0, 9), R(5, 9), R(0, 2), R(2, 9), R(5, 9), R(0, 2), R(4, 9), R(5, 9),
                 R(0, 2), R(6, 9), R(5, 9), R(0, 2), R(8, 9), R(5, 9), R(0, 2)});
        Fenetre();
        // The whole fleet is afloat and intact before the map is prepared, so port cases start
        // from a known fleet and change only what they need.
        base->navireAFlot = {0, -1, -1, -1, -1, -1};
        base->navireIntacts = {0, 5, 4, 3, 2, 2};
        base->PrepareCarte();
        // The port tests read -1 as open and 0 as closed after a confirmed choice. Opening it here
        // lets every test call at the port.
        base->portOuvert = -1;
        textes.clear();
    }
};

// Pixel 8 + 32x + 16 is the centre of square x on the right screen. The first two clicks are two
// squares from the fleet at (2, 1), and the third is on its own square.
TEST_F(CampagneDeplacement, RefusedClicksNeitherMoveNorPrint) {
    const plat::Image avant = base->pctEcranD.pic();
    const struct {
        const char* nom;
        int px, py;
    } cas[] = {
        {"deux cases a droite", 8 + 32 * 4 + 16, 3 + 32 * 1 + 16},
        {"deux cases en bas", 8 + 32 * 2 + 16, 3 + 32 * 3 + 16},
        {"sa propre case", 8 + 32 * 2 + 16, 3 + 32 * 1 + 16},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ClicEcranD(c.px, c.py);
        EXPECT_EQ(base->etat, Etat::Carte);
        EXPECT_EQ(base->flotteX, 2);
        EXPECT_EQ(base->flotteY, 1);
        EXPECT_TRUE(textes.empty());
        EXPECT_TRUE(base->pctEcranD.pic().memeRegion(0, 0, avant, 0, 0, 308, 294));
    }
}

// Row 0 is forbidden, so the click prints the message and the blank line but leaves the fleet at
// (2, 1).
TEST_F(CampagneDeplacement, ForbiddenZoneRefusesAndDiagonalsMoveLikeNeighbours) {
    ClicCarte(2, 0);
    EXPECT_EQ(textes, (std::vector<std::string>{"ZONE INTERDITE", ""}));
    EXPECT_EQ(base->flotteY, 1);

    textes.clear();
    ClicCarte(1, 2);  // diagonal
    EXPECT_EQ(textes, (std::vector<std::string>{"OK  ", ""}));
    EXPECT_EQ(base->etat, Etat::Carte);
    EXPECT_EQ(base->flotteX, 1);
    EXPECT_EQ(base->flotteY, 2);
    EXPECT_TRUE(CaseQuittee(*base, 2, 1));
    EXPECT_TRUE(MarqueFlotte(*base, 1, 2));
    // A plain move leaves the saved map as it was.
    EXPECT_FALSE(CarteSauvee(*base));
}

// Beside the edge square, where a square off the map would be two away and refused.
TEST_F(CampagneDeplacement, AClickOnTheFrameTakesTheNearestEdgeSquare) {
    const struct {
        const char* nom;
        int depuisX, depuisY;
        int px, py;
        int versX, versY;
        std::vector<std::string> textes;
    } cas[] = {
        {"cadre a gauche", 1, 6, 2, 3 + 32 * 6 + 16, 0, 6, {"OK  ", ""}},
        {"cadre a droite", 7, 6, 305, 3 + 32 * 6 + 16, 8, 6, {"OK  ", ""}},
        {"cadre en bas", 1, 7, 8 + 32 * 1 + 16, 293, 1, 8, {"OK  ", ""}},
        {"coin bas droit", 7, 7, 307, 293, 8, 8, {"OK  ", ""}},
        // Row 0 is a forbidden zone: said so, and the fleet stays.
        {"cadre en haut", 2, 1, 8 + 32 * 2 + 16, 1, 2, 1, {"ZONE INTERDITE", ""}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // The fleet is moved by assignment, with no redraw, so only the marker at the destination
        // is checked below.
        base->flotteX = c.depuisX;
        base->flotteY = c.depuisY;
        textes.clear();
        ClicEcranD(c.px, c.py);
        EXPECT_EQ(textes, c.textes);
        EXPECT_EQ(base->etat, Etat::Carte);
        EXPECT_EQ(base->flotteX, c.versX);
        EXPECT_EQ(base->flotteY, c.versY);
        if (c.versX != c.depuisX || c.versY != c.depuisY) {
            EXPECT_TRUE(MarqueFlotte(*base, c.versX, c.versY));
        }
    }
}

// The group at (3, 2) has strength 3. Its map code stays 3 after the contact, which is what the
// battle reads.
TEST_F(CampagneDeplacement, EnemyGroupStopsTheFleetOnItsSquareAndSavesTheMapForTheBattle) {
    ClicCarte(3, 2);
    EXPECT_EQ(textes, (std::vector<std::string>{"ENNEMI DETECTE", ""}));
    EXPECT_EQ(base->etat, Etat::Contact);
    EXPECT_EQ(base->flotteX, 3);
    EXPECT_EQ(base->flotteY, 2);
    EXPECT_EQ(base->carte[3][2], 3);
    EXPECT_TRUE(CaseQuittee(*base, 2, 1));
    EXPECT_TRUE(MarqueFlotte(*base, 3, 2));
    EXPECT_TRUE(CarteSauvee(*base));
    EXPECT_TRUE(FacesPhaseCombat(*base));
    // Clicks on the map mean nothing until the battle.
    textes.clear();
    ClicCarte(2, 2);
    EXPECT_EQ(base->flotteX, 3);
    EXPECT_TRUE(textes.empty());

    // After the battle the map comes back as it was saved, in the map phase, the radar off.
    base->pctEcranD.pic().boite(0, 0, 307, 293, {9, 9, 9});
    base->radar.setEnabled(true);
    base->imgRadar.setVisible(true);
    base->RestaureCarte();
    EXPECT_TRUE(CarteSauvee(*base));
    EXPECT_EQ(base->pctEcranD.pic().pixel(2, 2), (plat::Couleur{9, 9, 9}));
    EXPECT_FALSE(base->radar.enabled());
    EXPECT_FALSE(base->imgRadar.visible());
    EXPECT_TRUE(FacesPhaseCarte(*base));
}

// Ship 2 is marked lost so that box 1 has an offer. The fleet stands at (2, 1), next to the port
// at (1, 1).
TEST_F(CampagneDeplacement, PortCallCancelledKeepsThePortOpenAndAChoiceClosesItForTheLeg) {
    base->navireAFlot[2] = 0;
    base->navireIntacts[2] = 0;
    Quand(PortOuvert, [] { ClicOption(1); });
    Quand(PortOuvert, ClicAnnule);
    ClicCarte(1, 1);
    EXPECT_EQ(textes, (std::vector<std::string>{"ARRIVEE AU PORT"}));
    EXPECT_EQ(base->etat, Etat::Carte);
    EXPECT_EQ(base->portOuvert, -1);
    EXPECT_EQ(base->navireAFlot[2], 0);
    EXPECT_EQ(base->flotteX, 2);  // the fleet never enters the port

    // Closed by the window system: a cancel too.
    Quand(PortOuvert, [] { plat::PousseFermeture(*frmPort); });
    // Closing through the window system also leaves frmPort null once EscalePort returns.
    ClicCarte(1, 1);
    EXPECT_EQ(base->portOuvert, -1);
    EXPECT_EQ(frmPort, nullptr);

    Quand(PortOuvert, [] { ClicOption(1); });
    Quand(PortOuvert, ClicConfirme);
    textes.clear();
    // A confirmed choice gives back ship 2 with its four intact cells and closes the port (0). The
    // next call at the port only prints PORT FERME.
    ClicCarte(1, 1);
    EXPECT_EQ(textes, (std::vector<std::string>{"ARRIVEE AU PORT"}));
    EXPECT_EQ(base->portOuvert, 0);
    EXPECT_EQ(base->navireAFlot[2], -1);
    EXPECT_EQ(base->navireIntacts[2], 4);
    EXPECT_EQ(base->flotteX, 2);

    textes.clear();
    ClicCarte(1, 1);
    EXPECT_EQ(textes, (std::vector<std::string>{"PORT FERME", ""}));
    EXPECT_EQ(base->etat, Etat::Carte);
    EXPECT_TRUE(ScriptFini());
}

// The port dialog through EscalePort, with the game state set by each case.
using CampagnePort = CampagneDeplacement;

// Boxes 0 to 3 lie in the left column at x 19, and boxes 5 to 7 in the right column at x 329. Each
// box is 80 pixels below the one above, from y 39. Box 6, for example, is at (329, 119). The blank
// reference is the left slot of row 4 at y 359, which no box index reaches.
bool BoiteVide(const FrmPort& f, int i) {
    const int x = i < 4 ? 19 : 329;
    const int y = 39 + 80 * (i < 4 ? i : i - 5);
    return f.picture().memeRegion(x, y, f.picture(), 19, 359, 291, 79);
}

// Every weapon is set to -1 and every ship is afloat from SetUp, so nothing is offered. Clicking
// each box selects none of them, and confirming leaves the dialog open for the second step.
TEST_F(CampagnePort, NothingToOfferBlanksEveryBoxAndOnlyCancelCloses) {
    base->armesDispo = {-1, -1, -1};
    bool encoreOuvert = false;
    Quand(PortOuvert, [&] {
        for (int i : {0, 1, 2, 3, 5, 6, 7}) {
            EXPECT_FALSE(frmPort->imgOp[i].visible()) << i;
            EXPECT_TRUE(BoiteVide(*frmPort, i)) << i;
            ClicOption(i);
        }
        ClicConfirme();
    });
    Quand(PortOuvert, [&] {
        encoreOuvert = true;
        EXPECT_EQ(frmPort->choixPort, -1);
        EXPECT_FALSE(frmPort->shCol.visible());
        ClicAnnule();
    });
    base->EscalePort();
    EXPECT_TRUE(encoreOuvert);
    EXPECT_EQ(base->portOuvert, -1);
    EXPECT_TRUE(ScriptFini());
}

// Only ship 1 is lost. Box 0 offers it and box 1 stays blank because ship 2 is afloat.
TEST_F(CampagnePort, MarkerFollowsTheLastBoxAndCancelWinsOverTheSelection) {
    base->navireAFlot[1] = 0;
    Quand(PortOuvert, [] {
        EXPECT_TRUE(frmPort->imgOp[0].visible());
        EXPECT_FALSE(frmPort->imgOp[1].visible());
        for (int i : {5, 6, 7}) EXPECT_TRUE(frmPort->imgOp[i].visible()) << i;
        EXPECT_FALSE(BoiteVide(*frmPort, 0));
        ClicOption(6);
    });
    Quand(PortOuvert, [] {
        EXPECT_TRUE(frmPort->shCol.visible());
        // The marker sits 9 pixels inside its box: box 6 at (329, 119) puts it at (338, 128), and
        // box 0 at (19, 39) puts it at (28, 48).
        EXPECT_EQ(frmPort->shCol.left(), 338);
        EXPECT_EQ(frmPort->shCol.top(), 128);
        // A click on the marker itself still selects the box beneath it.
        plat::PousseClic(*frmPort, 338 + 15, 128 + 15);
        ClicOption(0);
    });
    Quand(PortOuvert, [] {
        EXPECT_EQ(frmPort->choixPort, 0);
        EXPECT_EQ(frmPort->shCol.left(), 28);
        EXPECT_EQ(frmPort->shCol.top(), 48);
        ClicAnnule();
    });
    base->EscalePort();
    EXPECT_EQ(base->navireAFlot[1], 0);
    EXPECT_EQ(base->armesDispo[2], 0);
    EXPECT_EQ(base->portOuvert, -1);
    EXPECT_TRUE(ScriptFini());
}

// Each pass pushes one key onto the dialog after selecting box 0. MessOuvert stays false, which
// shows that Ctrl+Q opened no question.
TEST_F(CampagnePort, EscapeAndCtrlQCancelEnterConfirmsOnlyAChoice) {
    base->navireAFlot[1] = 0;
    // A box selected, then Escape, or Ctrl+Q (which asks nothing over the dialog): a cancel, as the button.
    for (const bool ctrlQ : {false, true}) {
        SCOPED_TRACE(ctrlQ ? "Ctrl+Q" : "Échap");
        Quand(PortOuvert, [ctrlQ] {
            ClicOption(0);
            if (ctrlQ)
                plat::PousseTouche(*frmPort, plat::Lettre('q'), true);
            else
                plat::PousseTouche(*frmPort, plat::Touche::Echap);
        });
        base->EscalePort();
        EXPECT_EQ(base->navireAFlot[1], 0);
        EXPECT_EQ(base->portOuvert, -1);
        EXPECT_FALSE(MessOuvert());
    }
    // Enter with nothing selected leaves the dialog open, as the confirm button does; after a choice it
    // confirms it.
    bool encoreOuvert = false;
    Quand(PortOuvert, [] { plat::PousseTouche(*frmPort, plat::Touche::Entree); });
    Quand(PortOuvert, [&] {
        encoreOuvert = true;
        ClicOption(0);
        plat::PousseTouche(*frmPort, plat::Touche::PaveEntree);
    });
    // The second step selects box 0 and then presses the keypad Enter, so ship 1 comes back and
    // the port closes.
    base->EscalePort();
    EXPECT_TRUE(encoreOuvert);
    EXPECT_EQ(base->navireAFlot[1], -1);
    EXPECT_EQ(base->portOuvert, 0);
    EXPECT_TRUE(ScriptFini());
}

// Options 0 to 3 give back ship 1, 2, 3 or a patrol boat, and only the first of the lost ships is
// named. Options 5, 6 and 7 set armesDispo[1], [2] and [0] to -1.
TEST_F(CampagnePort, EachChoiceGivesItsShipOrWeapon) {
    const struct {
        const char* nom;
        std::vector<int> perdus;  // ships out of action
        int option;
        std::array<int16_t, 6> aFlot;
        std::array<int32_t, 6> intacts;
        std::array<int16_t, 3> armes;
    } cas[] = {
        {"porte-avions", {1, 3}, 0, {0, -1, -1, 0, -1, -1}, {0, 5, 4, 0, 2, 2}, {0, 0, 0}},
        {"croiseur", {2}, 1, {0, -1, -1, -1, -1, -1}, {0, 5, 4, 3, 2, 2}, {0, 0, 0}},
        {"escorteur", {3}, 2, {0, -1, -1, -1, -1, -1}, {0, 5, 4, 3, 2, 2}, {0, 0, 0}},
        {"vedette 4 seule", {4}, 3, {0, -1, -1, -1, -1, -1}, {0, 5, 4, 3, 2, 2}, {0, 0, 0}},
        {"vedette 5 seule", {5}, 3, {0, -1, -1, -1, -1, -1}, {0, 5, 4, 3, 2, 2}, {0, 0, 0}},
        {"les deux vedettes: la 4 d'abord", {4, 5}, 3, {0, -1, -1, -1, -1, 0}, {0, 5, 4, 3, 2, 0}, {0, 0, 0}},
        {"satellite", {}, 5, {0, -1, -1, -1, -1, -1}, {0, 5, 4, 3, 2, 2}, {0, -1, 0}},
        {"chercheur", {}, 6, {0, -1, -1, -1, -1, -1}, {0, 5, 4, 3, 2, 2}, {0, 0, -1}},
        {"super tir", {}, 7, {0, -1, -1, -1, -1, -1}, {0, 5, 4, 3, 2, 2}, {-1, 0, 0}},
    };
    const int xMarque[3] = {8, 39, 70};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        base->navireAFlot = {0, -1, -1, -1, -1, -1};
        base->navireIntacts = {0, 5, 4, 3, 2, 2};
        for (int k : c.perdus) {
            base->navireAFlot[k] = 0;
            base->navireIntacts[k] = 0;
        }
        base->armesDispo = {0, 0, 0};
        base->portOuvert = -1;
        // Repaints this region of pctBH before each case, so the weapon marks checked below come
        // from this case's call alone.
        base->Fond({171, 203, 580, 51}, base->pctBH, 0, 0);
        Quand(PortOuvert, [&] { ClicOption(c.option); });
        Quand(PortOuvert, ClicConfirme);
        base->EscalePort();
        EXPECT_TRUE(ScriptFini());
        EXPECT_EQ(base->portOuvert, 0);
        EXPECT_EQ(base->navireAFlot, c.aFlot);
        EXPECT_EQ(base->navireIntacts, c.intacts);
        EXPECT_EQ(base->armesDispo, c.armes);
        // The marks sit at x 8, 39 and 70, 31 pixels apart. Each must match the 10 by 9 sprite
        // exactly when its weapon is non-zero.
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(MemeQueSprite(*base, base->pctBH, xMarque[a], 40, 416, 30, 10, 9), c.armes[a] != 0)
                << a;
    }
}

TEST_F(CampagnePort, SecondPatrolBoatComesBackAtALaterCall) {
    base->navireAFlot[4] = base->navireAFlot[5] = 0;
    base->navireIntacts[4] = base->navireIntacts[5] = 0;
    for (int appel = 0; appel < 2; ++appel) {
        Quand(PortOuvert, [] {
            EXPECT_TRUE(frmPort->imgOp[3].visible());
            ClicOption(3);
        });
        Quand(PortOuvert, ClicConfirme);
        // A confirmed choice closed the port, so it is reopened before the second call.
        base->portOuvert = -1;
        base->EscalePort();
    }
    EXPECT_EQ(base->navireAFlot[4], -1);
    EXPECT_EQ(base->navireAFlot[5], -1);
    // The later call gives back patrol boat 5 with its two intact cells, because boat 4 came back
    // first.
    EXPECT_EQ(base->navireIntacts[5], 2);
    // Both back: the box is blank now.
    Quand(PortOuvert, [] {
        EXPECT_FALSE(frmPort->imgOp[3].visible());
        ClicAnnule();
    });
    base->EscalePort();
    EXPECT_TRUE(ScriptFini());
}

// The window's always-on-top flag must be off while the dialog is open and back on after it
// closes. premierPlan is put back to 0 at the end.
TEST_F(CampagnePort, WindowKeptOnTopStepsBackWhileTheDialogShows) {
    premierPlan = -1;
    base->setToujoursDessus(true);
    bool dessusPendant = true;
    Quand(PortOuvert, [&] {
        dessusPendant = base->toujoursDessus();
        ClicAnnule();
    });
    base->EscalePort();
    EXPECT_FALSE(dessusPendant);
    EXPECT_TRUE(base->toujoursDessus());
    premierPlan = 0;
}

TEST(CampagneChoixPort, OnlyAWholeNumberIsAChoice) {
    EXPECT_EQ(ChoixLu("6"), 6);
    EXPECT_EQ(ChoixLu("-1"), -1);
    // The literal "-1" reads as -1 itself. Text that is empty, has letters, a trailing space or a
    // decimal point, or is too large for the number, also gives -1.
    for (const char* tag : {"", "x", "3 ", "2.0", "99999999999"}) EXPECT_EQ(ChoixLu(tag), -1) << tag;
}

// The radar sweep over an enemy grid with one intact cell in every column, on row x, plus cells already
// fired on.
using CampagneRadar = Campagne;

// radar_Timer moves radarPos by 2 and places the bar at that x, with top 3. After 296 it comes
// back to 4.
TEST_F(CampagneRadar, BarStepsTwoPixelsAndComesBackToFour) {
    Fenetre();
    EXPECT_EQ(base->radarPos, 0);
    base->radar_Timer();
    EXPECT_EQ(base->radarPos, 2);
    EXPECT_EQ(base->imgRadar.left(), 2);
    EXPECT_EQ(base->imgRadar.top(), 3);
    base->radarPos = 294;
    base->radar_Timer();
    EXPECT_EQ(base->radarPos, 296);
    base->radar_Timer();
    EXPECT_EQ(base->radarPos, 4);
    EXPECT_EQ(base->imgRadar.left(), 4);
    // A sweep is 147 ticks.
    for (int i = 0; i < 147; ++i) base->radar_Timer();
    EXPECT_EQ(base->radarPos, 4);
}

// Cell (x, x) holds an intact value from 1 to 5, and cell (x, (x + 4) % 9) is marked -1. Each
// sweep refills the screen with the background, so a contact sprite can only come from that sweep.
TEST_F(CampagneRadar, SatelliteRevealsThreeColumnsAndALostBattleRevealsEveryShip) {
    Fenetre();
    auto& b = *base;
    for (int x = 0; x < 9; ++x) {
        b.grilleEnnemi[x][x] = 1 + x % 5;
        b.grilleEnnemi[x][(x + 4) % 9] = -1;
    }
    const plat::Couleur fond{7, 7, 7};
    const auto balaye = [&] {
        b.pctEcranD.pic().remplit(fond);
        for (int i = 0; i < 147; ++i) b.radar_Timer();
    };
    const auto contact = [&](int x, int y) {
        return MemeQueSprite(b, b.pctEcranD, 8 + 32 * x, 3 + 32 * y, 480, 54, 32, 32);
    };
    const auto intact = [&](int x, int y) {
        return b.pctEcranD.pic().pixel(8 + 32 * x + 5, 3 + 32 * y + 5) == fond;
    };

    // colSatellite -10 reveals nothing. A column c reveals columns c - 1 to c + 1: 1 shows columns
    // 0 to 2, and 7 shows 6 to 8.
    b.etat = Etat::MTirEnnemi;
    b.colSatellite = -10;
    balaye();
    for (int x = 0; x < 9; ++x) EXPECT_TRUE(intact(x, x)) << x;

    b.colSatellite = 1;
    balaye();
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(contact(x, x), x <= 2) << x;
        EXPECT_TRUE(intact(x, (x + 4) % 9)) << x;
    }
    b.colSatellite = 7;
    balaye();
    for (int x = 0; x < 9; ++x) EXPECT_EQ(contact(x, x), x >= 6) << x;

    b.colSatellite = -10;
    // In the Defaite state every intact cell is shown, whatever colSatellite holds. Cells already
    // fired on stay at the background colour.
    b.etat = Etat::Defaite;
    balaye();
    for (int x = 0; x < 9; ++x) {
        EXPECT_TRUE(contact(x, x)) << x;
        EXPECT_TRUE(intact(x, (x + 4) % 9)) << x;
    }
}

}  // namespace
}  // namespace vorn::test
