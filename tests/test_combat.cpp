// A single battle played from the menu by clicks: placement, salvoes, victory, defeat, quitting.
#include <algorithm>
#include <filesystem>
#include <set>

#include "tests/harnais.h"

namespace vorn::test {
namespace {

struct Pose {
    int32_t navire, x, y, sens;  // sens 1: along x
};
// Ships touching each other and the edges.
constexpr Pose flotte[5] = {{1, 0, 0, 1}, {2, 0, 1, 0}, {3, 8, 6, 0}, {4, 6, 8, 1}, {5, 5, 4, 0}};

// The panel row of ship k, in window pixels; both patrol boats share the bottom row.
void ClicPanneau(int32_t k) {
    ClicBase(438 + (k == 5 ? 230 : 77), 268 + 3 + 72 * (std::min(k, 4) - 1) + 36);
}

// Picked, turned at the origin when it lies along x, moved over the left screen and dropped.
void PoseParClics(const Pose& p) {
    ClicPanneau(p.navire);
    if (p.sens == 1) ClicBase(XCaseG(0), YCase(0), plat::BoutonDroit);
    DeplaceBase(XCaseG(p.x), YCase(p.y));
    ClicBase(XCaseG(p.x), YCase(p.y));
}

Grille GrilleAttendue() {
    Grille g{};
    for (const Pose& p : flotte)
        for (int32_t k = 0; k < (p.navire == 1 ? 5 : p.navire == 2 ? 4 : p.navire == 3 ? 3 : 2); ++k)
            g[p.x + (p.sens == 1 ? k : 0)][p.y + (p.sens == 1 ? 0 : k)] = p.navire;
    return g;
}

void ClicAlerte() {
    ClicBase(171 + 203 + 26, 203 + 1 + 24);
}
void ClicQuitte() {
    ClicBase(792, 9);
}
void ClicOui() {
    plat::PousseClic(*frmMess, 60, 110);
}
// View button j (1 map, 2 battle, 3 report).
void ClicVue(int j) {
    ClicBase(171 + 274 + 100 * (j - 1) + 46, 203 + 24);
}

// The sounds heard, by file name.
std::vector<std::string> Sons() {
    std::vector<std::string> v;
    for (const std::string& s : plat::SonsJoues()) v.push_back(std::filesystem::path(s).filename().string());
    return v;
}
long Compte(const std::string& son) {
    const auto v = Sons();
    return std::count(v.begin(), v.end(), son);
}

bool CompteurMontre(int32_t n) {
    const FrmBase& b = *frmBase;
    const int chiffres[3] = {n / 100 % 10, n / 10 % 10, n % 10};
    for (int i = 0; i < 3; ++i)
        if (!b.pctBH.pic().memeRegion(123 + 16 * i, 17, b.pctBase.pic(), 16 * chiffres[i], 102, 16, 16))
            return false;
    return true;
}

bool BanniereMontre(const std::string& nom) {
    const plat::Controle& t = frmBase->pctTir;
    return t.visible() && t.left() == 0 && t.top() == 17 && t.width() == 800 && t.height() == 143 &&
           t.pic().memeRegion(0, 0, plat::Image::Charge(cheminDonnees + nom), 0, 0, 800, 143);
}

std::optional<Cellule> PremiereCase(const Grille& g, bool navire) {
    for (int32_t y = 0; y <= 8; ++y)
        for (int32_t x = 0; x <= 8; ++x)
            if (navire ? g[x][y] > 0 : g[x][y] == 0) return Cellule{x, y};
    return std::nullopt;
}

bool Placement() {
    return EtatEst(Etat::Placement) && frmBase->navireChoisi == -1;
}

class CombatPartie : public ScenarioTextes {
  protected:

    // From the menu to the first enemy salvo.
    void JusquAuCombat() {
        Quand(
            MenuOuvert, [] { ClicMenu(0); }, "combat");
        for (const Pose& p : flotte)
            Quand(
                Placement, [p] { PoseParClics(p); }, "pose");
        Quand(Placement, [this] {
            grillePosee = frmBase->grilleJoueur;
            ClicAlerte();
        });
    }

    Grille grillePosee{};
};

TEST_F(CombatPartie, PlacedByClicksEnemyFirstAndOddCountsThenVictoryAndBackToTheMenu) {
    JusquAuCombat();
    for (int32_t tour = 0; tour < 16; ++tour)
        Quand([] { return EtatEst(Etat::TourJoueur); },
              [tour] {
                  // The enemy's salvo of this round carries the odd number.
                  EXPECT_TRUE(CompteurMontre(2 * tour + 1)) << "tour " << tour;
                  const auto c = PremiereCase(frmBase->grilleEnnemi, true);
                  ASSERT_TRUE(c);
                  ClicBase(XCaseD(c->x), YCase(c->y));
              });
    bool victoireVue = false;
    Quand([] { return EtatEst(Etat::Victoire); },
          [&] {
              victoireVue = true;
              EXPECT_TRUE(CompteurMontre(32));
              EXPECT_TRUE(BanniereMontre("data0204"));
              EXPECT_FALSE(frmBase->pctBat.visible());
              EXPECT_TRUE(frmBase->pctBH.pic().memeRegion(206, 1, frmBase->pctBase.pic(), 368, 0, 48, 48));
              for (int32_t x = 0; x <= 8; ++x)
                  for (int32_t y = 0; y <= 8; ++y)
                      if (frmBase->grilleEnnemi[x][y] == -1) {
                          EXPECT_TRUE(frmBase->pctEcranD.pic().memeRegion(
                              8 + 32 * x, 3 + 32 * y, frmBase->pctBase.pic(), 448, 54, 32, 32));
                      }
              ClicQuitte();
          });
    PuisQuitte();
    EXPECT_EQ(Lance(), 0);
    EXPECT_TRUE(ScriptFini());
    EXPECT_TRUE(victoireVue);

    EXPECT_EQ(grillePosee, GrilleAttendue());
    // One salvo of each side in turn, the enemy's first.
    std::vector<std::string> salves;
    for (const std::string& s : Sons())
        if (s == "data0004" || s == "data0003") salves.push_back(s);
    ASSERT_EQ(salves.size(), 32u);
    for (size_t i = 0; i < salves.size(); ++i)
        EXPECT_EQ(salves[i], i % 2 == 0 ? "data0004" : "data0003") << i;

    ASSERT_GE(textes.size(), 7u);
    EXPECT_EQ(textes[0], "DISPOSEZ VOS NAVIRES");
    EXPECT_EQ(textes[1], "APPUYEZ SUR ALERTE POUR COMMENCER LE COMBAT");
    EXPECT_EQ(textes[2], "");
    const std::vector<std::string> fin(textes.end() - 4, textes.end());
    EXPECT_EQ(fin, (std::vector<std::string>{
                       "FIN DU COMBAT  ENNEMI EN DEROUTE   ", "               VOUS AVEZ GAGNE     ",
                       "VOUS POUVEZ REJOINDRE VOTRE BASE   ", "                   VICTOIRE"}));
    // Each enemy salvo: its announcement, a hit text or none, and the turn handed over.
    size_t i = 3;
    for (int salve = 0; salve < 16; ++salve) {
        ASSERT_EQ(textes.at(i++), "TIR ADVERSE") << salve;
        if (textes.at(i) != "A VOUS") ++i;
        ASSERT_EQ(textes.at(i++), "A VOUS") << salve;
    }
    EXPECT_EQ(i, textes.size() - 4);
    EXPECT_EQ(Compte("data0001"), 2);  // the alert and the victory
}

TEST_F(CombatPartie, FiringOnWaterUntilTheFleetIsLostShowsEveryLastCellTextAndTheDefeat) {
    JusquAuCombat();
    int32_t tours = 0;
    bool tire = false;
    int topDepart = 0;
    observateur = [&] {
        if (!frmBase || frmBase->etat != Etat::TourJoueur) {
            tire = false;
            return;
        }
        if (tire) return;
        tire = true;
        if (tours == 0) topDepart = frmBase->top();
        EXPECT_TRUE(CompteurMontre(2 * tours + 1)) << "tour " << tours;
        ++tours;
        // Water first, then every enemy ship cell but the last: 80 shots, and the enemy never needs
        // more than 81 salvoes, the first of them before the player's first shot.
        auto c = PremiereCase(frmBase->grilleEnnemi, false);
        if (!c) {
            int restantes = 0;
            for (const auto& colonne : frmBase->grilleEnnemi)
                restantes += std::count_if(colonne.begin(), colonne.end(), [](int32_t v) { return v > 0; });
            ASSERT_GT(restantes, 1);
            c = PremiereCase(frmBase->grilleEnnemi, true);
        }
        ClicBase(XCaseD(c->x), YCase(c->y));
    };
    bool defaiteVue = false;
    Quand([] { return EtatEst(Etat::Defaite); },
          [&] {
              defaiteVue = true;
              EXPECT_TRUE(BanniereMontre("data0205"));
              EXPECT_FALSE(frmBase->pctBat.visible());
              EXPECT_EQ(frmBase->top(), topDepart);
              EXPECT_EQ(frmBase->navireIntacts, (std::array<int32_t, 6>{0, 0, 0, 0, 0, 0}));
              EXPECT_TRUE(CompteurMontre(2 * tours + 1));
              ClicQuitte();
          });
    PuisQuitte();
    EXPECT_EQ(Lance(), 0);
    EXPECT_TRUE(ScriptFini());
    EXPECT_TRUE(defaiteVue);
    EXPECT_EQ(Compte("data0009"), 1);
    EXPECT_EQ(Compte("data0006"), 16);

    const std::multiset<std::string> derniers(textes.begin(), textes.end());
    EXPECT_EQ(derniers.count("PORTE AVIONS ENDOMMAGE  "), 1u);
    EXPECT_EQ(derniers.count("CROISEUR PERDU      "), 1u);
    EXPECT_EQ(derniers.count("ESCORTEUR PERDU     "), 1u);
    EXPECT_EQ(derniers.count("VEDETTE PERDUE      "), 2u);
    EXPECT_EQ(derniers.count("PORTE AVIONS TOUCHE ") + derniers.count("CROISEUR TOUCHE     ") +
                  derniers.count("ESCORTEUR TOUCHE    ") + derniers.count("VEDETTE TOUCHEE     "),
              11u);
    // The last hit's text, then the defeat without "A VOUS".
    ASSERT_GE(textes.size(), 7u);
    const std::vector<std::string> fin(textes.end() - 6, textes.end());
    EXPECT_EQ(fin, (std::vector<std::string>{"     COMBAT SANS DOUTE INEGAL", "     VOUS AVEZ PERDU     ",
                                             "NOUS ENVOYONS DES SECOURS", "RESTONS EN CONTA BLUP BLUP",
                                             "     BLUP BLUP BLUP BLUP BLUP ", ""}));
    const std::set<std::string> textesDerniers{"PORTE AVIONS ENDOMMAGE  ", "CROISEUR PERDU      ",
                                               "ESCORTEUR PERDU     ", "VEDETTE PERDUE      "};
    EXPECT_TRUE(textesDerniers.count(textes.end()[-7])) << textes.end()[-7];
}

// A confirmed quit while a shot is resolved ends the game: no turn is handed over, no salvo follows.
class CombatAbandon : public CombatPartie {
  protected:
    void QuitteDurantLeTir(bool tirJoueur) {
        JusquAuCombat();
        if (tirJoueur) {
            Quand([] { return EtatEst(Etat::TourJoueur); },
                  [] {
                      const auto c = PremiereCase(frmBase->grilleEnnemi, true);
                      ClicBase(XCaseD(c->x), YCase(c->y));
                  });
            Quand([] { return EtatEst(Etat::TourSuspendu); }, ClicQuitte);
        } else {
            // Past the alert's pause: the enemy's shot has been heard.
            Quand([] { return EtatEst(Etat::TirEnnemi) && Compte("data0004") == 1; }, ClicQuitte);
        }
        Quand(MessOuvert, ClicOui);
        std::vector<int32_t> etatsApres;
        bool question = false, quitte = false;
        observateur = [&] {
            if (!frmBase) return;
            question = question || MessOuvert();
            if (question && frmBase->etat == Etat::Aucun) quitte = true;
            if (quitte && (etatsApres.empty() || etatsApres.back() != frmBase->etat))
                etatsApres.push_back(frmBase->etat);
        };
        PuisQuitte();
        EXPECT_EQ(Lance(), 0);
        EXPECT_TRUE(ScriptFini());
        EXPECT_EQ(etatsApres, std::vector<int32_t>{Etat::Aucun});
        EXPECT_EQ(Compte("data0004"), 1);
        EXPECT_EQ(Compte("data0003"), tirJoueur ? 1 : 0);
        EXPECT_EQ(std::count(textes.begin(), textes.end(), "A VOUS"), tirJoueur ? 1 : 0);
    }
};

TEST_F(CombatAbandon, QuitConfirmedDuringTheEnemyFireWins) {
    QuitteDurantLeTir(false);
}

TEST_F(CombatAbandon, QuitConfirmedDuringThePlayersShotWins) {
    QuitteDurantLeTir(true);
}

TEST_F(CombatPartie, ViewButtonsWaitWhileTheShotIsDrawnSoNoSecondShotStarts) {
    JusquAuCombat();
    Quand([] { return EtatEst(Etat::TourJoueur); },
          [] {
              const auto c = PremiereCase(frmBase->grilleEnnemi, false);
              ClicBase(XCaseD(c->x), YCase(c->y));
          });
    // Mid-shot: the battle view, then another cell, then the report.
    Quand([] { return EtatEst(Etat::TourSuspendu); }, [] { ClicVue(2); });
    Quand([] { return true; },
          [] {
              EXPECT_EQ(frmBase->etat, Etat::TourSuspendu);
              // The cell being fired on is still fresh: a second shot would start on it.
              const auto c = PremiereCase(frmBase->grilleEnnemi, false);
              ClicBase(XCaseD(c->x), YCase(c->y));
              ClicVue(3);
          });
    Quand([] { return true; },
          [] {
              EXPECT_EQ(frmBase->etat, Etat::TourSuspendu);
              EXPECT_TRUE(frmBase->imgRadar.visible());
          });
    // The shot ends with the enemy's turn; the next turn's report works again.
    Quand([] { return EtatEst(Etat::TourJoueur); }, [] { ClicVue(3); });
    Quand([] { return EtatEst(Etat::TourSuspendu); }, ClicQuitte);
    Quand(MessOuvert, ClicOui);
    PuisQuitte();
    EXPECT_EQ(Lance(), 0);
    EXPECT_TRUE(ScriptFini());
    EXPECT_EQ(Compte("data0003"), 1);
    EXPECT_EQ(Compte("data0004"), 2);
    // The alert, two buttons during the shot, the report: each clicked.
    EXPECT_EQ(Compte("data0010"), 4);
}

}  // namespace
}  // namespace vorn::test
