// A campaign kept at every step: every way out leaves it, MISSION takes it up again exactly where it was.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/ecritures.h"
#include "platform/fichiers.h"
#include "shell/palmares.h"
#include "tests/test_campagne.h"

namespace vorn::test {
namespace {

using Reprise = Campagne;
using plat::Touche;

// Start (4, 3) under the port (4, 2); flagship (7, 4), its ring of strength 4 from (6, 3); groups (5, 4) of
// strength 2 and (5, 3) of strength 3, and four at the far left (the map of the whole campaign's test).
const std::vector<double> tiragesCarte = {R(0, 5), R(4, 9), R(7, 9), R(5, 9), R(4, 9), R(0, 2), R(5, 9),
                                          R(3, 9), R(1, 2), R(0, 9), R(3, 9), R(0, 2), R(1, 9), R(3, 9),
                                          R(0, 2), R(0, 9), R(4, 9), R(0, 2), R(1, 9), R(4, 9), R(1, 2)};

// What the player sees and what the game holds on the map.
struct Instantane {
    EtatCampagne campagne;
    plat::Image ecranD, bh, ligne, ecranG;
    bool bat = false, radar = false, tir = false;
};

Instantane Prend(const FrmBase& b) {
    return {b.CampagneActuelle(false), b.pctEcranD.pic(),  b.pctBH.pic(),        b.pctDisplay.pic(),
            b.pctEcranG.pic(),         b.pctBat.visible(), b.imgRadar.visible(), b.pctTir.visible()};
}

bool MemeImage(const plat::Image& a, const plat::Image& b) {
    return a.largeur() == b.largeur() && a.hauteur() == b.hauteur() &&
           a.memeRegion(0, 0, b, 0, 0, a.largeur(), a.hauteur());
}

void Compare(const Instantane& avant, const Instantane& apres) {
    EXPECT_EQ(apres.campagne, avant.campagne);
    EXPECT_TRUE(MemeImage(apres.ecranD, avant.ecranD)) << "carte";
    EXPECT_TRUE(MemeImage(apres.bh, avant.bh)) << "panneau";
    EXPECT_TRUE(MemeImage(apres.ligne, avant.ligne)) << "ligne d'état";
    EXPECT_TRUE(MemeImage(apres.ecranG, avant.ecranG)) << "écran gauche";
    EXPECT_EQ(apres.bat, avant.bat);
    EXPECT_EQ(apres.radar, avant.radar);
    EXPECT_EQ(apres.tir, avant.tir);
}

const auto surCarte = [] { return EtatEst(Etat::Carte); };
auto Clic(int x, int y) {
    return [x, y] { ClicBase(XCaseD(x), YCase(y)); };
}
void Oui() {
    plat::PousseClic(*frmMess, 86, 115);
}
void Non() {
    plat::PousseClic(*frmMess, 232, 115);
}

std::filesystem::path Fichier() {
    return *FichierCampagne();
}

TEST_F(Reprise, EveryWayOutKeepsTheLastStepAndYesPutsThePlayerBackExactly) {
    const struct {
        const char* nom;
        void (*quitte)();
    } sorties[] = {
        {"bouton de sortie", [] { ClicBase(380 + 19, 547 + 15); }},
        {"croix", [] { ClicBase(792, 9); }},
        {"Ctrl+Q", [] { plat::PousseTouche(*frmBase, Touche::Q, true); }},
        {"fermeture par le système de fenêtres", [] { plat::PousseFermeture(*frmBase); }},
    };
    EcritCartes(TexteCarte(carteDeuxLignes));
    for (const auto& s : sorties) {
        SCOPED_TRACE(s.nom);
        std::filesystem::remove(Fichier());
        Tirages(tiragesCarte);
        PiloteCombat pilote;
        observateur = [&] { pilote(); };
        Instantane avant, apres;
        // A port call for the Super tir, a refused move, a battle won with the weapon, a move on.
        Quand(MenuOuvert, [] { ClicMenu(1); });
        Quand(surCarte, Clic(4, 2));
        Quand(PortOuvert, [] { ClicOption(7); });
        Quand(PortOuvert, ClicConfirme);
        // The port call is kept as soon as it is over.
        std::optional<EtatCampagne> auPort, attenduAuPort;
        Quand(surCarte, [&] {
            auPort = DecodeCampagne(Contenu(Fichier()));
            attenduAuPort = frmBase->CampagneActuelle(false);
            Clic(3, 2)();
        });
        Quand(surCarte, [&] {
            pilote.arme = 0;
            Clic(5, 4)();
        });
        Quand(surCarte, Clic(4, 4));
        Quand(surCarte, [&] {
            avant = Prend(*frmBase);
            s.quitte();
        });
        Quand(MessOuvert, Oui);
        QuitteLeMenu();
        JoueDepuisMenu();
        ASSERT_TRUE(ScriptFini());
        EXPECT_EQ(avant.campagne.escadresBattues, 1);
        EXPECT_EQ(avant.campagne.marquesArmes, (std::array<int8_t, 3>{2, 0, 0}));
        EXPECT_EQ(avant.campagne.portOuvert, -1);
        const auto garde = DecodeCampagne(Contenu(Fichier()));
        ASSERT_TRUE(garde);
        EXPECT_EQ(*garde, avant.campagne);
        EXPECT_EQ(auPort, attenduAuPort);
        // The campaign goes on at its own level, whatever the selector shows now.
        ASSERT_NE(avant.campagne.niveau, Niveau::difficile);
        avant.campagne.niveau = Niveau::difficile;
        ASSERT_TRUE(EcritCampagne(avant.campagne));

        Quand(MenuOuvert, [] { ClicMenu(1); });
        Quand(MessOuvert, Oui);
        Quand(surCarte, [&] { apres = Prend(*frmBase); });
        QuitteLaPartie();
        QuitteLeMenu();
        JoueDepuisMenu();
        ASSERT_TRUE(ScriptFini());
        Compare(avant, apres);
    }
}

TEST_F(Reprise, ABattleLeftStartsAgainWithTheFleetAsBeforeAndTheCampaignCountsOnceWithAllItsSquadrons) {
    EcritCartes(TexteCarte(carteDeuxLignes));
    Tirages(tiragesCarte);
    PiloteCombat pilote;
    bool enPause = false;
    int32_t tirAuContact = 0;
    observateur = [&] {
        // Two enemy salvoes into the second battle, the player stops firing and leaves.
        if (tirAuContact && frmBase && frmBase->etat == Etat::MTourJoueur &&
            frmBase->numeroTir >= tirAuContact + 4)
            enPause = true;
        if (!enPause) pilote();
    };
    std::string auContact;
    Quand(MenuOuvert, [] { ClicMenu(1); });
    Quand(surCarte, Clic(5, 4));
    Quand(surCarte, Clic(5, 3));
    Quand([] { return EtatEst(Etat::Placement); },
          [&] {
              tirAuContact = frmBase->numeroTir;
              auContact = Contenu(Fichier());
          },
          "au contact");
    Quand([&] { return enPause && EtatEst(Etat::MTourJoueur); }, [] { ClicBase(792, 9); },
          "quitte le combat");
    Quand(MessOuvert, Oui);
    QuitteLeMenu();
    JoueDepuisMenu();
    ASSERT_TRUE(ScriptFini());
    // Nothing is written during a battle: the file still holds the fleet as it was when the battle began.
    EXPECT_EQ(Contenu(Fichier()), auContact);
    const auto garde = DecodeCampagne(auContact);
    ASSERT_TRUE(garde);
    EXPECT_TRUE(garde->combat);
    EXPECT_EQ(garde->escadresBattues, 1);

    // Resumed: the same battle from its set-up, then lost with every ship.
    enPause = false;
    tirAuContact = 0;
    pilote.toujoursEau = true;
    Quand(MenuOuvert, [] { ClicMenu(1); });
    Quand(MessOuvert, Oui);
    Quand([] { return EtatEst(Etat::Placement); },
          [&] {
              const FrmBase& b = *frmBase;
              EXPECT_EQ(b.forceEnnemie, 3);
              EXPECT_EQ(b.flotteX, 5);
              EXPECT_EQ(b.flotteY, 3);
              EXPECT_EQ(b.navireAFlot, garde->navireAFlot);
              EXPECT_EQ(b.navireIntacts, garde->navireIntacts);
              EXPECT_EQ(b.numeroTir, garde->numeroTir);
              EXPECT_EQ(CompteurLu(b), garde->numeroTir - 1);
          },
          "le combat repris");
    Quand([] { return EtatEst(Etat::Defaite); }, [] { ClicBase(792, 9); }, "campagne perdue");
    // Over: the next MISSION starts a new campaign without a question.
    Quand(MenuOuvert, [] { ClicMenu(1); });
    Quand(surCarte, [] { EXPECT_EQ(frmBase->escadresBattues, 0); });
    QuitteLaPartie();
    QuitteLeMenu();
    JoueDepuisMenu();
    EXPECT_TRUE(ScriptFini());
    const auto p = LitPalmares();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->campagnesPerdues, 1u);
    EXPECT_EQ(p->campagnesGagnees, 0u);
    EXPECT_EQ(p->escadresBattues, 1u);
}

TEST_F(Reprise, EscapeCloseAndCtrlQKeepTheCampaignEnterResumesAndNoStartsANewOne) {
    EcritCartes(TexteCarte(carteDeuxLignes));
    // A damaged save first: set aside, and MISSION goes straight to a new map.
    Ecrit(Fichier(), "version=1\ncarte=\n");
    Tirages(tiragesCarte);
    std::string garde;
    Quand(MenuOuvert, [] { ClicMenu(1); });
    Quand(surCarte, Clic(3, 3));
    QuitteLaPartie();
    Quand(MenuOuvert, [&] {
        garde = Contenu(Fichier());
        ClicMenu(1);
    });
    const struct {
        const char* nom;
        void (*ecarte)();
    } ecarts[] = {
        {"Échap", [] { plat::PousseTouche(*frmMess, Touche::Echap); }},
        {"fermeture", [] { plat::PousseFermeture(*frmMess); }},
        {"Ctrl+Q", [] { plat::PousseTouche(*frmMess, Touche::Q, true); }},
    };
    int menus = 0;
    for (const auto& e : ecarts) {
        Quand(MessOuvert, e.ecarte, e.nom);
        Quand(MenuOuvert, [&] {
            ++menus;
            EXPECT_EQ(Contenu(Fichier()), garde);
            ClicMenu(1);
        });
    }
    // A stray Enter answers "Oui": the campaign goes on.
    Quand(
        MessOuvert, [] { plat::PousseTouche(*frmMess, Touche::Entree); }, "Entrée");
    Quand(surCarte, [] {
        EXPECT_EQ(frmBase->flotteX, 3);
        EXPECT_EQ(frmBase->quittees[4][3], 1);
    });
    QuitteLaPartie();
    Quand(MenuOuvert, [] { ClicMenu(1); });
    // "Non": a new campaign as the menu starts it, its start now (2, 3); it replaces the old one at once.
    Quand(MessOuvert, [this] {
        std::vector<double> t = tiragesCarte;
        t[1] = R(2, 9);
        Tirages(t);
        Non();
    });
    Quand(surCarte, [] {
        const FrmBase& b = *frmBase;
        EXPECT_EQ(b.flotteX, 2);
        EXPECT_EQ(b.flotteY, 3);
        EXPECT_EQ(b.quittees, Carte{});
        EXPECT_EQ(b.numeroTir, 1);
        EXPECT_EQ(b.escadresBattues, 0);
        const auto nouvelle = DecodeCampagne(Contenu(Fichier()));
        ASSERT_TRUE(nouvelle);
        EXPECT_EQ(nouvelle->flotteX, 2);
        EXPECT_EQ(nouvelle->ligne, "DEPLACEZ VOTRE FLOTTE");
    });
    QuitteLaPartie();
    QuitteLeMenu();
    JoueDepuisMenu();
    EXPECT_TRUE(ScriptFini());
    EXPECT_EQ(menus, 3);
    EXPECT_EQ(Contenu(Fichier().string() + ".corrompu"), "version=1\ncarte=\n");
}

// Another copy holds the campaign file's lock all along (a slow disk, a stopped process): each step shows at
// once and nothing is written under its lock; MISSION resumes the last step; once the lock is free, the last
// step is what the file holds, the steps in between never written.
TEST_F(Reprise, AnotherCopyHoldingTheLockNeverHoldsUpTheMapAndTheLastStepIsKept) {
    EcritCartes(TexteCarte(carteDeuxLignes));
    Tirages(tiragesCarte);
    attendEcritures = false;
    std::optional<VerrouTenu> verrou(Fichier());
    std::atomic<int> ecritures = 0;
    plat::DefinitTemoinEcriture([&](std::string_view e, const std::filesystem::path& t) {
        if (e == "renomme" && t.filename().string().starts_with("campagne.tmp-")) ++ecritures;
    });
    std::chrono::steady_clock::time_point debut;
    std::chrono::steady_clock::duration pas{};
    bool rienEcrit = false;
    Quand(MenuOuvert, [] { ClicMenu(1); });
    Quand(surCarte, [&] {
        debut = std::chrono::steady_clock::now();
        Clic(3, 3)();
    });
    Quand(surCarte, Clic(4, 4));
    Quand(surCarte, Clic(4, 3));
    Quand(surCarte, [&] {
        pas = std::chrono::steady_clock::now() - debut;
        rienEcrit = !std::filesystem::exists(Fichier()) && ecritures == 0;
    });
    QuitteLaPartie();
    Quand(MenuOuvert, [] { ClicMenu(1); });
    Quand(MessOuvert, Oui);
    Quand(surCarte, [&] {
        EXPECT_EQ(frmBase->flotteX, 4);
        EXPECT_EQ(frmBase->flotteY, 3);
        EXPECT_EQ(frmBase->quittees[3][3], 1);
        EXPECT_EQ(frmBase->quittees[4][4], 1);
        verrou.reset();
    });
    QuitteLaPartie();
    QuitteLeMenu();
    JoueDepuisMenu();
    EXPECT_TRUE(ScriptFini());
    // Three steps, each waited 2 s for the lock when the game's own thread took it.
    EXPECT_LT(pas, std::chrono::seconds(3));
    EXPECT_TRUE(rienEcrit);
    ASSERT_TRUE(plat::AttendEcritures(10));
    plat::DefinitTemoinEcriture({});
    const auto garde = DecodeCampagne(Contenu(Fichier()));
    ASSERT_TRUE(garde);
    EXPECT_EQ(garde->flotteX, 4);
    EXPECT_EQ(garde->flotteY, 3);
    EXPECT_EQ(garde->quittees[4][4], 1);
    // The start and three steps asked: the start, if it was already waiting for the lock, then the newest
    // alone.
    EXPECT_GE(ecritures, 1);
    EXPECT_LE(ecritures, 2);
}

}  // namespace
}  // namespace vorn::test
