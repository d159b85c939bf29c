// The option bar, the weapon switches in a single battle, the quit controls and the message dialog.
#include <algorithm>

#include "tests/harnais.h"

namespace vorn::test {
namespace {

// Counts the entries of plat::SonsJoues() that end with `son`, so whatever comes before the
// sound's name is ignored: an entry "x/data0005" counts once for "data0005".
long Compte(const std::string& son) {
    return std::count_if(plat::SonsJoues().begin(), plat::SonsJoues().end(),
                         [&](const std::string& s) { return s.size() >= son.size() && s.ends_with(son); });
}

// Window pixels of the option buttons and the quit controls.
constexpr int xOption = 380 + 19;
// Both y values share xOption and differ only in their offset below 256: 38 for the sound button
// and 150 for the help button.
constexpr int ySon = 256 + 38 + 19;
constexpr int yAide = 256 + 150 + 19;

// The first click sets sonCoupe to -1 and plays data0005 once. The second click sets it back to 0
// but plays no second data0005, because that click is handled while sound is still cut.
TEST_F(Plateau, SoundOptionTurnsSoundOffThenOnAndOnlyTheFirstClickIsHeard) {
    base->Show();
    plat::PousseClic(*base, xOption, ySon);
    plat::DoEvents();
    EXPECT_EQ(sonCoupe, -1);
    EXPECT_EQ(Compte("data0005"), 1);
    // The sound button's 32×26 picture at (4, 42) is copied from x 524 of the base picture when
    // sound is off, and from x 556 when it is on.
    EXPECT_TRUE(base->pctBV.pic().memeRegion(4, 42, base->pctBase.pic(), 524, 0, 32, 26));
    // With sound off the player is not even touched.
    plat::AppelsZefutil().clear();
    // With sonCoupe at -1, JoueSon returns before reaching the player, so AppelsZefutil stays
    // empty.
    JoueSon("data0003");
    EXPECT_TRUE(plat::AppelsZefutil().empty());
    plat::PousseClic(*base, xOption, ySon);
    plat::DoEvents();
    EXPECT_EQ(sonCoupe, 0);
    EXPECT_EQ(Compte("data0005"), 1);
    EXPECT_TRUE(base->pctBV.pic().memeRegion(4, 42, base->pctBase.pic(), 556, 0, 32, 26));
}

TEST_F(Plateau, HelpOptionClearsTheTooltipsAndRestoresTheirExactTextsWithTheirKeys) {
    base->Show();
    // Each text opens with the button's own words; the key that does what its click does follows.
    const std::vector<std::pair<plat::Controle*, std::string>> bulles = {
        {&base->imgQuitte[0], "Quitter (Échap)"},
        {&base->imgQuitte[1], "Quitter (Échap)"},
        {&base->imgDivers[0], "Premier plan (P)"},
        {&base->imgDivers[1], "Effets sonores (E)"},
        {&base->imgDivers[2], "Afficher l'aide liée aux boutons (B)"},
        {&base->imgInter[0], "Super tir (T)"},
        {&base->imgInter[1], "Satellite espion (S)"},
        {&base->imgInter[2], "Chercheur (C)"},
        {&base->imgBTG[0], "ALERTE (A)"},
        {&base->imgBTG[1], "CARTE (F1)"},
        {&base->imgBTG[2], "COMBAT (F2)"},
        {&base->imgBTG[3], "FLOTTE (F3)"},
    };
    for (const auto& [c, texte] : bulles) EXPECT_EQ(c->tooltip, texte);
    // One tooltip is changed before hiding. Seeing "Satellite espion (S)" again after the second
    // click shows that the fixed text is restored, not whatever was there before.
    base->imgInter[1].tooltip = "autre chose";
    plat::PousseClic(*base, xOption, yAide);
    plat::DoEvents();
    // The streamed text names the button whose tooltip was not emptied.
    for (const auto& [c, texte] : bulles) EXPECT_EQ(c->tooltip, "") << texte;
    plat::PousseClic(*base, xOption, yAide);
    plat::DoEvents();
    for (const auto& [c, texte] : bulles) EXPECT_EQ(c->tooltip, texte);
}

TEST_F(Plateau, ChargeImagesShowsTheOptionsAsTheyAre) {
    // With sound off, foreground on and help hidden, the sound button gets the same picture as
    // after the click in the sound test.
    sonCoupe = -1;
    premierPlan = -1;
    base->aideMasquee = -1;
    base->ChargeImages();
    EXPECT_TRUE(base->pctBV.pic().memeRegion(4, 4, base->pctBase.pic(), 500, 28, 32, 26));
    EXPECT_TRUE(base->pctBV.pic().memeRegion(4, 42, base->pctBase.pic(), 524, 0, 32, 26));
    EXPECT_TRUE(base->pctBV.pic().memeRegion(6, 156, base->pctBase.pic(), 468, 0, 28, 28));
    // sonCoupe and premierPlan are globals, so they are put back to 0 here; aideMasquee belongs to
    // base.
    sonCoupe = 0;
    premierPlan = 0;
}

TEST_F(Plateau, CombatSwitchLightsForHalfASecondWithTwoSounds) {
    typePartie = "combat";
    base->Show();
    plat::PousseClic(*base, 171 + 30 + 15, 203 + 7 + 19);
    bool alluPendant = false;
    // The callback runs while Attend waits, so alluPendant records whether interCombat[1] was -1
    // at any moment during the second.
    plat::DefinitJoueur([&] { alluPendant = alluPendant || base->interCombat[1] == -1; });
    Attend(1.0);
    EXPECT_TRUE(alluPendant);
    // After one second the switch is off again and data0010 has played twice, once when it lit and
    // once when it went off.
    EXPECT_EQ(base->interCombat[1], 0);
    EXPECT_EQ(Compte("data0010"), 2);
    EXPECT_TRUE(base->pctBH.pic().memeRegion(31, 10, base->pctBase.pic(), 442, 0, 26, 30));
}

TEST_F(Plateau, MissionSwitchArmsAWeaponOnlyInStockAndOnlyOnThePlayersTurn) {
    typePartie = "mission";
    base->Show();
    const int x = 171 + 15, y = 203 + 7 + 19;
    struct Cas {
        int32_t etat;
        int16_t enStock;
        bool arme;
    };
    // Only the last case arms the weapon: it is the player's turn and the stock is -1. The first
    // fails on an empty stock and the other two fail on the wrong state.
    for (const Cas& c : {Cas{Etat::MTourJoueur, 0, false}, Cas{Etat::Carte, -1, false},
                         Cas{Etat::MTirEnnemi, -1, false}, Cas{Etat::MTourJoueur, -1, true}}) {
        SCOPED_TRACE(c.etat);
        plat::SonsJoues().clear();
        base->etat = c.etat;
        base->armesDispo[0] = c.enStock;
        // superTir is reset before each click, so each check sees only that case's click.
        base->superTir = 0;
        plat::PousseClic(*base, x, y);
        plat::DoEvents();
        EXPECT_EQ(base->superTir != 0, c.arme);
        EXPECT_EQ(Compte("data0010"), c.arme ? 1 : 0);
    }
    // The arming click used up the stock, so it is now 0 and the switch shows the empty-stock
    // picture.
    EXPECT_EQ(base->armesDispo[0], 0);
    EXPECT_TRUE(base->pctBH.pic().memeRegion(8, 40, base->pctBase.pic(), 426, 30, 10, 9));
    // A second click finds nothing in stock.
    plat::SonsJoues().clear();
    plat::PousseClic(*base, x, y);
    plat::DoEvents();
    EXPECT_EQ(Compte("data0010"), 0);
}

TEST_F(Plateau, QuitControlsDoNothingWhileTheBoardResetsOrATextIsTyped) {
    base->Show();
    for (int32_t e : {Etat::Preparation, Etat::Occupe}) {
        base->etat = e;
        // Both quit controls are clicked: the one at the top right and the one at the bottom.
        plat::PousseClic(*base, 792, 9);
        plat::PousseClic(*base, 399, 562);
        plat::DoEvents();
        EXPECT_EQ(base->etat, e);
        EXPECT_EQ(Compte("data0005"), 0);
        EXPECT_FALSE(MessOuvert());
    }
    // After a won or lost battle: back to the menu without a question.
    for (int32_t e : {Etat::Victoire, Etat::Defaite}) {
        base->etat = e;
        // In Victoire and Defaite the bottom control goes straight to Aucun without opening the
        // message dialog.
        plat::PousseClic(*base, 399, 562);
        plat::DoEvents();
        EXPECT_EQ(base->etat, Etat::Aucun);
    }
}

TEST_F(Plateau, QuitQuestionOuiAbandonsNonChangesNothing) {
    base->Show();
    base->etat = Etat::Placement;
    std::string question;
    int reponse = 1;
    // The callback captures reponse by reference, so setting it to 0 later makes the next question
    // answered by the button at x 60, "Oui". The value 1 clicks x 230, "Non".
    plat::DefinitJoueur([&] {
        if (MessOuvert()) {
            question = frmMess->lbMess.caption();
            // Through the caption this time: the same as the picture.
            plat::PousseClic(*frmMess, reponse == 0 ? 60 : 230, 110);
        }
    });
    plat::PousseClic(*base, 792, 9);
    Attend(0.5);
    EXPECT_EQ(question, "Voulez-vous vraiment\r\nquitter la partie ?");
    EXPECT_EQ(base->etat, Etat::Placement);
    reponse = 0;
    plat::PousseClic(*base, 399, 562);
    Attend(0.5);
    EXPECT_EQ(base->etat, Etat::Aucun);
}

TEST_F(Plateau, MessageDialogButtonsCloseRequestAndKeepOnTop) {
    base->Show();
    premierPlan = -1;
    // The base window stops being always on top while the dialog is shown and is put back on top
    // when it closes.
    base->setToujoursDessus(true);
    bool dessusPendant = true;
    int xBouton = 0;
    plat::DefinitJoueur([&] {
        if (!MessOuvert()) return;
        dessusPendant = base->toujoursDessus();
        xBouton = frmMess->imgBout[0].left();
        plat::PousseClic(*frmMess, xBouton + 50, 115);
    });
    // With an empty third text there is one button, which sits at x 110 and answers 0.
    EXPECT_EQ(AfficheMess("Une seule", "OK", ""), 0);
    EXPECT_EQ(xBouton, 110);
    EXPECT_FALSE(dessusPendant);
    EXPECT_TRUE(base->toujoursDessus());
    // The window system's close request answers with the last button: "Non".
    plat::DefinitJoueur([&] {
        if (MessOuvert()) plat::PousseFermeture(*frmMess);
    });
    // Closing the dialog through the window system returns 1, the index of the last button.
    EXPECT_EQ(AfficheMess("Voulez-vous vraiment\r\nquitter la partie ?", "Oui", "Non"), 1);
    premierPlan = 0;
}

TEST_F(Plateau, HelpOpensNothingForBlanksOrWithoutTheHelpPageOrAnOpener) {
    plat::EnregistreOuvertures(true);
    plat::Ouvertures().clear();
    // A text made only of blanks starts nothing.
    OuvreAide("   ");
    EXPECT_TRUE(plat::Ouvertures().empty());
    OuvreAide(lienIntro[0]);
    ASSERT_EQ(plat::Ouvertures().size(), 1u);
    EXPECT_EQ(plat::Ouvertures()[0].first, ouvreur.programme());
    const std::string appli = cheminAppli;
    // This folder has no help page, so nothing is started. cheminAppli is restored right after the
    // call, before the check, so later steps use the real path.
    cheminAppli = (std::filesystem::temp_directory_path() / "quelvorn-sans-aide/").string();
    OuvreAide(lienIntro[0]);
    cheminAppli = appli;
    EXPECT_EQ(plat::Ouvertures().size(), 1u);
    // No xdg-open on PATH: nothing to start.
    std::filesystem::remove(ouvreur.programme());
    OuvreAide(lienIntro[0]);
    EXPECT_EQ(plat::Ouvertures().size(), 1u);
}

}  // namespace
}  // namespace vorn::test
