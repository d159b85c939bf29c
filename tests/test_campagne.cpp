// Campaigns played from the menu: squadrons of each strength, faulty map files.
#include "tests/test_campagne.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <queue>
#include <regex>
#include <sstream>
#include <thread>
#include <tuple>

#include "shell/modVorn.h"

extern char** environ;

namespace vorn::test {
namespace {

using CampagneMenu = Campagne;

TEST_F(CampagneMenu, EachSquadronMetStartsABattleOfItsStrength) {
    // Start (4, 3); flagship (0, 4) in the corner, its ring (0, 3), (1, 3), (1, 4) of strength 4; groups
    // (3, 4) of strength 2 and (5, 4) of strength 3, and four far to the right.
    const std::vector<double> tiragesGroupes = {
        R(0, 5), R(4, 9), R(0, 9), R(3, 9), R(4, 9), R(0, 2), R(5, 9), R(4, 9), R(1, 2), R(7, 9), R(3, 9),
        R(0, 2), R(8, 9), R(3, 9), R(1, 2), R(7, 9), R(4, 9), R(0, 2), R(8, 9), R(4, 9), R(1, 2)};
    // Start (4, 3), flagship (5, 4) beside it.
    const std::vector<double> tiragesAmiral = {R(0, 5), R(4, 9), R(5, 9), R(0, 9), R(3, 9), R(0, 2), R(1, 9),
                                               R(3, 9), R(0, 2), R(0, 9), R(4, 9), R(0, 2), R(1, 9), R(4, 9),
                                               R(0, 2), R(2, 9), R(4, 9), R(0, 2), R(8, 9), R(3, 9), R(0, 2)};
    const struct {
        const char* nom;
        const std::vector<double>& tirages;
        std::vector<std::pair<int, int>> chemin;  // the last square holds the squadron
        int32_t force;
    } cas[] = {
        {"force 2", tiragesGroupes, {{3, 4}}, 2},
        {"force 3", tiragesGroupes, {{5, 4}}, 3},
        {"escorte de l'amiral", tiragesGroupes, {{3, 3}, {2, 3}, {1, 3}}, 4},
        {"amiral", tiragesAmiral, {{5, 4}}, 5},
    };
    EcritCartes(TexteCarte(carteDeuxLignes));
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Tirages(c.tirages);
        textes.clear();
        // Each case a new campaign: the one the last case left is not resumed.
        std::filesystem::remove(*FichierCampagne());
        int32_t force = 0;
        Quand(MenuOuvert, [] { ClicMenu(1); });
        for (const auto& [x, y] : c.chemin)
            Quand([] { return EtatEst(Etat::Carte); }, [x = x, y = y] { ClicBase(XCaseD(x), YCase(y)); });
        Quand([] { return EtatEst(Etat::Placement); }, [&] { force = frmBase->forceEnnemie; });
        QuitteLaPartie();
        QuitteLeMenu();
        JoueDepuisMenu();
        EXPECT_TRUE(ScriptFini());
        EXPECT_EQ(force, c.force);
        std::vector<std::string> attendus = {"DEPLACEZ VOTRE FLOTTE"};
        for (std::size_t i = 1; i < c.chemin.size(); ++i) attendus.insert(attendus.end(), {"OK  ", ""});
        attendus.insert(attendus.end(), {"ENNEMI DETECTE", ""});
        ASSERT_GE(textes.size(), attendus.size());
        EXPECT_EQ(std::vector<std::string>(textes.begin(), textes.begin() + attendus.size()), attendus);
    }
}

// The expected enemy grid after a Super tir (0) or a Chercheur (2) aimed at (x, y).
Grille ApresArme(Grille g, int arme, int32_t x, int32_t y) {
    if (arme == 0) {
        for (int32_t i = x - 1; i <= x + 1; ++i)
            for (int32_t j = y - 1; j <= y + 1; ++j)
                if (i >= 0 && i <= 8 && j >= 0 && j <= 8) g[i][j] = -1;
        return g;
    }
    const int32_t pas[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (const auto& p : pas) {
        for (int32_t i = x, j = y; i >= 0 && i <= 8 && j >= 0 && j <= 8; i += p[0], j += p[1]) {
            if (g[i][j] < 0) continue;
            const bool navire = g[i][j] > 0;
            g[i][j] = -1;
            if (navire) break;
        }
    }
    return g;
}

// The texts of attendus appear in textes in that order, others between them.
::testing::AssertionResult SuiteDans(const std::vector<std::string>& textes,
                                     const std::vector<std::string>& attendus) {
    std::size_t i = 0;
    for (const std::string& t : textes)
        if (i < attendus.size() && t == attendus[i]) ++i;
    if (i == attendus.size()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "texte manquant : \"" << attendus[i] << "\"";
}

// What a won battle leaves on the map, the board and the fleet.
void VerifieRetourCarte(int32_t x, int32_t y, const std::array<int16_t, 6>& aFlotAvant) {
    const FrmBase& b = *frmBase;
    EXPECT_EQ(b.carte[x][y], 1);
    EXPECT_EQ(b.flotteX, x);
    EXPECT_EQ(b.flotteY, y);
    EXPECT_TRUE(CarteSauvee(b));
    EXPECT_TRUE(MarqueFlotte(b, x, y));
    EXPECT_TRUE(FacesPhaseCarte(b));
    EXPECT_FALSE(b.radar.enabled());
    EXPECT_TRUE(b.pctEcranG.pic().memeRegion(0, 0, b.picture(), 438, 268, 308, 294));
    EXPECT_TRUE(MemeQueSprite(b, b.pctBH, 206, 1, 368, 0, 48, 48));
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(MemeQueSprite(b, b.pctBH, 31 * k, 10, 442, 0, 26, 30)) << k;
    // Ship 1 always comes back; the others only if they were afloat.
    EXPECT_EQ(b.navireAFlot[1], -1);
    EXPECT_EQ(b.navireIntacts[1], 5);
    const int32_t plein[6] = {0, 5, 4, 3, 2, 2};
    for (int k = 2; k <= 5; ++k) {
        EXPECT_EQ(b.navireAFlot[k], aFlotAvant[k]) << k;
        EXPECT_EQ(b.navireIntacts[k], b.navireAFlot[k] ? plein[k] : 0) << k;
    }
}

TEST_F(CampagneMenu, WholeCampaignWithPortCallsWeaponsEveryStrengthAndTheFlagshipBeaten) {
    // Start (4, 3) under the port (4, 2); flagship (7, 4), its ring of strength 4 from (6, 3); groups (5, 4)
    // of strength 2 and (5, 3) of strength 3, and four at the far left.
    EcritCartes(TexteCarte(carteDeuxLignes));
    Tirages({R(0, 5), R(4, 9), R(7, 9), R(5, 9), R(4, 9), R(0, 2), R(5, 9),
             R(3, 9), R(1, 2), R(0, 9), R(3, 9), R(0, 2), R(1, 9), R(3, 9),
             R(0, 2), R(0, 9), R(4, 9), R(0, 2), R(1, 9), R(4, 9), R(1, 2)});
    PiloteCombat pilote;
    std::array<int16_t, 6> aFlot{};
    observateur = [&] {
        pilote();
        // What the fleet is before each battle's end decides what comes back.
        if (frmBase && frmBase->etat == Etat::MTourJoueur) aFlot = frmBase->navireAFlot;
    };
    const auto surCarte = [] { return EtatEst(Etat::Carte); };
    const auto clic = [](int x, int y) { return [x = x, y = y] { ClicBase(XCaseD(x), YCase(y)); }; };
    const auto choisit = [this](int option) {
        Quand(
            PortOuvert, [option] { ClicOption(option); }, "option");
        Quand(PortOuvert, ClicConfirme, "confirmer");
    };

    Quand(MenuOuvert, [] { ClicMenu(1); });
    // Leg 1: Super tir at the port, every port then closed, a group of strength 2 beaten with it.
    Quand(surCarte, clic(4, 2));
    choisit(7);
    Quand(surCarte, clic(3, 2));
    Quand(surCarte, [&] {
        pilote.arme = 0;
        clic(5, 4)();
    });
    // Leg 2: the port opens again; the Chercheur against strength 3.
    Quand(surCarte, [&] {
        VerifieRetourCarte(5, 4, aFlot);
        EXPECT_EQ(frmBase->portOuvert, -1);
        clic(4, 3)();
    });
    Quand(surCarte, clic(4, 2));
    choisit(6);
    Quand(surCarte, [&] {
        pilote.arme = 2;
        clic(5, 3)();
    });
    // Leg 3: the satellite against the flagship's escort, whose battle lasts until a ship is lost.
    Quand(surCarte, [&] {
        VerifieRetourCarte(5, 3, aFlot);
        clic(4, 2)();
    });
    choisit(5);
    Quand(surCarte, [&] {
        pilote.arme = 1;
        pilote.attendPerte = true;
        clic(6, 3)();
    });
    // Leg 4: the lost ship back at the port, then the flagship.
    int32_t perdu = 0;
    Quand(surCarte, [&] {
        VerifieRetourCarte(6, 3, aFlot);
        for (int32_t k = 5; k >= 2; --k)
            if (!frmBase->navireAFlot[k]) perdu = k;
        pilote.attendPerte = false;
        clic(5, 3)();
    });
    Quand(surCarte, clic(4, 2));
    Quand(PortOuvert, [&] { ClicOption(perdu == 5 ? 3 : perdu - 1); });
    Quand(PortOuvert, ClicConfirme);
    Quand(surCarte, [&] {
        ASSERT_GT(perdu, 0);
        EXPECT_EQ(frmBase->navireAFlot[perdu], -1);
        EXPECT_EQ(frmBase->navireIntacts[perdu], perdu == 2 ? 4 : perdu == 3 ? 3 : 2);
        clic(6, 3)();
    });
    Quand(surCarte, clic(7, 4));
    bool finVue = false;
    Quand([] { return EtatEst(Etat::MVictoire); },
          [&] {
              finVue = true;
              EXPECT_EQ(frmBase->carte[7][4], 8);
              EXPECT_EQ(frmBase->navirePose[perdu], -1);  // the ship given back took part
              EXPECT_TRUE(frmBase->pctTir.visible());
              EXPECT_EQ(frmBase->pctTir.width(), 800);
              ClicBase(792, 9);
          });
    Quand(MessOuvert, [] { plat::PousseClic(*frmMess, 86, 115); });
    QuitteLeMenu();
    JoueDepuisMenu();
    EXPECT_TRUE(ScriptFini());
    EXPECT_TRUE(finVue);

    EXPECT_EQ(pilote.forces, (std::vector<int32_t>{2, 3, 4, 5}));
    // The shot numbers run on from battle to battle: the enemy's salvoes carry 1, 3, 5, ...
    for (std::size_t i = 0; i < pilote.compteurs.size(); ++i)
        ASSERT_EQ(pilote.compteurs[i], int32_t(2 * i + 1)) << i;
    ASSERT_EQ(pilote.tirsArmes.size(), 2u);
    for (const auto& t : pilote.tirsArmes) {
        SCOPED_TRACE(t.arme);
        EXPECT_TRUE(t.fini);
        EXPECT_EQ(t.apres, ApresArme(t.avant, t.arme, t.x, t.y));
    }
    EXPECT_EQ(pilote.verificationsSatellite, 1);
    const std::vector<std::string> victoire = {"FIN DU COMBAT        ", "ENNEMI REPOUSSE      ",
                                               "LA ZONE EST LIBRE    ", "VOUS POUVEZ CONTINUER VOTRE MISSION",
                                               "DEPLACEZ VOTRE FLOTTE"};
    std::vector<std::string> attendus = {
        "DEPLACEZ VOTRE FLOTTE", "ARRIVEE AU PORT", "PORT FERME", "", "ENNEMI DETECTE", "",
        "DISPOSEZ VOS NAVIRES"};
    attendus.insert(attendus.end(), victoire.begin(), victoire.end());
    attendus.insert(attendus.end(), {"OK  ", "", "ARRIVEE AU PORT", "ENNEMI DETECTE"});
    attendus.insert(attendus.end(), victoire.begin(), victoire.end());
    attendus.insert(attendus.end(), {"ARRIVEE AU PORT", "ENNEMI DETECTE"});
    attendus.insert(attendus.end(), victoire.begin(), victoire.end());
    attendus.insert(attendus.end(), {"OK  ", "ARRIVEE AU PORT", "OK  ", "ENNEMI DETECTE",
                                     "FLOTTE AMIRALE ENNEMIE DETRUITE", "LA VICTOIRE EST TOTALE         ",
                                     "FELICITATIONS COMMANDANT       ", "VOTRE MISSION EST UN SUCCES    "});
    EXPECT_TRUE(SuiteDans(textes, attendus));
    EXPECT_EQ(textes.back(), "VOTRE MISSION EST UN SUCCES    ");
}

// The second patrol boat, hit once and still afloat when the battle is won, comes back whole like the others.
TEST_F(CampagneMenu, WonBattleRepairsTheSecondPatrolBoatHitButAfloat) {
    EcritCartes(TexteCarte(carteDeuxLignes));
    // Start (4, 3), a group of strength 2 at (5, 4) (the map of the whole campaign above).
    std::vector<double> tirages = {R(0, 5), R(4, 9), R(7, 9), R(5, 9), R(4, 9), R(0, 2), R(5, 9),
                                   R(3, 9), R(1, 2), R(0, 9), R(3, 9), R(0, 2), R(1, 9), R(3, 9),
                                   R(0, 2), R(0, 9), R(4, 9), R(0, 2), R(1, 9), R(4, 9), R(1, 2)};
    // The group searches the odd colour; its cruiser lies in row 0, its escort in row 1.
    tirages.insert(tirages.end(), {R(1, 2), R(0, 9), R(0, 9), R(0, 2), R(0, 9), R(1, 9), R(0, 2)});
    // Seven salvoes while the player sinks the seven cells: four into water in row 8, then (8, 1) hits the
    // second patrol boat; the probe starts right (off the grid), then goes down and left into water.
    for (int k = 0; k < 4; ++k) tirages.insert(tirages.end(), {R(8, 9), R(k, 4)});
    tirages.insert(tirages.end(), {R(1, 9), R(4, 5), R(1, 4)});
    Tirages(tirages);
    PiloteCombat pilote;
    std::array<int16_t, 6> aFlot{};
    std::array<int32_t, 6> intacts{};
    observateur = [&] {
        pilote();
        if (frmBase && frmBase->etat == Etat::MTourJoueur) {
            aFlot = frmBase->navireAFlot;
            intacts = frmBase->navireIntacts;
        }
    };
    Quand(MenuOuvert, [] { ClicMenu(1); });
    Quand([] { return EtatEst(Etat::Carte); }, [] { ClicBase(XCaseD(5), YCase(4)); });
    bool retour = false;
    Quand(
        [] { return EtatEst(Etat::Carte); },
        [&] {
            retour = true;
            EXPECT_EQ(intacts, (std::array<int32_t, 6>{0, 5, 4, 3, 2, 1})) << "la flotte à la fin du combat";
            EXPECT_EQ(TiragesRestants(), 0u);
            VerifieRetourCarte(5, 4, aFlot);
            EXPECT_EQ(frmBase->navireIntacts[5], 2);
        },
        "retour sur la carte");
    QuitteLaPartie();
    QuitteLeMenu();
    JoueDepuisMenu();
    EXPECT_TRUE(ScriptFini());
    EXPECT_TRUE(retour);
    EXPECT_EQ(pilote.forces, std::vector<int32_t>{2});
}

TEST_F(CampagneMenu, LostCampaignEndsWithTheFleetDestroyedAndTheRadarShowingEveryShip) {
    EcritCartes(TexteCarte(carteDeuxLignes));
    Tirages({R(0, 5), R(4, 9), R(7, 9), R(5, 9), R(4, 9), R(0, 2)});
    PiloteCombat pilote;
    pilote.toujoursEau = true;
    observateur = [&] { pilote(); };
    Quand(MenuOuvert, [] { ClicMenu(1); });
    Quand([] { return EtatEst(Etat::Carte); }, [] { ClicBase(XCaseD(5), YCase(4)); });
    double perdueA = 0;
    Quand([] { return EtatEst(Etat::Defaite); }, [&] { perdueA = plat::Timer(); });
    bool questionPosee = false;
    Quand([&] { return EtatEst(Etat::Defaite) && plat::Timer() - perdueA > 15; },
          [&] {
              const FrmBase& b = *frmBase;
              int contacts = 0;
              for (int32_t x = 0; x <= 8; ++x)
                  for (int32_t y = 0; y <= 8; ++y)
                      if (b.grilleEnnemi[x][y] > 0) {
                          ++contacts;
                          EXPECT_TRUE(MemeQueSprite(b, b.pctEcranD, 8 + 32 * x, 3 + 32 * y, 480, 54, 32, 32))
                              << x << "," << y;
                      }
              EXPECT_GT(contacts, 0);
              // After a defeat the quit control asks nothing.
              ClicBase(792, 9);
          });
    Quand(MenuOuvert, [&] {
        questionPosee = questionPosee || frmMess;
        ClicMenu(4);
    });
    JoueDepuisMenu();
    EXPECT_TRUE(ScriptFini());
    EXPECT_FALSE(questionPosee);
    EXPECT_EQ(pilote.forces, (std::vector<int32_t>{2}));
    EXPECT_TRUE(SuiteDans(textes, {"ENNEMI DETECTE", "DISPOSEZ VOS NAVIRES", "VOTRE FLOTTE EST DETRUITE"}));
}

// The next square on the cheapest way to the flagship: open sea costs 1, a squadron 20, and forbidden
// zones and ports cannot be entered.
std::pair<int32_t, int32_t> VersLAmiral(const FrmBase& b) {
    std::array<std::array<int32_t, 9>, 9> cout;
    for (auto& c : cout) c.fill(INT32_MAX);
    std::array<std::array<std::pair<int32_t, int32_t>, 9>, 9> venuDe{};
    using Noeud = std::tuple<int32_t, int32_t, int32_t>;
    std::priority_queue<Noeud, std::vector<Noeud>, std::greater<>> file;
    cout[b.flotteX][b.flotteY] = 0;
    file.emplace(0, b.flotteX, b.flotteY);
    std::pair<int32_t, int32_t> amiral{-1, -1};
    while (!file.empty()) {
        const auto [c, x, y] = file.top();
        file.pop();
        if (c > cout[x][y]) continue;
        if (b.carte[x][y] == 8) {
            amiral = {x, y};
            break;
        }
        for (int32_t i = std::max(x - 1, 0); i <= std::min(x + 1, 8); ++i)
            for (int32_t j = std::max(y - 1, 0); j <= std::min(y + 1, 8); ++j) {
                const int32_t code = b.carte[i][j];
                const int32_t pas = code == 1 || code == 8 ? 1 : code >= 2 && code <= 4 ? 20 : -1;
                if (pas < 0 || c + pas >= cout[i][j]) continue;
                cout[i][j] = c + pas;
                venuDe[i][j] = {x, y};
                file.emplace(c + pas, i, j);
            }
    }
    EXPECT_GE(amiral.first, 0) << "amiral inaccessible";
    auto pas = amiral;
    while (pas.first >= 0 && venuDe[pas.first][pas.second] != std::pair{b.flotteX, b.flotteY})
        pas = venuDe[pas.first][pas.second];
    return pas;
}

class CampagneLivree : public ScenarioTextes {};

TEST_F(CampagneLivree, ShippedMapIsPlayedFromTheMenuToTheFlagshipsDefeat) {
    PiloteCombat pilote;
    int deplacements = 0;
    bool finie = false;
    observateur = [&] {
        pilote();
        if (!frmBase) return;
        if (frmBase->etat == Etat::Carte && deplacements < 100) {
            ++deplacements;
            const auto [x, y] = VersLAmiral(*frmBase);
            ClicBase(XCaseD(x), YCase(y));
        } else if (frmBase->etat == Etat::MVictoire &&
                   frmBase->carte[frmBase->flotteX][frmBase->flotteY] == 8 && !finie && !MessOuvert()) {
            finie = true;
            ClicBase(792, 9);
        }
    };
    Quand(MenuOuvert, [] { ClicMenu(1); });
    Quand(MessOuvert, [] { plat::PousseClic(*frmMess, 86, 115); });
    PuisQuitte();
    EXPECT_EQ(Lance(), 0);
    EXPECT_TRUE(ScriptFini());
    EXPECT_TRUE(finie);
    ASSERT_FALSE(pilote.forces.empty());
    EXPECT_EQ(pilote.forces.back(), 5);
    for (std::size_t i = 0; i < pilote.compteurs.size(); ++i)
        ASSERT_EQ(pilote.compteurs[i], int32_t(2 * i + 1)) << i;
    EXPECT_TRUE(SuiteDans(textes, {"DEPLACEZ VOTRE FLOTTE", "ENNEMI DETECTE",
                                   "FLOTTE AMIRALE ENNEMIE DETRUITE", "VOTRE MISSION EST UN SUCCES    "}));
}

// The whole program, on a copy of the data folder whose five map files carry one fault. The test runs
// itself as a child process from a folder of its own, since the game finds its data beside the program.
struct Faute {
    const char* nom;
    std::string texte;
    const char* raison;  // part of the message
};

std::string Repete(const std::string& valeur, int fois) {
    std::string texte;
    for (int i = 0; i < fois; ++i) texte += valeur + (i % 9 == 8 ? "\n" : ",");
    return texte;
}

const Faute fautes[] = {
    {"moins de 81 nombres", Repete("1", 80), "moins de 81 nombres"},
    {"nombre illisible", Repete("1", 40) + "x," + Repete("1", 40), "valeur 41 illisible"},
    {"code hors de 0 a 9", Repete("1", 80) + "10", "code 10 hors de 0..9"},
    {"aucune mer libre", Repete("0", 40) + Repete("5", 41), "aucune case de mer libre"},
    {"sept cases de mer libre", Repete("1", 7) + Repete("0", 74), "seulement 7 cases de mer libre"},
};

using CampagneFautes = Scenario;

std::string Lit(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

TEST_F(CampagneFautes, FaultyMapEndsTheProgramWithAMessageNamingTheFileAndStatus1) {
    if (std::getenv("QUELVORN_CARTE_FAUTIVE")) {
        // The child: the program from its menu to the map.
        std::chrono::steady_clock::time_point clic;
        Quand(MenuOuvert, [&] {
            clic = std::chrono::steady_clock::now();
            ClicMenu(1);
        });
        EXPECT_EQ(Lance(), 1);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - clic).count(), 1.0);
        return;
    }
    const std::filesystem::path programme = std::filesystem::read_symlink("/proc/self/exe");
    const std::string nomTest =
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + "." +
        ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (const Faute& f : fautes) {
        SCOPED_TRACE(f.nom);
        const std::filesystem::path ici = dossier / f.nom;
        std::filesystem::create_directories(ici / "VornData");
        std::error_code ec;
        std::filesystem::create_hard_link(programme, ici / programme.filename(), ec);
        if (ec) std::filesystem::copy_file(programme, ici / programme.filename());
        for (const auto& e : std::filesystem::directory_iterator(VORN_DATA_DIR)) {
            const std::string nom = e.path().filename().string();
            if (nom.size() == 8 && nom.starts_with("data01") && nom.back() == '1')
                std::ofstream(ici / "VornData" / nom, std::ios::binary) << f.texte;
            else
                std::filesystem::create_symlink(e.path(), ici / "VornData" / nom);
        }

        const std::string chemin = (ici / programme.filename()).string();
        const std::string filtre = "--gtest_filter=" + nomTest;
        const std::string sortie = (ici / "stderr").string();
        char* argv[] = {const_cast<char*>(chemin.c_str()), const_cast<char*>(filtre.c_str()), nullptr};
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.emplace_back("QUELVORN_CARTE_FAUTIVE=1");
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, chemin.c_str(), &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);

        // Never a hang: the child gets ten seconds, far more than it needs.
        const auto debut = std::chrono::steady_clock::now();
        int statut = 0;
        while (waitpid(pid, &statut, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() - debut > std::chrono::seconds(10)) {
                kill(pid, SIGKILL);
                waitpid(pid, &statut, 0);
                FAIL() << "le programme ne s'arrete pas";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(WIFEXITED(statut)) << "signal " << WTERMSIG(statut);
        const std::string message = Lit(sortie);
        EXPECT_EQ(WEXITSTATUS(statut), 0) << message;  // the child's own checks: status 1 within a second
        EXPECT_TRUE(std::regex_search(message, std::regex("/VornData/data01[1-5]1 : ")));
        EXPECT_NE(message.find(f.raison), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace vorn::test
