// A key pressed while a status text is typed: the rest of the text at once, then the key acts as pressed just
// after it. The mouse keeps the text's pace, and so does a player who presses nothing.
#include <algorithm>
#include <string>

#include "platform/clavier.h"
#include "shell/preferences.h"
#include "tests/test_campagne.h"

namespace vorn::test {
namespace {

using plat::Lettre;
using plat::Touche;

bool MemeLigne(const plat::Image& a, const plat::Image& b) {
    return a.memeRegion(0, 0, b, 0, 0, a.largeur(), a.hauteur());
}

// Each text typed without a key, then with a key or a click already waiting when it starts: how long it took
// and what the line shows.
TEST_F(Plateau, AKeyDuringATextTypesTheRestAtOnceThenActsAndTheMouseKeepsThePace) {
    base->Show();
    const std::string longue = "FIN DU COMBAT  ENNEMI EN DEROUTE   VOUS AVEZ GAGNE";  // scrolls past 45
    for (const std::string& texte : {std::string("A VOUS"), longue}) {
        SCOPED_TRACE(texte);
        const double pleine = 0.1 * double(texte.size());
        double t0 = plat::Timer();
        base->etat = Etat::Placement;
        base->AfficheTexte(texte);
        EXPECT_NEAR(plat::Timer() - t0, pleine, 0.02);
        const plat::Image tapee = base->pctDisplay.pic();

        // E, the sound option's key, pressed as the first glyph shows.
        base->AfficheTexte("");
        const int16_t son = sonCoupe;
        plat::PousseTouche(*base, Touche::E);
        t0 = plat::Timer();
        base->AfficheTexte(texte);
        EXPECT_LE(plat::Timer() - t0, 0.051);
        EXPECT_TRUE(MemeLigne(base->pctDisplay.pic(), tapee));
        EXPECT_EQ(base->etat, Etat::Placement);
        EXPECT_EQ(sonCoupe, son) << "the key waits for the end of the text";
        plat::DoEvents();
        EXPECT_NE(sonCoupe, son) << "then acts";
        plat::DoEvents();
        EXPECT_NE(sonCoupe, son) << "once";

        // Neither a repeat of a key held down, nor a key with Alt, nor a click, hurries the text.
        for (const auto& geste : std::initializer_list<void (*)(FrmBase&)>{
                 [](FrmBase& b) { plat::PousseRepetition(b, Touche::E); },
                 [](FrmBase& b) { plat::PousseTouche(b, Touche::E, false, false, true); },
                 [](FrmBase& b) { plat::PousseClic(b, 380 + 19, 547 + 15); }}) {
            base->AfficheTexte("");
            const int16_t avant = sonCoupe;
            geste(*base);
            t0 = plat::Timer();
            base->AfficheTexte(texte);
            EXPECT_NEAR(plat::Timer() - t0, pleine, 0.02);
            plat::DoEvents();
            EXPECT_EQ(sonCoupe, avant);
        }
    }
    EXPECT_EQ(std::count(textes.begin(), textes.end(), "A VOUS"), 5);
}

class ToucheTexte : public Campagne {};

bool EnTrain(const char* texte) {
    return EtatEst(Etat::Occupe) && frmBase->texteAffiche == texte;
}

// What a player pressing keys quickly lost before, each now acting in its order without waiting for the
// texts: N then an arrow on the map (the step was lost), two steps in a row, N, H and A as the placement
// begins (H and A were lost, the player waiting at "APPUYEZ SUR ALERTE"), Escape during a text.
TEST_F(ToucheTexte, KeysPressedDuringATextAllActInOrderWithoutWaitingForIt) {
    // Start (4, 3); a squadron of strength 2 at (3, 4); the forbidden zone above row 3 but for two ports.
    EcritCartes(TexteCarte(carteDeuxLignes));
    Tirages({R(0, 5), R(4, 9), R(0, 9), R(3, 9), R(4, 9), R(0, 2), R(5, 9),
             R(4, 9), R(1, 2), R(7, 9), R(3, 9), R(0, 2), R(8, 9), R(3, 9),
             R(1, 2), R(7, 9), R(4, 9), R(0, 2), R(8, 9), R(4, 9), R(1, 2)});
    double t0 = 0;
    std::vector<double> durees;
    const auto presse = [&](std::initializer_list<Touche> touches) {
        t0 = plat::Timer();
        for (Touche t : touches) plat::PousseTouche(*frmBase, t);
    };
    const auto duree = [&] { durees.push_back(plat::Timer() - t0); };
    Quand(MenuOuvert, [] { ClicMenu(1); });
    Quand([] { return EnTrain("DEPLACEZ VOTRE FLOTTE"); }, [&] { presse({Touche::N, Touche::Droite}); });
    Quand([] { return EtatEst(Etat::Carte) && frmBase->flotteX == 5; },
          [&] {
              duree();
              presse({Touche::Pave4, Touche::Pave1});
          });
    Quand([] { return EnTrain("DISPOSEZ VOS NAVIRES"); },
          [&] {
              duree();
              presse({Touche::N, Touche::H, Lettre('A')});
          });
    Quand([] { return EnTrain("TIR ADVERSE"); },
          [&] {
              duree();
              EXPECT_EQ(frmBase->niveauCombat, Niveau::facile);
              presse({Touche::Echap});
          });
    Quand(MessOuvert, [&] {
        duree();
        plat::PousseClic(*frmMess, 86, 115);
    });
    QuitteLeMenu();
    JoueDepuisMenu();
    EXPECT_TRUE(ScriptFini()) << EtapeEnAttente();
    const std::vector<std::string> attendus = {"DEPLACEZ VOTRE FLOTTE",
                                               "NIVEAU DIFFICILE AU PROCHAIN COMBAT",
                                               "OK  ",
                                               "",
                                               "OK  ",
                                               "",
                                               "ENNEMI DETECTE",
                                               "",
                                               "DISPOSEZ VOS NAVIRES",
                                               "NIVEAU FACILE POUR CE COMBAT",
                                               "APPUYEZ SUR ALERTE POUR COMMENCER LE COMBAT",
                                               "",
                                               "TIR ADVERSE"};
    ASSERT_GE(textes.size(), attendus.size());
    EXPECT_EQ(std::vector<std::string>(textes.begin(), textes.begin() + attendus.size()), attendus);
    // Each wait is what the texts left after a key take: "OK  " typed after the step (0.4 s) and the moves'
    // own; without the keys' hurry, 4.9 s, then 2.6 s, 9.1 s and 1.1 s.
    ASSERT_EQ(durees.size(), 4u);
    EXPECT_LT(durees[0], 0.6);
    EXPECT_LT(durees[1], 1.7);
    EXPECT_LT(durees[2], 2.3);
    EXPECT_LT(durees[3], 0.1);
    EXPECT_EQ(LitPreferences().niveau, Niveau::facile);
}

}  // namespace
}  // namespace vorn::test
