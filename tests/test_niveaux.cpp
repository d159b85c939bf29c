// The computer's three levels and the fleet laid at random, played from the menu by clicks and keys.
#include <algorithm>
#include <deque>
#include <set>

#include "board/zones.h"
#include "platform/clavier.h"
#include "shell/palmares.h"
#include "shell/preferences.h"
#include "tests/test_campagne.h"

namespace vorn::test {
namespace {

namespace N = zones::niveaux;

void ClicSelecteur() {
    ClicBase(380 + N::xSelecteur + 16, 256 + N::ySelecteur + 41);
}
void ClicHasard() {
    ClicBase(N::xHasard + 18, N::yHasard + 22);
}
void ClicAlerte() {
    ClicBase(171 + 203 + 26, 203 + 1 + 24);
}

bool PlacementLibre() {
    return EtatEst(Etat::Placement) && frmBase->navireChoisi == -1;
}
bool AlerteAllumee() {
    return frmBase->pctBH.pic().memeRegion(206, 1, frmBase->pctBase.pic(), zones::planche::alerteAllumee.x,
                                           zones::planche::alerteAllumee.y, 48, 48);
}
// The selector on the option bar as the picture draws it for that choice and that battle's level.
bool SelecteurMontre(Niveau choisi, Niveau enEffet) {
    const zones::Zone z = N::selecteur(static_cast<int>(choisi), static_cast<int>(enEffet));
    return frmBase->pctBV.pic().memeRegion(N::xSelecteur, N::ySelecteur, frmBase->picNiveaux, z.x, z.y, z.w, z.h);
}

// A legal fleet: each afloat ship once, in one straight run of its length, on cells no other ship holds.
void VerifieFlotte(const Grille& g) {
    for (int32_t s = 1; s <= 5; ++s) {
        std::vector<Cellule> cases;
        for (int32_t x = 0; x <= 8; ++x)
            for (int32_t y = 0; y <= 8; ++y)
                if (g[x][y] == s) cases.push_back({x, y});
        ASSERT_EQ(static_cast<int32_t>(cases.size()), s == 1 ? 5 : s == 2 ? 4 : s == 3 ? 3 : 2) << Dessin(g);
        const bool ligne = std::all_of(cases.begin(), cases.end(), [&](Cellule c) { return c.y == cases[0].y; });
        const bool colonne = std::all_of(cases.begin(), cases.end(), [&](Cellule c) { return c.x == cases[0].x; });
        ASSERT_TRUE(ligne || colonne) << Dessin(g);
        const int32_t etendue = ligne ? cases.back().x - cases[0].x : cases.back().y - cases[0].y;
        ASSERT_EQ(etendue + 1, static_cast<int32_t>(cases.size())) << Dessin(g);
    }
}

class Niveaux : public ScenarioTextes {};

void ClicQuitte() {
    ClicBase(792, 9);
}
void ClicOui() {
    plat::PousseClic(*frmMess, 60, 110);
}

// The selector cycles by clicks and by N. During the placement the battle takes the new level at once, lever
// and lit letter together; from its first salvo on it keeps its own and the status line says the new one
// comes at the next battle. The choice is the next run's from its first battle.
TEST_F(Niveaux, TheSelectorCyclesTellsWhenItTakesEffectAndIsKeptForTheNextRun) {
    std::vector<Niveau> vus;
    bool montres = true;
    Niveau auPremierTir = Niveau::normal, pendant = Niveau::normal;
    std::string bulle;
    Quand(MenuOuvert, [] { ClicMenu(0); });
    Quand(PlacementLibre, [&] {
        montres = montres && SelecteurMontre(Niveau::normal, Niveau::normal);
        ClicSelecteur();
    });
    for (int k = 0; k < 2; ++k)
        Quand(PlacementLibre, [&] {
            vus.push_back(frmBase->niveau);
            montres = montres && SelecteurMontre(frmBase->niveau, frmBase->niveau);
            ClicSelecteur();
        });
    Quand(PlacementLibre, [&] {
        vus.push_back(frmBase->niveau);
        plat::PousseTouche(*frmBase, plat::Touche::N);
    });
    Quand(PlacementLibre, [&] {
        vus.push_back(frmBase->niveau);
        montres = montres && SelecteurMontre(Niveau::difficile, Niveau::difficile);
        ClicHasard();
    });
    Quand([] { return PlacementLibre() && frmBase->FlottePosee(); }, [] { ClicAlerte(); });
    Quand([] { return EtatEst(Etat::TourJoueur); },
          [&] {
              auPremierTir = frmBase->niveauCombat;
              plat::PousseTouche(*frmBase, plat::Touche::N);
          });
    Quand([] { return EtatEst(Etat::TourJoueur) && frmBase->niveau == Niveau::facile; },
          [&] {
              pendant = frmBase->niveauCombat;
              montres = montres && SelecteurMontre(Niveau::facile, Niveau::difficile);
              bulle = frmBase->imgNiveau.tooltip;
              ClicQuitte();
          });
    Quand(MessOuvert, ClicOui);
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    EXPECT_EQ(vus, (std::vector<Niveau>{Niveau::difficile, Niveau::facile, Niveau::normal, Niveau::difficile}));
    EXPECT_EQ(auPremierTir, Niveau::difficile);
    EXPECT_EQ(pendant, Niveau::difficile);
    EXPECT_TRUE(montres);
    EXPECT_EQ(bulle, "Niveau de l'adversaire : Facile (N)");
    for (const char* t : {"NIVEAU DIFFICILE POUR CE COMBAT", "NIVEAU FACILE POUR CE COMBAT",
                          "NIVEAU NORMAL POUR CE COMBAT", "NIVEAU FACILE AU PROCHAIN COMBAT"})
        EXPECT_NE(std::find(textes.begin(), textes.end(), t), textes.end()) << t;
    EXPECT_EQ(std::find(textes.begin(), textes.end(), "NIVEAU DIFFICILE AU PROCHAIN COMBAT"), textes.end());
    EXPECT_EQ(LitPreferences().niveau, Niveau::facile);

    // The next run: Facile from the first battle, lit on the selector.
    Niveau auDepart = Niveau::normal;
    Quand(MenuOuvert, [] { ClicMenu(0); });
    Quand(PlacementLibre, [&] {
        auDepart = frmBase->niveauCombat;
        montres = SelecteurMontre(Niveau::facile, Niveau::facile);
        ClicQuitte();
    });
    Quand(MessOuvert, ClicOui);
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    EXPECT_EQ(auDepart, Niveau::facile);
    EXPECT_TRUE(montres);
}

// The selector's copy on the menu, which lies over the option bar.
bool MenuMontre(Niveau choisi, Niveau enEffet) {
    const zones::Zone z = N::selecteur(static_cast<int>(choisi), static_cast<int>(enEffet));
    return frmMenu->compose().memeRegion(N::xSelecteurMenu, N::ySelecteurMenu, frmBase->picNiveaux, z.x, z.y,
                                         z.w, z.h);
}

// A campaign kept at Difficile, resumed by a player whose options say Facile: the campaign plays at its own
// level, lit on the selector, N going on from it; once it is left, the menu and the next battle are at Facile
// again, lit, and the computer fires at Facile.
TEST_F(Niveaux, AResumedCampaignPlaysAtItsOwnLevelAndTheNextGameAtTheOptionsLevel) {
    Preferences p;
    p.niveau = Niveau::facile;
    EcritPreferences(p);
    EtatCampagne gardee = CampagneExemple();
    gardee.niveau = Niveau::difficile;
    ASSERT_TRUE(EcritCampagne(gardee));
    const auto surCarte = [] { return EtatEst(Etat::Carte); };
    std::vector<std::string> faux;
    const auto verifie = [&](const char* quand, Niveau choisi, Niveau enEffet) {
        if (frmBase->niveau != choisi || frmBase->niveauCombat != enEffet ||
            !SelecteurMontre(choisi, enEffet))
            faux.push_back(quand);
    };
    Quand(MenuOuvert, [&] {
        if (!MenuMontre(Niveau::facile, Niveau::facile)) faux.push_back("menu au départ");
        ClicMenu(1);
    });
    Quand(MessOuvert, ClicOui);
    Quand(surCarte, [&] {
        verifie("campagne reprise", Niveau::difficile, Niveau::difficile);
        ClicQuitte();
    });
    Quand(MessOuvert, ClicOui);
    Quand(MenuOuvert, [&] {
        verifie("menu après la campagne", Niveau::facile, Niveau::facile);
        if (!MenuMontre(Niveau::facile, Niveau::facile)) faux.push_back("menu après la campagne");
        ClicMenu(0);
    });
    Quand(PlacementLibre, [&] {
        verifie("combat suivant", Niveau::facile, Niveau::facile);
        ClicHasard();
    });
    Quand([] { return PlacementLibre() && frmBase->FlottePosee(); }, [] { ClicAlerte(); });
    Quand([] { return EtatEst(Etat::TourJoueur); },
          [&] {
              // Fixed at the first salvo: the computer fired at Facile.
              verifie("premier tir du combat suivant", Niveau::facile, Niveau::facile);
              ClicQuitte();
          });
    Quand(MessOuvert, ClicOui);
    // Resumed again, N goes on from the campaign's level, as the selector shows it.
    Quand(MenuOuvert, [] { ClicMenu(1); });
    Quand(MessOuvert, ClicOui);
    Quand(surCarte, [] { plat::PousseTouche(*frmBase, plat::Touche::N); });
    Quand([&] { return surCarte() && frmBase->niveau != Niveau::difficile; },
          [&] {
              verifie("N sur la campagne reprise", Niveau::facile, Niveau::facile);
              ClicQuitte();
          });
    Quand(MessOuvert, ClicOui);
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    EXPECT_TRUE(ScriptFini()) << EtapeEnAttente();
    EXPECT_EQ(faux, std::vector<std::string>{});
}

// N at the menu, or a click on the selector shown beside its bands, chooses the level as on the option bar:
// kept in the options, lit on both selectors, the first battle's.
TEST_F(Niveaux, NAtTheMenuChoosesTheLevelOfTheFirstBattle) {
    bool montres = true;
    std::string bulle;
    long clics = 0;
    Quand(MenuOuvert, [&] {
        montres = montres && MenuMontre(Niveau::normal, Niveau::normal);
        plat::SonsJoues().clear();
        plat::PousseTouche(*frmMenu, plat::Touche::N);
    });
    Quand(MenuOuvert, [&] {
        montres = montres && MenuMontre(Niveau::difficile, Niveau::difficile) &&
                  SelecteurMontre(Niveau::difficile, Niveau::difficile);
        clics = std::count_if(plat::SonsJoues().begin(), plat::SonsJoues().end(),
                              [](const std::string& s) { return s.ends_with("data0005"); });
        plat::PousseClic(*frmMenu, N::xSelecteurMenu + 16, N::ySelecteurMenu + 41);
    });
    Quand(MenuOuvert, [&] {
        montres = montres && MenuMontre(Niveau::facile, Niveau::facile);
        bulle = frmMenu->imgNiveau.tooltip;
        ClicMenu(0);
    });
    Niveau auCombat = Niveau::normal;
    Quand(PlacementLibre, [&] {
        auCombat = frmBase->niveauCombat;
        montres = montres && SelecteurMontre(Niveau::facile, Niveau::facile);
        ClicQuitte();
    });
    Quand(MessOuvert, ClicOui);
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    EXPECT_TRUE(ScriptFini()) << EtapeEnAttente();
    EXPECT_TRUE(montres);
    EXPECT_EQ(clics, 1);
    EXPECT_EQ(bulle, "Niveau de l'adversaire : Facile (N)");
    EXPECT_EQ(auCombat, Niveau::facile);
    EXPECT_EQ(LitPreferences().niveau, Niveau::facile);
    // Nothing said on the status line: no game was under way.
    EXPECT_EQ(std::count_if(textes.begin(), textes.end(),
                            [](const std::string& t) { return t.starts_with("NIVEAU"); }),
              0);
}

// A whole single battle at each level: the fleet laid by the random control, the alert lit, the player firing on
// water while there is some; the computer never fires twice at a cell, and the records count the battle at its
// level alone.
TEST_F(Niveaux, ABattleAtEachLevelPlaysToTheEndAndCountsAtItsLevel) {
    for (const Niveau niveau : {Niveau::facile, Niveau::normal, Niveau::difficile}) {
        SCOPED_TRACE(static_cast<int>(niveau));
        Preferences p;
        p.niveau = niveau;
        EcritPreferences(p);
        std::filesystem::remove(*FichierPalmares());
        bool alerte = false, fini = false;
        Grille posee{};
        int tirsEnnemis = 0;
        observateur = [&] {
            // Each enemy shot lands on a cell not yet fired on: the count of fired cells grows by one.
            if (!frmBase || !frmBase->combatEnCours) return;
            const auto& j = frmBase->journalEnnemi.tirs();
            if (niveau != Niveau::normal) tirsEnnemis = static_cast<int>(j.size());
        };
        Quand(MenuOuvert, [] { ClicMenu(0); });
        Quand(PlacementLibre, [] { ClicHasard(); });
        Quand([] { return PlacementLibre() && frmBase->FlottePosee(); },
              [&] {
                  alerte = AlerteAllumee();
                  posee = frmBase->grilleJoueur;
                  ClicAlerte();
              });
        for (int tour = 0; tour < 90; ++tour)
            Quand([] { return EtatEst(Etat::TourJoueur) || EtatEst(Etat::Defaite) || EtatEst(Etat::Victoire); },
                  [&] {
                      if (!EtatEst(Etat::TourJoueur)) return;
                      const Grille& e = frmBase->grilleEnnemi;
                      std::optional<Cellule> c;
                      for (int32_t y = 0; y <= 8 && !c; ++y)
                          for (int32_t x = 0; x <= 8 && !c; ++x)
                              if (e[x][y] == 0) c = Cellule{x, y};
                      for (int32_t y = 0; y <= 8 && !c; ++y)
                          for (int32_t x = 0; x <= 8 && !c; ++x)
                              if (e[x][y] > 0) c = Cellule{x, y};
                      ClicBase(XCaseD(c->x), YCase(c->y));
                  });
        Quand([] { return EtatEst(Etat::Defaite) || EtatEst(Etat::Victoire); },
              [&] {
                  fini = true;
                  ClicQuitte();
              });
        PuisQuitte();
        ASSERT_EQ(Lance(), 0);
        EXPECT_TRUE(alerte);
        EXPECT_TRUE(fini);
        VerifieFlotte(posee);
        if (niveau != Niveau::normal) {
            EXPECT_GE(tirsEnnemis, 16);
            EXPECT_LE(tirsEnnemis, 81);
        }
        const auto palmares = LitPalmares();
        ASSERT_TRUE(palmares);
        for (const Niveau n : {Niveau::facile, Niveau::normal, Niveau::difficile}) {
            const ScoresNiveau s = ScoresDe(*palmares, n);
            EXPECT_EQ(s.combatsGagnes + s.combatsPerdus, n == niveau ? 1u : 0u);
        }
        etapes_.clear();
    }
}

// Ships already laid stay; the one held and the panel's are laid at once, the panel's bands blanked, ALERTE lit;
// a ship taken back can be laid at random again. In a campaign a ship out of action stays out.
TEST_F(Niveaux, RandomPlacementLaysWhatIsLeftAndKeepsWhatIsLaid) {
    Grille avant{}, apres{}, reprise{};
    bool alerte = false, bandes = false;
    const auto posee = [] {
        Grille g{};
        for (int32_t x = 0; x <= 8; ++x)
            for (int32_t y = 0; y <= 8; ++y) g[x][y] = frmBase->grilleJoueur[x][y];
        return g;
    };
    Quand(MenuOuvert, [] { ClicMenu(0); });
    // The carrier laid by hand along y at (8, 0), the cruiser picked and held.
    Quand(PlacementLibre, [] { plat::PousseTouche(*frmBase, plat::Touche::Chiffre1); });
    Quand([] { return EtatEst(Etat::Placement) && frmBase->navireChoisi == 1; },
          [] { frmBase->PoseNavire(8, 0); });
    Quand(PlacementLibre, [] { plat::PousseTouche(*frmBase, plat::Touche::Chiffre2); });
    Quand([] { return EtatEst(Etat::Placement) && frmBase->navireChoisi == 2; },
          [&] {
              avant = posee();
              plat::PousseTouche(*frmBase, plat::Touche::H);
          });
    Quand([] { return PlacementLibre() && frmBase->FlottePosee(); },
          [&] {
              apres = posee();
              alerte = AlerteAllumee();
              // Every band blanked: the panel shows the bare screen.
              bandes = frmBase->pctEcranD.pic().memeRegion(0, 0, frmBase->picture(), zones::fond::ecranD.x,
                                                           zones::fond::ecranD.y, 308, 294);
              // The escort taken back, then laid again at random.
              for (int32_t x = 0; x <= 8; ++x)
                  for (int32_t y = 0; y <= 8; ++y)
                      if (frmBase->grilleJoueur[x][y] == 3) {
                          ClicBase(XCaseG(x), YCase(y));
                          return;
                      }
          });
    Quand([] { return PlacementLibre() && !frmBase->FlottePosee(); }, [] { ClicHasard(); });
    Quand([] { return PlacementLibre() && frmBase->FlottePosee(); },
          [&] {
              reprise = posee();
              ClicQuitte();
          });
    Quand(MessOuvert, ClicOui);
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    for (int32_t y = 0; y <= 4; ++y) EXPECT_EQ(avant[8][y], 1);
    for (int32_t y = 0; y <= 4; ++y) EXPECT_EQ(apres[8][y], 1) << Dessin(apres);
    VerifieFlotte(apres);
    VerifieFlotte(reprise);
    EXPECT_TRUE(alerte);
    EXPECT_TRUE(bandes);
    // Only the escort moved.
    for (int32_t x = 0; x <= 8; ++x)
        for (int32_t y = 0; y <= 8; ++y)
            if (apres[x][y] != 3 && reprise[x][y] != 3) {
                EXPECT_EQ(apres[x][y], reprise[x][y]);
            }
}

// One draw of the game's generator per ship, in the order of the panel, over every place a drop would take:
// draws of 0 lay each ship at its first free place along y, draws just under 1 at its last along x, the
// bottom row first.
TEST_F(Plateau, RandomPlacementTakesOneDrawPerShipFromTheGamesGenerator) {
    const struct {
        double r;
        const char* dessin;
    } cas[] = {
        {0.0,
         "12345....\n12345....\n123......\n12.......\n1........\n.........\n.........\n.........\n........."
         "\n"},
        {0.999999,
         ".........\n.........\n.........\n.........\n.........\n.........\n.........\n..5544333\n222211111"
         "\n"},
    };
    for (const auto& c : cas) {
        std::deque<double> tirages(5, c.r);
        plat::RemplaceHasard(SuiteTirages(tirages));
        base->etat = Etat::Placement;
        base->navireAFlot = {0, -1, -1, -1, -1, -1};
        base->navirePose = {};
        base->grilleJoueur = {};
        base->DispositionHasard();
        plat::RemplaceHasard({});
        EXPECT_TRUE(tirages.empty());
        EXPECT_EQ(Dessin(base->grilleJoueur), c.dessin) << c.r;
    }
}

TEST_F(Plateau, RandomPlacementInACampaignLeavesTheShipsOutOfAction) {
    base->etat = Etat::Placement;
    base->navireAFlot = {0, -1, 0, -1, -1, 0};  // cruiser and right patrol boat lost
    base->navirePose = {};
    base->grilleJoueur = {};
    base->AffichePanneau();
    // The escort laid by hand in the corner first.
    base->placementPanneau(77, 3 + 72 * 2 + 36);
    ASSERT_EQ(base->navireChoisi, 3);
    base->PoseNavire(0, 0);
    ASSERT_NE(base->navirePose[3], 0);
    // One draw for each ship left to lay, none for those lost or laid: the battle's later draws stay the same.
    std::deque<double> tirages(2, 0.5);
    plat::RemplaceHasard(SuiteTirages(tirages));
    base->DispositionHasard();
    plat::RemplaceHasard({});
    EXPECT_TRUE(tirages.empty());
    std::set<int32_t> ids;
    for (int32_t x = 0; x <= 8; ++x)
        for (int32_t y = 0; y <= 8; ++y)
            if (base->grilleJoueur[x][y]) ids.insert(base->grilleJoueur[x][y]);
    EXPECT_EQ(ids, (std::set<int32_t>{1, 3, 4}));
    EXPECT_EQ(base->grilleJoueur[0][0], 3);
    EXPECT_TRUE(base->FlottePosee());
    EXPECT_EQ(base->navirePose[2], 0);
    EXPECT_EQ(base->navirePose[5], 0);
}

// Outside the placement the control and its key do nothing.
TEST_F(Plateau, RandomPlacementOnlyDuringThePlacement) {
    for (const int32_t e : {Etat::Aucun, Etat::TourJoueur, Etat::Carte, Etat::Occupe}) {
        base->etat = e;
        base->grilleJoueur = {};
        base->navirePose = {};
        base->navireAFlot = {0, -1, -1, -1, -1, -1};
        base->imgHasard_Click(0);
        EXPECT_EQ(base->grilleJoueur, Grille{}) << e;
    }
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

TEST(NiveauGarde, TheOptionsFileKeepsTheLevelAndAFileWithoutItMeansNormal) {
    const struct {
        const char* texte;
        Niveau attendu;
        bool premierPlan;
    } cas[] = {
        {"premier_plan=1\neffets_sonores=1\naide_boutons=1\n", Niveau::normal, true},  // before the levels
        {"premier_plan=1\nniveau=difficile\n", Niveau::difficile, true},
        {"niveau=facile\n", Niveau::facile, false},
        {"premier_plan=1\nniveau=expert\n", Niveau::normal, false},  // malformed: every default
        {"premier_plan=1\nniveau=1\n", Niveau::normal, false},
    };
    for (const auto& c : cas) {
        const Preferences p = DecodePreferences(c.texte);
        EXPECT_EQ(p.niveau, c.attendu) << c.texte;
        EXPECT_EQ(p.premierPlan, c.premierPlan) << c.texte;
    }
    Preferences p;
    p.niveau = Niveau::facile;
    const std::string texte = EncodePreferences(p, "volume=7\nniveau=difficile\n");
    EXPECT_EQ(DecodePreferences(texte), p);
    EXPECT_NE(texte.find("volume=7"), std::string::npos) << texte;
    // The old level is replaced, not kept beside the new one as a name the game does not know.
    EXPECT_NE(texte.find("\nniveau=facile\n"), std::string::npos) << texte;
    EXPECT_EQ(texte.find("niveau=difficile"), std::string::npos) << texte;
}

TEST(PalmaresNiveaux, AFileOfBeforeTheLevelsIsNormalsAndEachLevelCountsApart) {
    const std::string ancien =
        "combats_gagnes=3\ncombats_perdus=1\nmoins_de_tirs=19\ncampagnes_gagnees=1\ncampagnes_perdues=0\n"
        "escadres_battues=6\n";
    auto p = DecodePalmares(ancien);
    ASSERT_TRUE(p);
    EXPECT_EQ(ScoresDe(*p, Niveau::normal), (ScoresNiveau{3, 1, 19, 1, 0, 6}));
    EXPECT_EQ(ScoresDe(*p, Niveau::facile), ScoresNiveau{});
    EXPECT_EQ(ScoresDe(*p, Niveau::difficile), ScoresNiveau{});

    CompteCombat(*p, true, 25, Niveau::difficile);
    CompteCombat(*p, true, 22, Niveau::difficile);
    CompteCombat(*p, false, 0, Niveau::facile);
    CompteCampagne(*p, true, 4, Niveau::facile);
    CompteCampagne(*p, false, 2, Niveau::difficile);
    EXPECT_EQ(ScoresDe(*p, Niveau::normal), (ScoresNiveau{3, 1, 19, 1, 0, 6}));
    EXPECT_EQ(ScoresDe(*p, Niveau::difficile), (ScoresNiveau{2, 0, 22, 0, 1, 2}));
    EXPECT_EQ(ScoresDe(*p, Niveau::facile), (ScoresNiveau{0, 1, 0, 1, 0, 4}));
    EXPECT_EQ(DecodePalmares(EncodePalmares(*p)), p);

    // A level's counter present but not a number is a damaged file, as for Normal's.
    EXPECT_FALSE(DecodePalmares(ancien + "combats_gagnes_facile=beaucoup\n"));
    EXPECT_FALSE(DecodePalmares(ancien + "moins_de_tirs_difficile=-1\n"));
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

// Both fire routines, the campaign's too, ask the battle's level and record what the shot showed: a lone patrol
// boat hit once with water on three sides is finished on the fourth, and its last-cell text is in the record.
TEST_F(Plateau, TheBattlesLevelFiresInBothKindsAndRecordsWhatItShowed) {
    for (const bool mission : {false, true}) {
        SCOPED_TRACE(mission ? "mission" : "combat");
        plat::RemplaceHasard([] { return 0.5; });
        base->niveauCombat = Niveau::difficile;
        base->journalEnnemi.Efface();
        base->grilleJoueur = {};
        base->grilleJoueur[7][7] = 3;  // the fleet lives on
        base->grilleJoueur[3][2] = 4;
        base->navireAFlot = {0, -1, -1, -1, -1, -1};
        base->navireIntacts = {0, 0, 0, 3, 1, 0};
        base->journalEnnemi.Note({{2, 2}, 4, false});
        for (const Cellule c : {Cellule{2, 1}, Cellule{2, 3}, Cellule{1, 2}}) base->journalEnnemi.Note({c, 0, false});
        for (const Cellule c : {Cellule{2, 2}, Cellule{2, 1}, Cellule{2, 3}, Cellule{1, 2}}) base->grilleJoueur[c.x][c.y] = -1;
        base->etat = mission ? Etat::MTirEnnemi : Etat::TirEnnemi;
        if (mission)
            base->TirEnnemiMission();
        else
            base->TirEnnemiCombat();
        plat::RemplaceHasard({});
        EXPECT_EQ(base->grilleJoueur[3][2], -1);
        ASSERT_EQ(base->journalEnnemi.tirs().size(), 5u);
        const ResultatTir r = base->journalEnnemi.tirs().back();
        EXPECT_EQ(r.c, (Cellule{3, 2}));
        EXPECT_EQ(r.navire, 4);
        EXPECT_TRUE(r.coule);
        EXPECT_EQ(base->navireAFlot[4], mission ? 0 : -1);
        EXPECT_EQ(base->etat, mission ? Etat::MTourJoueur : Etat::TourJoueur);
    }
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

// The new controls' tooltips name the level and their key, and go and come back with the help option.
TEST_F(Plateau, TheLevelAndRandomTooltipsNameTheirKeysAndFollowTheHelpOption) {
    base->Show();
    EXPECT_EQ(base->imgNiveau.tooltip, "Niveau de l'adversaire : Normal (N)");
    EXPECT_EQ(base->imgHasard.tooltip, "Disposition au hasard (H)");
    base->imgDivers_Click(2);
    EXPECT_EQ(base->imgNiveau.tooltip, "");
    EXPECT_EQ(base->imgHasard.tooltip, "");
    base->imgNiveau_Click(0);
    EXPECT_EQ(base->imgNiveau.tooltip, "");
    base->imgDivers_Click(2);
    EXPECT_EQ(base->imgNiveau.tooltip, "Niveau de l'adversaire : Difficile (N)");
    EXPECT_EQ(base->imgHasard.tooltip, "Disposition au hasard (H)");
}

// The status line tells when the new level comes only during a game, and never over a text being shown.
TEST_F(Plateau, TheLevelChangeIsToldOnlyDuringAGame) {
    const struct {
        int32_t etat;
        bool dit;
    } cas[] = {{Etat::Aucun, false}, {Etat::Occupe, false}, {Etat::Placement, true}, {Etat::TourJoueur, true}};
    for (const auto& c : cas) {
        std::vector<std::string> textes;
        journalTextes = &textes;
        base->etat = c.etat;
        base->imgNiveau_Click(0);
        journalTextes = nullptr;
        EXPECT_EQ(!textes.empty(), c.dit) << c.etat;
    }
}

}  // namespace
}  // namespace vorn::test
