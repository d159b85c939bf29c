// Whole games from the keyboard alone: a single battle from the menu to the victory, and a campaign leg from
// the menu through a battle and back on the map.
#include <algorithm>
#include <filesystem>

#include "core/navires.h"
#include "tests/test_campagne.h"

namespace vorn::test {
namespace {

using plat::Lettre;
using plat::Touche;

void Touche1(Touche t) {
    plat::PousseTouche(*frmBase, t);
}
void Repete(Touche t, int fois) {
    for (int i = 0; i < fois; ++i) Touche1(t);
}

struct Pose {
    int32_t navire, x, y, sens;  // sens 1: along x
};
// Ships touching each other and the edges.
constexpr Pose flotte[5] = {{1, 0, 0, 1}, {2, 0, 1, 0}, {3, 8, 6, 0}, {4, 6, 8, 1}, {5, 5, 4, 0}};

Grille GrilleAttendue() {
    Grille g{};
    for (const Pose& p : flotte)
        for (int32_t k = 0; k < LongueurNavire(p.navire); ++k)
            g[p.x + (p.sens == 1 ? k : 0)][p.y + (p.sens == 1 ? 0 : k)] = p.navire;
    return g;
}

// Taken from the panel by its digit (the keypad's for the patrol boats), turned by R or Space, brought from
// the first cell by the arrows and dropped by Enter.
void PoseAuClavier(const Pose& p) {
    Touche1(p.navire >= 4 ? Touche(int(Touche::Pave0) + p.navire) : Touche(int(Touche::Chiffre0) + p.navire));
    if (p.sens == 1) Touche1(p.navire == 1 ? Touche::R : Touche::Espace);
    Repete(Touche::Droite, p.x);
    Repete(Touche::Bas, p.y);
    Touche1(Touche::Entree);
}

bool Placement() {
    return EtatEst(Etat::Placement) && frmBase->navireChoisi == -1;
}

std::optional<Cellule> PremiereCible(const Grille& g) {
    for (int32_t y = 0; y <= 8; ++y)
        for (int32_t x = 0; x <= 8; ++x)
            if (g[x][y] > 0) return Cellule{x, y};
    return std::nullopt;
}

// The target brought by the arrows from where it stands onto the first intact enemy cell, and fired on by
// Enter or Space in turn. The first key of a battle only shows the target.
void TireAuClavier(int tour) {
    const FrmBase& b = *frmBase;
    const auto c = PremiereCible(b.grilleEnnemi);
    ASSERT_TRUE(c);
    if (!b.imgCurseurD.visible()) Touche1(Touche::Entree);
    const Cellule de = b.cibleClavier;
    Repete(c->x > de.x ? Touche::Droite : Touche::Gauche, std::abs(c->x - de.x));
    Repete(c->y > de.y ? Touche::Bas : Touche::Haut, std::abs(c->y - de.y));
    Touche1(tour % 2 ? Touche::Espace : Touche::Entree);
}

long Compte(const std::string& son) {
    return std::count_if(plat::SonsJoues().begin(), plat::SonsJoues().end(),
                         [&](const std::string& s) { return std::filesystem::path(s).filename() == son; });
}

// The fleet laid by keys on a game's steps, then the alert by A.
template <class Jeu>
class AuClavier : public Jeu {
  protected:
    void PlaceAuClavier(bool& alerte) {
        for (const Pose& p : flotte)
            this->Quand(
                Placement, [p] { PoseAuClavier(p); }, "pose");
        this->Quand(Placement, [&alerte] {
            EXPECT_EQ(frmBase->grilleJoueur, GrilleAttendue());
            alerte = true;
            Touche1(Lettre('A'));
        });
    }
};

using CombatClavier = AuClavier<Scenario>;

TEST_F(CombatClavier, WholeBattleFromTheMenuToTheVictoryWithKeysOnly) {
    Quand(
        MenuOuvert, [] { plat::PousseTouche(*frmMenu, Lettre('C')); }, "C au menu");
    bool alerte = false;
    PlaceAuClavier(alerte);
    int tours = 0;
    for (int tour = 0; tour < 16; ++tour)
        Quand([] { return EtatEst(Etat::TourJoueur); },
              [&tours, tour] {
                  ++tours;
                  TireAuClavier(tour);
              });
    bool victoire = false;
    Quand([] { return EtatEst(Etat::Victoire); },
          [&] {
              victoire = true;
              plat::PousseTouche(*frmBase, Touche::Echap);
          });
    Quand(
        MenuOuvert, [] { plat::PousseTouche(*frmMenu, Lettre('Q')); }, "Q au menu");
    EXPECT_EQ(Lance(), 0);
    EXPECT_TRUE(ScriptFini()) << EtapeEnAttente();
    EXPECT_TRUE(alerte);
    EXPECT_TRUE(victoire);
    EXPECT_EQ(tours, 16);
    // Sixteen salvoes each, every one of the player's on a ship: no key fired twice or aside.
    EXPECT_EQ(Compte("data0003"), 16);
    EXPECT_EQ(Compte("data0004"), 16);
}

using CampagneClavier = AuClavier<Campagne>;

TEST_F(CampagneClavier, LegFromTheMenuThroughABattleAndBackOnTheMapWithKeysOnly) {
    // Start (4, 3); a squadron of strength 2 at (3, 4); the forbidden zone above row 3 but for two ports.
    EcritCartes(TexteCarte(carteDeuxLignes));
    Tirages({R(0, 5), R(4, 9), R(0, 9), R(3, 9), R(4, 9), R(0, 2), R(5, 9),
             R(4, 9), R(1, 2), R(7, 9), R(3, 9), R(0, 2), R(8, 9), R(3, 9),
             R(1, 2), R(7, 9), R(4, 9), R(0, 2), R(8, 9), R(4, 9), R(1, 2)});
    const auto surCarte = [] { return EtatEst(Etat::Carte); };
    Quand(
        MenuOuvert, [] { plat::PousseTouche(*frmMenu, Lettre('M')); }, "M au menu");
    // Right by the arrow, up into the forbidden zone by the keypad's 8, back by its 4, and down-left by its 1
    // onto the squadron.
    Quand(surCarte, [] { Touche1(Touche::Droite); });
    Quand(surCarte, [] {
        EXPECT_EQ(frmBase->flotteX, 5);
        Touche1(Touche::Pave8);
    });
    Quand(surCarte, [] {
        EXPECT_EQ(frmBase->flotteY, 3);
        Touche1(Touche::Pave4);
    });
    Quand(surCarte, [] { Touche1(Touche::Pave1); });
    bool alerte = false;
    PlaceAuClavier(alerte);
    int tour = 0, cellules = 0;
    observateur = [&] {
        if (!EtatEst(Etat::MTourJoueur)) return;
        if (tour == 0)
            for (const auto& colonne : frmBase->grilleEnnemi)
                cellules +=
                    int(std::count_if(colonne.begin(), colonne.end(), [](int32_t v) { return v > 0; }));
        TireAuClavier(tour++);
    };
    Quand(surCarte, [&] {
        observateur = nullptr;
        EXPECT_EQ(frmBase->flotteX, 3);
        EXPECT_EQ(frmBase->flotteY, 4);
        EXPECT_EQ(frmBase->carte[3][4], 1) << "the squadron beaten leaves open sea";
        plat::PousseTouche(*frmBase, Touche::Echap);
    });
    Quand(
        MessOuvert, [] { plat::PousseTouche(*frmMess, Touche::Entree); }, "« Oui » par Entrée");
    Quand(
        MenuOuvert, [] { plat::PousseTouche(*frmMenu, Lettre('Q')); }, "Q au menu");
    JoueDepuisMenu();
    EXPECT_TRUE(ScriptFini()) << EtapeEnAttente();
    EXPECT_TRUE(alerte);
    // Every key shot on a ship: as many turns as the squadron had cells.
    EXPECT_GT(cellules, 0);
    EXPECT_EQ(tour, cellules);
    const std::vector<std::string> carte = {
        "DEPLACEZ VOTRE FLOTTE", "OK  ", "", "ZONE INTERDITE", "", "OK  ", "", "ENNEMI DETECTE", ""};
    ASSERT_GE(textes.size(), carte.size());
    EXPECT_EQ(std::vector<std::string>(textes.begin(), textes.begin() + carte.size()), carte);
}

}  // namespace
}  // namespace vorn::test
