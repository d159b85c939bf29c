// The options of the option bar kept from one run to the next: the file, its reader, the game at start-up.
#include <sys/stat.h>
#include <unistd.h>

#include "shell/preferences.h"
#include "tests/test_campagne.h"

namespace vorn::test {
namespace {

// DecodePreferences is all or nothing: each case that is not fully well formed must give
// Preferences{}, never a partial result. Tolerated are CRLF, blanks around a name or value,
// comment lines, unknown names and a missing final newline. Refused are an unknown value, a cut
// line, stray bytes, a repeated name, a line without '=' and a name in capitals. The "une seule"
// case shows the third field is true when the file says aide_boutons=0, and names left out keep
// their default.
TEST(Preferences, OnlyAWholeWellFormedFileCountsElseTheDefaults) {
    const Preferences tout{true, true, true};
    const struct {
        const char* nom;
        std::string texte;
        Preferences attendu;
    } cas[] = {
        {"vide", "", {}},
        {"les trois", "premier_plan=1\neffets_sonores=0\naide_boutons=0\n", tout},
        {"blancs, CRLF, commentaire, inconnue, sans fin de ligne",
         "# mes options\r\n  premier_plan = 1 \r\n\r\nvolume=7\neffets_sonores=0",
         {true, true, false}},
        {"une seule", "aide_boutons=0\n", {false, false, true}},
        {"valeur inconnue", "premier_plan=1\neffets_sonores=oui\n", {}},
        {"coupé au milieu d'une ligne", "premier_plan=1\neffets_sonores=0\naide_bou", {}},
        {"binaire", std::string("premier_plan=1\n\0\x01\xff", 18), {}},
        {"nom donné deux fois", "premier_plan=1\npremier_plan=0\n", {}},
        {"ligne sans signe égal", "premier_plan=1\nson coupe\n", {}},
        {"nom en capitales", "PREMIER_PLAN=1\n", {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case is decoded on its own string, so one case's result cannot carry into the next.
        EXPECT_EQ(DecodePreferences(c.texte), c.attendu);
    }
}

// The expected text is built from p{true, false, true}: the second field false is written as
// effets_sonores=1 and the third true as aide_boutons=0.
TEST(Preferences, RewritingKeepsTheNamesTheGameDoesNotKnowAndReadsBackTheSame) {
    const Preferences p{true, false, true};
    const std::string ancien = "volume=7\n# note\npremier_plan=0\ntheme = sombre\n";
    const std::string texte = EncodePreferences(p, ancien);
    EXPECT_EQ(DecodePreferences(texte), p);
    // Unknown names are kept in their order and rewritten without blanks ("theme = sombre" becomes
    // "theme=sombre"). The comment and the old premier_plan line between them are dropped, which
    // is why volume and theme now sit on adjacent lines.
    EXPECT_NE(texte.find("\nvolume=7\ntheme=sombre\n"), std::string::npos) << texte;
    EXPECT_NE(texte.find("premier_plan=1\neffets_sonores=1\naide_boutons=0\n"), std::string::npos) << texte;
    // Nothing is kept from a file that was not well formed.
    EXPECT_EQ(EncodePreferences(p, "volume=7\nbruit\n").find("volume"), std::string::npos);
}

using OptionsGardees = Scenario;

// Unlike a damaged campaign, a bad options file is never renamed to ".corrompu". LitPreferences
// simply falls back to the defaults, whether the path holds junk, a directory, a named pipe, a
// huge file or an unreadable one.
TEST_F(OptionsGardees, BadFilesGiveTheDefaultsWithoutHarmAndAreNeverSetAside) {
    const auto fichier = *FichierPreferences();
    const auto dossierJeu = fichier.parent_path();
    const struct {
        const char* nom;
        std::function<void()> prepare;
    } cas[] = {
        {"vide", [&] { Ecrit(fichier, ""); }},
        {"coupé", [&] { Ecrit(fichier, "premier_plan=1\neffets_sonores=0\naide_bou"); }},
        {"binaire",
         [&] {
             // The literal holds zero bytes, so its length of 25 is given explicitly: 1 + 3 + 3 +
             // 3 escaped bytes plus the 15 of the option line.
             Ecrit(fichier, std::string("\x7f"
                                        "ELF\x02\x01\x01\0\0\0premier_plan=1\n",
                                        25));
         }},
        {"un dossier", [&] { std::filesystem::create_directories(fichier); }},
        {"une file nommée",
         [&] {
             std::filesystem::create_directories(dossierJeu);
             // POSIX blocks an open for reading of a pipe with no writer, so this case hangs if
             // the reader opens the path without care.
             ASSERT_EQ(mkfifo(fichier.c_str(), 0600), 0);
         }},
        {"un fichier à la place du dossier", [&] { Ecrit(dossierJeu, "premier_plan=1\n"); }},
        {"énorme",
         [&] {
             // A gigabyte, sparse: read whole it would show in time and memory.
             Ecrit(fichier, "premier_plan=1\neffets_sonores=0\n");
             // Its first two lines are well formed, so the expected defaults can only come from
             // what follows them, or from the size.
             std::filesystem::resize_file(fichier, 1ull << 30);
         }},
        {"illisible",
         [&] {
             Ecrit(fichier, "premier_plan=1\n");
             std::filesystem::permissions(fichier, std::filesystem::perms::none);
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Removing the whole game directory also clears the directory, pipe, plain file or
        // locked-down file left by the previous case.
        std::filesystem::remove_all(dossierJeu);
        c.prepare();
        // Root reads whatever the permissions say.
        if (std::string(c.nom) == "illisible" && geteuid() == 0) continue;
        EXPECT_EQ(LitPreferences(), Preferences{});
        EXPECT_FALSE(std::filesystem::exists(fichier.string() + ".corrompu"));
    }
    // This leaves no unreadable or oversized file behind for later tests in the same fixture.
    std::filesystem::remove_all(dossierJeu);
}

TEST_F(OptionsGardees, AFailedWriteLeavesTheOldFileAndNoTemporaryBehind) {
    const auto fichier = *FichierPreferences();
    // A directory at the file's own path makes any rename onto it fail.
    std::filesystem::create_directories(fichier);
    testing::internal::CaptureStderr();
    EcritPreferences({true, false, false});
    const std::string erreurs = testing::internal::GetCapturedStderr();
    EXPECT_NE(erreurs.find("options non enregistrées"), std::string::npos) << erreurs;
    // Exactly one line goes to stderr, whatever number of steps of the write failed.
    EXPECT_EQ(std::count(erreurs.begin(), erreurs.end(), '\n'), 1);
    EXPECT_TRUE(std::filesystem::is_directory(fichier));
    // Only the file and the companion lock file of the writes.
    std::vector<std::string> noms;
    for (const auto& e : std::filesystem::directory_iterator(fichier.parent_path()))
        noms.push_back(e.path().filename().string());
    std::sort(noms.begin(), noms.end());
    // The write's temporary file must be gone; the lock file beside "options" may stay.
    EXPECT_EQ(noms, (std::vector<std::string>{"options", "options.verrou"}));
}

// Pixels of the option buttons in the game window.
constexpr int xOption = 380 + 19;
// Each value is 19 pixels into a button whose top edge is 256, 294 or 406.
constexpr int yOption[3] = {256 + 19, 256 + 38 + 19, 256 + 150 + 19};

TEST_F(OptionsGardees, ChangedOptionsAreInForceFromTheFirstFrameOfTheNextRun) {
    const auto fichier = *FichierPreferences();
    PiloteCombat pilote;
    bool fichierAvant = true;
    Quand(MenuOuvert, [] { ClicMenu(0); });
    Quand([] { return EtatEst(Etat::Placement); },
          [&] {
              // Nothing is written while no option has changed.
              fichierAvant = std::filesystem::exists(fichier.parent_path());
              // Each click flips one option from its default, false, to true, which is the first
              // change of the run and so the first write.
              for (int y : yOption) ClicBase(xOption, y);
          });
    Quand([] { return true; }, [] { ClicBase(792, 9); });
    Quand(MessOuvert, [] { plat::PousseClic(*frmMess, 60, 110); });
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    EXPECT_FALSE(fichierAvant);
    EXPECT_EQ(DecodePreferences(Contenu(fichier)), (Preferences{true, true, true}));

    // The next run: the bar, the tooltips and the window order from the first frame; no sound at all.
    plat::SonsJoues().clear();
    // These are cleared so that the second run's checks see only its own sounds and calls.
    plat::AppelsZefutil().clear();
    bool premiereImage = false, dessusEnCombat = false;
    // This runs once, on the first frame in which frmBase is visible, before any step of the
    // script can change it. Each region of the composed window is compared with a fixed spot of
    // the button sheet.
    auto premiereImageVue = [&] {
        if (premiereImage || !frmBase || !frmBase->visible()) return;
        premiereImage = true;
        const plat::Image im = frmBase->compose();
        const plat::Image& planche = frmBase->pctBase.pic();
        EXPECT_TRUE(im.memeRegion(380 + 4, 256 + 4, planche, 500, 28, 32, 26)) << "premier plan allumé";
        EXPECT_TRUE(im.memeRegion(380 + 4, 256 + 42, planche, 524, 0, 32, 26)) << "son éteint";
        EXPECT_TRUE(im.memeRegion(380 + 6, 256 + 156, planche, 468, 0, 28, 28)) << "aide éteinte";
        EXPECT_EQ(sonCoupe, -1);
        EXPECT_EQ(premierPlan, -1);
        for (const auto& c : frmBase->imgDivers) EXPECT_EQ(c.tooltip, "");
        EXPECT_EQ(frmBase->imgQuitte[0].tooltip, "");
    };
    // Placed and alerted by the pilot; the enemy's first salvo comes before the player's turn.
    observateur = [&] {
        // The frame is checked before the pilot acts on it.
        premiereImageVue();
        pilote();
    };
    Quand(MenuOuvert, [] { ClicMenu(0); });
    Quand([] { return EtatEst(Etat::TourJoueur); },
          [&] {
              // This is recorded in the middle of the battle, so it shows that the window order
              // read at start-up still holds there.
              dessusEnCombat = frmBase->toujoursDessus();
              ClicBase(792, 9);
          });
    Quand(MessOuvert, [] { plat::PousseClic(*frmMess, 60, 110); });
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    EXPECT_TRUE(premiereImage);
    EXPECT_TRUE(dessusEnCombat);
    EXPECT_TRUE(plat::SonsJoues().empty());
    EXPECT_TRUE(plat::AppelsZefutil().empty());
}

}  // namespace
}  // namespace vorn::test
