// Start-up: single instance, settings file, intro time, and leaving from the menu.
#include <set>

#include "shell/frmIntro.h"
#include "tests/harnais.h"

namespace vorn::test {
namespace {

using Demarrage = Scenario;

// The observer records the first moment the main form is visible; the `montreA < 0` check keeps
// later calls from moving that time, so `montreA - debut` measures how long the intro lasted.
TEST_F(Demarrage, FirstRunCreatesTheSettingsFileAndASecondRunLeavesItUntouched) {
    double montreA = -1, debut = plat::Timer();
    observateur = [&] {
        if (montreA < 0 && frmBase && frmBase->visible()) montreA = plat::Timer();
    };
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    const auto fichier = dossier / "config" / "zefscore" / "vorn2002" / "vorn2002.ini";
    const std::string premier = Contenu(fichier);
    // The settings file is a space, one digit and CRLF. That digit must equal
    // `strategieRecherche`: for " 1\r\n", `premier[1] - '0'` is 1.
    EXPECT_TRUE(premier == " 0\r\n" || premier == " 1\r\n") << premier;
    EXPECT_EQ(strategieRecherche, premier[1] - '0');
    // The intro stays at least three seconds, on the virtual clock.
    EXPECT_GT(montreA - debut, 3.0);

    // The second run must leave the file byte for byte as the first run wrote it.
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    EXPECT_EQ(Contenu(fichier), premier);
}

TEST_F(Demarrage, QuitterEndsWithStatusZeroWithoutTouchingTheGame) {
    std::set<int32_t> etats;
    // Every `etat` seen while `frmBase` exists is collected. A set holding only 0 shows that
    // leaving from the menu never started a game.
    observateur = [&] {
        if (frmBase) etats.insert(frmBase->etat);
    };
    Quand(MenuOuvert, [] {
        EXPECT_TRUE(frmBase->visible());
        ClicMenu(4);
    });
    EXPECT_EQ(Lance(), 0);
    EXPECT_EQ(frmBase, nullptr);
    EXPECT_EQ(etats, std::set<int32_t>{0});
    EXPECT_EQ(typePartie, "");
}

TEST_F(Demarrage, TheIntroLinksOpenTheirAddressesAndNothingElseDoes) {
    Quand([] { return frmIntro && frmIntro->visible(); },
          [] {
              // The first two clicks land 10 pixels inside each link's corner, and the third hits
              // neither. So exactly two openings are recorded, in click order.
              plat::PousseClic(*frmIntro, 192 + 10, 394 + 10);
              plat::PousseClic(*frmIntro, 235 + 10, 444 + 10);
              plat::PousseClic(*frmIntro, 100, 100);
          });
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    ASSERT_EQ(plat::Ouvertures().size(), 2u);
    EXPECT_EQ(plat::Ouvertures()[0].second, lienIntro[0]);
    EXPECT_EQ(plat::Ouvertures()[1].second, lienIntro[1]);
}

// AIDE with no opener, or one that fails: the player is told where the page is; one that works shows nothing.
TEST_F(Demarrage, AideThatCannotOpenThePageSaysWhereItIs) {
    struct Cas {
        const char* nom;
        const char* script;  // the opener's, nullptr for none on PATH
        bool message;
    };
    const Cas cas[] = {{"no opener", nullptr, true},
                       {"an opener that fails", "#!/bin/sh\nexit 3\n", true},
                       {"an opener that cannot run", "#!/inexistant\n", true},
                       {"an opener that works", "#!/bin/sh\nexit 0\n", false}};
    // The fake opener is removed at the start of each case, so an earlier case's script never
    // carries over.
    const std::filesystem::path ouvreurFactice = ouvreur.programme();
    plat::EnregistreOuvertures(false);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove(ouvreurFactice);
        if (c.script) {
            Ecrit(ouvreurFactice, c.script);
            // `owner_all` makes the script executable; without it even the working opener could
            // not run.
            std::filesystem::permissions(ouvreurFactice, std::filesystem::perms::owner_all);
        }
        std::string texte;
        observateur = [&] {
            // Only the first message caption seen is kept.
            if (MessOuvert() && texte.empty()) texte = frmMess->lbMess.caption();
        };
        Quand(MenuOuvert, [] { ClicMenu(2); }, "AIDE");
        // The OK button is clicked only when a message is expected, 10 pixels inside the first
        // button.
        if (c.message)
            Quand(MessOuvert, [] {
                plat::PousseClic(*frmMess, frmMess->imgBout[0].left() + 10, frmMess->imgBout[0].top() + 10);
            }, "OK");
        PuisQuitte();
        EXPECT_EQ(Lance(), 0);
        if (c.message) {
            EXPECT_NE(texte.find("La page d'aide n'a pas pu être ouverte."), std::string::npos) << texte;
            // The message must name the help page's full path under `cheminAppli`.
            EXPECT_NE(texte.find(cheminAppli + "aidequelvorn/aide.htm"), std::string::npos) << texte;
        } else {
            EXPECT_EQ(texte, "");
        }
    }
    plat::EnregistreOuvertures(true);
}

}  // namespace
}  // namespace vorn::test
