// The main menu and the controller around it, by the pointer and by the keys.
#include <optional>

#include "shell/frmIntro.h"
#include "tests/harnais.h"

namespace vorn::test {
namespace {

using plat::Lettre;
using plat::Touche;

using Menu = Scenario;

// Compares band bande of the menu picture (240 by 72 pixels, starting at 72 * bande) with the
// form's own picture at column sourceX, 60 pixels lower. The tests use column 360 for the lit look
// and 40 for the normal one.
bool BandeEgale(const FrmMenu& m, int bande, int sourceX) {
    return m.pctMenu.pic().memeRegion(0, 72 * bande, m.picture(), sourceX, 60 + 72 * bande, 240, 72);
}

// The pointer at 60 + 10 lights band 0; at 60 + 150 it lights band 2 (150 / 72 = 2). Band 1,
// painted over in between, must keep that paint, showing it was not redrawn.
TEST_F(Menu, HighlightRepaintsOnlyTheBandsThatChange) {
    Quand(MenuOuvert, [] { plat::PousseDeplacement(*frmMenu, 100, 60 + 10); });
    Quand([] { return frmMenu->surligne == 0; },
          [] {
              EXPECT_TRUE(BandeEgale(*frmMenu, 0, 360));
              // Paint band 1 so a needless repaint would show.
              frmMenu->pctMenu.pic().boite(0, 72, 239, 143, {1, 2, 3});
              plat::PousseDeplacement(*frmMenu, 100, 60 + 150);
          });
    Quand([] { return frmMenu->surligne == 2; },
          [] {
              EXPECT_TRUE(BandeEgale(*frmMenu, 0, 40));
              EXPECT_TRUE(BandeEgale(*frmMenu, 2, 360));
              EXPECT_EQ(frmMenu->pctMenu.pic().pixel(5, 100), (plat::Couleur{1, 2, 3}));
              // Moving within the band repaints nothing.
              frmMenu->pctMenu.pic().boite(0, 144, 239, 215, {4, 5, 6});
              // 60 + 200 is still band 2 (200 / 72 = 2).
              plat::PousseDeplacement(*frmMenu, 150, 60 + 200);
          });
    // An always-true condition, so this check simply runs as the next step, after the move above.
    Quand([] { return true; },
          [] { EXPECT_EQ(frmMenu->pctMenu.pic().pixel(5, 150), (plat::Couleur{4, 5, 6})); });
    PuisQuitte();
    EXPECT_EQ(Lance(), 0);
    EXPECT_TRUE(ScriptFini());
}

// y = 60 + 144 is the first row of band 2, which opens the help and leaves the menu open with an
// empty Tag; 60 + 143 is the last row of band 1, which starts the mission on the map.
TEST_F(Menu, BandsSplitAt72PixelsAndHelpLeavesTheMenuOpen) {
    std::string tagApresAide = "?";
    Quand(MenuOuvert, [] { plat::PousseClic(*frmMenu, 100, 60 + 144); });
    Quand([] { return !plat::Ouvertures().empty(); }, [&] { tagApresAide = frmMenu->Tag; });
    Quand(MenuOuvert, [] { plat::PousseClic(*frmMenu, 100, 60 + 143); });
    Quand([] { return EtatEst(Etat::Carte); },
          [] { ClicBase(792, 9); });
    Quand(MessOuvert, [] { plat::PousseClic(*frmMess, 86, 115); });
    PuisQuitte();
    EXPECT_EQ(Lance(), 0);
    EXPECT_TRUE(ScriptFini());
    EXPECT_EQ(tagApresAide, "");
    ASSERT_EQ(plat::Ouvertures().size(), 1u);
    // The help opens exactly once, at a path under cheminAppli.
    EXPECT_EQ(plat::Ouvertures()[0].second, cheminAppli + "aidequelvorn/aide.htm");
    EXPECT_EQ(typePartie, "mission");
}

// While the intro is modal, a click on band 4 must do nothing. The intro closes with a click
// inside its close mark at (613, 7), and only then does the same click leave.
TEST_F(Menu, InformationShowsTheIntroWithItsCloseMarkAndTheMenuWaitsForIt) {
    bool marqueVisible = false;
    Quand(MenuOuvert, [] { ClicMenu(3); });
    Quand([] { return frmIntro && frmIntro->modale(); },
          [&] {
              marqueVisible = frmIntro->btFerme.visible();
              ClicMenu(4);  // the menu does not answer while the intro is up
          }, "intro montrée");
    Quand([] { return frmIntro && frmIntro->modale(); }, [] { plat::PousseClic(*frmIntro, 613 + 10, 7 + 10); }, "croix");
    Quand([] { return MenuOuvert() && !frmIntro; }, [] { ClicMenu(4); }, "quitter");
    EXPECT_EQ(Lance(), 0);
    EXPECT_TRUE(marqueVisible);
    EXPECT_TRUE(ScriptFini());
}

TEST_F(Menu, UnknownChoiceResetsTheBoardAndShowsTheMenuAgain) {
    std::vector<int32_t> etats;
    observateur = [&] {
        if (frmBase && (etats.empty() || etats.back() != frmBase->etat)) etats.push_back(frmBase->etat);
    };
    // Puts the board in a changed state and hides the menu with a Tag that matches no choice; the
    // menu must come back with the board reset.
    Quand(MenuOuvert, [] {
        frmBase->pctTir.Move(0, 17, 800, 143);
        frmBase->radar.setEnabled(true);
        frmMenu->Tag = "Combat";  // not one of the three words: comparisons are exact
        frmMenu->Hide();
    });
    Quand(MenuOuvert, [] {
        // The reset returns to Preparation, hides pctTir, moves it to width 212 at left 295, and
        // disables the radar.
        EXPECT_EQ(frmBase->etat, Etat::Preparation);
        EXPECT_FALSE(frmBase->pctTir.visible());
        EXPECT_EQ(frmBase->pctTir.width(), 212);
        EXPECT_EQ(frmBase->pctTir.left(), 295);
        EXPECT_FALSE(frmBase->radar.enabled());
        ClicMenu(4);
    });
    EXPECT_EQ(Lance(), 0);
    EXPECT_TRUE(ScriptFini());
    // The unknown choice sets no game type.
    EXPECT_EQ(typePartie, "");
}

// ---- Keys.

using MenuClavier = Scenario;

// Band k lit and every other band in its normal look.
bool SeuleAllumee(const FrmMenu& m, int k) {
    for (int b = 0; b < 5; ++b)
        if (!BandeEgale(m, b, b == k ? 360 : 40)) return false;
    return true;
}
// Sends key t to the menu form, with Ctrl held when ctrl is true.
void ToucheMenu(Touche t, bool ctrl = false) {
    plat::PousseTouche(*frmMenu, t, ctrl);
}

// Up with no band lit goes to band 4, and Down from band 4 wraps to band 0. Pointer moves, key
// repeats and arrows all share one highlight.
TEST_F(MenuClavier, ArrowsLightTheBandsAsThePointerDoesAndShareItsHighlight) {
    Quand(MenuOuvert, [] { ToucheMenu(Touche::Haut); });
    Quand([] { return frmMenu->surligne == 4; },
          [] {
              EXPECT_TRUE(SeuleAllumee(*frmMenu, 4)) << "Up from none lights the last band";
              ToucheMenu(Touche::Bas);
          });
    Quand([] { return frmMenu->surligne == 0; },
          [] {
              EXPECT_TRUE(SeuleAllumee(*frmMenu, 0)) << "Down from the last runs round to the first";
              // 60 + 250 is band 3 (250 / 72 = 3).
              plat::PousseDeplacement(*frmMenu, 100, 60 + 250);
          });
    Quand([] { return frmMenu->surligne == 3; },
          [] {
              EXPECT_TRUE(SeuleAllumee(*frmMenu, 3)) << "the pointer takes over from the key-lit band";
              plat::PousseRepetition(*frmMenu, Touche::Bas);  // a key held down keeps moving
          });
    Quand([] { return frmMenu->surligne == 4; },
          [] {
              EXPECT_TRUE(SeuleAllumee(*frmMenu, 4));
              // A pointer move within the band it last lit repaints from the key-lit band.
              plat::PousseDeplacement(*frmMenu, 100, 60 + 260);
          });
    // The move at 260 is still band 3, the band the pointer last lit, yet the highlight goes back
    // there from band 4.
    Quand([] { return frmMenu->surligne == 3; }, [] { EXPECT_TRUE(SeuleAllumee(*frmMenu, 3)); });
    PuisQuitte();
    EXPECT_EQ(Lance(), 0);
    EXPECT_TRUE(ScriptFini());
}

// Enter, Space and a band's initial letter choose like a click, but Ctrl with a letter does not.
// The information window closes with Escape or either Enter key.
TEST_F(MenuClavier, EnterSpaceAndInitialsChooseAsAClickAndTheInformationWindowClosesByKey) {
    std::optional<bool> marque;
    std::string tagApresAide = "?";
    // Enter with nothing lit chooses nothing; Up lights QUITTER, Up again INFORMATIONS, and Enter opens it.
    Quand(MenuOuvert, [] {
        ToucheMenu(Touche::Entree);
        ToucheMenu(Touche::Haut);
        ToucheMenu(Touche::Haut);
        ToucheMenu(Touche::Entree);
    });
    Quand([] { return frmIntro && frmIntro->modale(); },
          [&] {
              marque = frmIntro->btFerme.visible();
              EXPECT_TRUE(SeuleAllumee(*frmMenu, 3));
              plat::PousseTouche(*frmMenu, Lettre('Q'));  // the menu takes no key while the intro is up
              plat::PousseTouche(*frmIntro, Touche::Echap);
          },
          "informations, Échap");
    // Band 3 stays lit after the window closes, so Space chooses informations again.
    Quand(MenuOuvert, [] { ToucheMenu(Touche::Espace); });
    Quand([] { return frmIntro && frmIntro->modale(); },
          [] { plat::PousseTouche(*frmIntro, Touche::PaveEntree); }, "informations, Entrée du pavé");
    // 'a' chooses band 2, the help: afterwards the Tag is empty and band 2 is lit.
    Quand(MenuOuvert, [] { ToucheMenu(Lettre('a')); });
    Quand([] { return !plat::Ouvertures().empty(); },
          [&] {
              tagApresAide = frmMenu->Tag;
              EXPECT_TRUE(SeuleAllumee(*frmMenu, 2));
              ToucheMenu(Lettre('I'));
          });
    Quand([] { return frmIntro && frmIntro->modale(); },
          [] { plat::PousseTouche(*frmIntro, Touche::Entree); }, "informations par I");
    Quand(MenuOuvert, [] { ToucheMenu(Lettre('m'), true); });  // Ctrl+M is not M
    Quand(MenuOuvert, [] { ToucheMenu(Lettre('M')); });
    Quand([] { return EtatEst(Etat::Carte); }, [] { ClicBase(792, 9); });
    Quand(MessOuvert, [] { plat::PousseClic(*frmMess, 86, 115); });
    // 'c' starts a combat at Placement; this is the game type checked at the end.
    Quand(MenuOuvert, [] { ToucheMenu(Lettre('c')); });
    Quand([] { return EtatEst(Etat::Placement); }, [] { ClicBase(792, 9); });
    Quand(MessOuvert, [] { plat::PousseClic(*frmMess, 86, 115); });
    // Ctrl+Q at the menu ends the run, and Lance returns 0.
    Quand(
        MenuOuvert, [] { ToucheMenu(Lettre('q'), true); }, "Ctrl+Q au menu");
    EXPECT_EQ(Lance(), 0);
    EXPECT_TRUE(ScriptFini());
    EXPECT_EQ(marque, true);
    EXPECT_EQ(tagApresAide, "");
    ASSERT_EQ(plat::Ouvertures().size(), 1u);
    EXPECT_EQ(plat::Ouvertures()[0].second, cheminAppli + "aidequelvorn/aide.htm");
    EXPECT_EQ(typePartie, "combat");
}

// Escape, Enter and Ctrl+Q on the start-up intro must leave it showing at the next step. Then Q at
// the menu quits without starting a game.
TEST_F(MenuClavier, StartUpIntroIgnoresKeysAndQAtTheMenuEndsTheGame) {
    bool introVue = false, introEncore = false;
    Quand([] { return frmIntro && frmIntro->visible(); },
          [&] {
              introVue = true;
              plat::PousseTouche(*frmIntro, Touche::Echap);
              plat::PousseTouche(*frmIntro, Touche::Entree);
              plat::PousseTouche(*frmIntro, Lettre('q'), true);
          },
          "intro du démarrage");
    Quand([] { return true; }, [&] { introEncore = frmIntro && frmIntro->visible(); });
    Quand(MenuOuvert, [] { ToucheMenu(Lettre('Q')); });
    EXPECT_EQ(Lance(), 0);
    EXPECT_TRUE(ScriptFini());
    EXPECT_TRUE(introVue);
    EXPECT_TRUE(introEncore) << "the start-up intro goes away by itself only";
    EXPECT_EQ(typePartie, "");
}

}  // namespace
}  // namespace vorn::test
