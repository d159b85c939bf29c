// Start-up: single instance, settings file, intro time, and leaving from the menu.
#include <set>

#include "shell/frmIntro.h"
#include "tests/harnais.h"

namespace vorn::test {
namespace {

using Demarrage = Scenario;

TEST_F(Demarrage, FirstRunCreatesTheSettingsFileAndASecondRunLeavesItUntouched) {
    double montreA = -1, debut = plat::Timer();
    observateur = [&] {
        if (montreA < 0 && frmBase && frmBase->visible()) montreA = plat::Timer();
    };
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    const auto fichier = dossier / "config" / "zefscore" / "vorn2002" / "vorn2002.ini";
    const std::string premier = Contenu(fichier);
    EXPECT_TRUE(premier == " 0\r\n" || premier == " 1\r\n") << premier;
    EXPECT_EQ(strategieRecherche, premier[1] - '0');
    // The intro stays at least three seconds, on the virtual clock.
    EXPECT_GT(montreA - debut, 3.0);

    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    EXPECT_EQ(Contenu(fichier), premier);
}

TEST_F(Demarrage, QuitterEndsWithStatusZeroWithoutTouchingTheGame) {
    std::set<int32_t> etats;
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

}  // namespace
}  // namespace vorn::test
