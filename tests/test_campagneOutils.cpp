// Campaign test fixture: a data folder with the test's own maps, scripted draws, clicks on the map.
#include <cstdlib>
#include <fstream>

#include "shell/modVorn.h"
#include "tests/test_campagne.h"

namespace vorn::test {

// Each digit is followed by a comma, except every ninth one (index 8, 17, …), which ends the line
// instead. So 81 digits give nine lines of nine comma-separated values, each line ending in "\n".
std::string TexteCarte(std::string_view chiffres) {
    std::string texte;
    for (std::size_t i = 0; i < chiffres.size(); ++i) {
        texte += chiffres[i];
        texte += i % 9 == 8 ? "\n" : ",";
    }
    return texte;
}

// The test's data folder holds one symlink per entry of the shared data directory, so a test can
// replace single map files without touching the shared ones. The random source is then replaced,
// which makes every run repeatable.
void Campagne::SetUp() {
    Scenario::SetUp();
    InitialiseSansEcran();
    jeu = dossier / "jeu";
    const std::filesystem::path donnees = jeu / "VornData";
    std::filesystem::create_directories(donnees);
    for (const auto& f : std::filesystem::directory_iterator(VORN_DATA_DIR))
        std::filesystem::create_symlink(f.path(), donnees / f.path().filename());
    FixeChemins(jeu.string());
    sonCoupe = 0;
    premierPlan = 0;
    auto generateur = std::make_shared<std::mt19937_64>(2002);
    // The lambda holds its own copy of suite_, so values queued later by Tirages still reach it.
    // Queued values are drawn front first. Once the queue is empty, draws come from the generator
    // seeded with 2002.
    plat::RemplaceHasard([suite = suite_, generateur] {
        if (suite->empty()) return std::uniform_real_distribution<double>()(*generateur);
        const double r = suite->front();
        suite->pop_front();
        return r;
    });
    journalTextes = &textes;
}

// The window is released first, while journalTextes and the test's paths are still set. The paths
// then go back to the build directory.
void Campagne::TearDown() {
    base.reset();
    journalTextes = nullptr;
    FixeChemins(VORN_BUILD_DIR);
    Scenario::TearDown();
}

// Writes the same text to data0111 through data0151 (n = 1..5). Each entry is removed first
// because it is a symlink to the shared data, and writing through it would change the shared file.
void Campagne::EcritCartes(const std::string& texte) {
    for (int n = 1; n <= 5; ++n) {
        const auto chemin = jeu / "VornData" / ("data01" + std::to_string(n) + "1");
        std::filesystem::remove(chemin);
        std::ofstream(chemin, std::ios::binary) << texte;
    }
}

// Replaces anything still queued rather than appending to it.
void Campagne::Tirages(std::vector<double> suite) {
    suite_->assign(suite.begin(), suite.end());
}

void Campagne::Fenetre() {
    base = std::make_unique<FrmBase>();
    base->ChargeImages();
    base->Show();
}

// Runs the window's load from the menu, then destroys the window once Form_Load returns.
void Campagne::JoueDepuisMenu() {
    base = std::make_unique<FrmBase>();
    base->Form_Load();
    base.reset();
}

// px and py are relative to the right-hand screen, which sits at (438, 268) in frmBase. DoEvents
// lets the click be handled before this returns.
void Campagne::ClicEcranD(int px, int py) {
    plat::PousseClic(*frmBase, 438 + px, 268 + py);
    plat::DoEvents();
}

// Aims at a cell's centre. Cells are 32 pixels wide and start at (8, 3), so x = 2 gives 8 + 64 +
// 16 = 88 within the screen.
void Campagne::ClicCarte(int x, int y) {
    ClicEcranD(8 + 32 * x + 16, 3 + 32 * y + 16);
}

void Campagne::QuitteLaPartie() {
    // Waits for an idle window with no message box open, clicks (792, 9), then answers the message
    // box at (86, 115).
    Quand([] { return frmBase && frmBase->etat != Etat::Occupe && !MessOuvert(); }, [] { ClicBase(792, 9); },
          "quitter la partie");
    Quand(
        MessOuvert, [] { plat::PousseClic(*frmMess, 86, 115); }, "oui");
}

void Campagne::QuitteLeMenu() {
    Quand(
        MenuOuvert, [] { ClicMenu(4); }, "quitter le menu");
}

}  // namespace vorn::test

namespace vorn::test {

// lignes is read row by row, so carte[x][y] is column x of row y; row 3, "211111444", gives
// carte[0][3] = 2. The combat variant moves the fleet to (5, 4), also marks (4, 3) as left, and
// clears the status line.
EtatCampagne CampagneExemple(bool combat) {
    EtatCampagne e;
    e.numeroCarte = 3;
    const char* lignes[9] = {"000000000", "000000000", "000055000", "211111444", "131112484",
                             "000000000", "000000000", "000000000", "000000000"};
    for (int y = 0; y <= 8; ++y)
        for (int x = 0; x <= 8; ++x) e.carte[x][y] = lignes[y][x] - '0';
    e.quittees[2][3] = e.quittees[3][4] = e.quittees[4][4] = 1;
    e.flotteX = 4;
    e.flotteY = 3;
    e.navireAFlot = {0, -1, -1, 0, -1, -1};
    e.navireIntacts = {0, 5, 4, 0, 2, 2};
    e.armesDispo = {0, -1, 0};
    e.marquesArmes = {2, 1, 0};
    e.portOuvert = 0;
    e.numeroTir = 37;
    e.escadresBattues = 2;
    e.niveau = Niveau::difficile;
    e.ligne = "ARRIVEE AU PORT";
    if (combat) {
        e.quittees[4][3] = 1;
        e.flotteX = 5;
        e.flotteY = 4;
        e.ligne.clear();
        e.combat = true;
    }
    return e;
}

void ClicAlerte() {
    ClicBase(171 + 203 + 26, 203 + 1 + 24);
}

void ClicArme(int i) {
    const int x[3] = {0, 30, 62};
    ClicBase(171 + x[i] + 15, 203 + 7 + 19);
}

void ClicOption(int i) {
    const int x = i < 4 ? 20 : 330;
    // Options below 4 fill the left column, rows 0..3. From 5 on they fill the right column at row
    // i - 5, so i = 6 gives (474, 158).
    const int y = 40 + 80 * (i < 4 ? i : i - 5);
    plat::PousseClic(*frmPort, x + 144, y + 38);
}
void ClicAnnule() {
    plat::PousseClic(*frmPort, 328 + 147, 359 + 18);
}
void ClicConfirme() {
    plat::PousseClic(*frmPort, 328 + 147, 400 + 18);
}

// Compares a w×h region of c at (x, y) with the sprite sheet in pctBase at (sx, sy).
bool MemeQueSprite(const FrmBase& b, const plat::Controle& c, int x, int y, int sx, int sy, int w, int h) {
    return c.pic().memeRegion(x, y, b.pctBase.pic(), sx, sy, w, h);
}
// Checks one pixel inside the cell, with a 31×31 region, since the cell itself starts at (8 + 32x,
// 3 + 32y).
bool MarqueFlotte(const FrmBase& b, int x, int y) {
    return MemeQueSprite(b, b.pctEcranD, 9 + 32 * x, 4 + 32 * y, 191, 320, 31, 31);
}
bool CaseQuittee(const FrmBase& b, int x, int y) {
    return MemeQueSprite(b, b.pctEcranD, 8 + 32 * x, 3 + 32 * y, 128, 278, 32, 32);
}
bool FacesPhaseCarte(const FrmBase& b) {
    return MemeQueSprite(b, b.pctBH, 275, 0, 0, 51, 92, 51) &&
           MemeQueSprite(b, b.pctBH, 375, 0, 92, 0, 92, 51) &&
           MemeQueSprite(b, b.pctBH, 475, 0, 184, 0, 92, 51);
}
bool FacesPhaseCombat(const FrmBase& b) {
    return MemeQueSprite(b, b.pctBH, 275, 0, 0, 0, 92, 51) &&
           MemeQueSprite(b, b.pctBH, 375, 0, 92, 51, 92, 51) &&
           MemeQueSprite(b, b.pctBH, 475, 0, 184, 0, 92, 51);
}
// Compares the whole 288×288 map, nine cells of 32 pixels each way.
bool CarteSauvee(const FrmBase& b) {
    return b.pctEcranD.pic().memeRegion(8, 3, b.pctBase.pic(), 288, 428, 288, 288);
}

// Matches each of the three 16×16 digit slots against the ten glyphs on row 102 of the sheet.
// Glyphs 0, 3 and 7 read as 37. Any slot matching no glyph makes the whole result -1.
int32_t CompteurLu(const FrmBase& b) {
    int32_t n = 0;
    for (int i = 0; i < 3; ++i) {
        int chiffre = -1;
        for (int d = 0; d <= 9 && chiffre < 0; ++d)
            if (b.pctBH.pic().memeRegion(123 + 16 * i, 17, b.pctBase.pic(), 16 * d, 102, 16, 16)) chiffre = d;
        if (chiffre < 0) return -1;
        n = 10 * n + chiffre;
    }
    return n;
}

namespace {

// Scans row by row and returns the first ship cell or water cell. Cells already fired on are
// negative and never match either test.
std::optional<std::pair<int32_t, int32_t>> PremiereCase(const Grille& g, bool navire) {
    for (int32_t y = 0; y <= 8; ++y)
        for (int32_t x = 0; x <= 8; ++x)
            if (navire ? g[x][y] > 0 : g[x][y] == 0) return std::pair{x, y};
    return std::nullopt;
}

}  // namespace

// Places at most one ship per call: the first one afloat and not yet placed, at the left grid's
// cell (2(k-1), 0). Ship 3 gives a panel click at y = 268 + 3 + 144 + 36 = 451. Once every ship is
// placed, it raises the alert.
void PoseOuAlerte(const FrmBase& b) {
    for (int32_t k = 1; k <= 5; ++k) {
        if (!b.navireAFlot[k] || b.navirePose[k]) continue;
        // The panel's row of ship k; both patrol boats share the bottom one.
        ClicBase(438 + (k == 5 ? 230 : 77), 268 + 3 + 72 * (std::min(k, 4) - 1) + 36);
        DeplaceBase(XCaseG(2 * (k - 1)), YCase(0));
        ClicBase(XCaseG(2 * (k - 1)), YCase(0));
        return;
    }
    ClicAlerte();
}

// Called repeatedly, it makes at most one click per call. Pending weapon shots get the enemy grid
// as it stands once the turn is settled, and the enemy force is recorded once per placement phase.
void PiloteCombat::operator()() {
    if (!frmBase) return;
    FrmBase& b = *frmBase;
    for (TirArme& t : tirsArmes) {
        if (t.fini) continue;
        if (b.etat == Etat::MTourJoueur || b.etat == Etat::MVictoire || b.etat == Etat::Carte ||
            b.etat == Etat::Defaite) {
            t.apres = b.grilleEnnemi;
            t.fini = true;
        }
    }
    // The status line's busy code comes and goes during the placement: only the battle ends it.
    if (b.etat == Etat::MTirEnnemi || b.etat == Etat::MTourJoueur) enPlacement_ = false;

    if (b.etat == Etat::Placement && b.navireChoisi == -1) {
        if (!enPlacement_) forces.push_back(b.forceEnnemie);
        enPlacement_ = true;
        PoseOuAlerte(b);
        return;
    }

    if (b.etat != Etat::MTourJoueur) return;
    if (!armeArmee_) {
        compteurs.push_back(CompteurLu(b));
        // Every intact cell under the satellite shows the radar contact once a whole sweep has passed.
        if (satelliteA >= 0 && plat::Timer() - satelliteA > 15 && verificationsSatellite == 0) {
            ++verificationsSatellite;
            EXPECT_GE(b.colSatellite, 1);
            EXPECT_LE(b.colSatellite, 7);
            for (int32_t x = 0; x <= 8; ++x) {
                for (int32_t y = 0; y <= 8; ++y) {
                    if (b.grilleEnnemi[x][y] <= 0) continue;
                    EXPECT_EQ(MemeQueSprite(b, b.pctEcranD, 8 + 32 * x, 3 + 32 * y, 480, 54, 32, 32),
                              std::abs(x - b.colSatellite) <= 1)
                        << x << "," << y;
                }
            }
        }
        // The switch first, and the shot at the next pause, as a player's two clicks would come.
        if (arme >= 0) {
            ClicArme(arme);
            if (arme == 1) satelliteA = plat::Timer();
            armeArmee_ = true;
            return;
        }
    }
    bool perte = false;
    for (int32_t k = 2; k <= 5; ++k) perte = perte || !b.navireAFlot[k];
    // Ship cells are targeted unless toujoursEau is set, or attendPerte is set and ships 2 to 5
    // are all still afloat. If no cell of the wanted kind is left, it takes the other kind.
    const bool surNavire = !toujoursEau && !(attendPerte && !perte);
    auto cible = PremiereCase(b.grilleEnnemi, surNavire);
    if (!cible) cible = PremiereCase(b.grilleEnnemi, !surNavire);
    if (!cible) return;
    // Every armed weapon except the satellite logs its target and the grid as it was before the
    // shot. The field left empty here is filled in once the turn settles.
    if (armeArmee_ && arme != 1) tirsArmes.push_back({arme, cible->first, cible->second, b.grilleEnnemi, {}});
    armeArmee_ = false;
    arme = -1;
    ClicBase(XCaseD(cible->first), YCase(cible->second));
}

}  // namespace vorn::test
