// The player's records: the file, its reader, the counting of finished games, the information window's panel.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>

#include "platform/ecritures.h"
#include "platform/fichiers.h"
#include "shell/frmIntro.h"
#include "shell/palmares.h"
#include "shell/panneauPalmares.h"
#include "tests/test_campagne.h"

namespace vorn::test {
namespace {

Palmares Fait(uint32_t cg, uint32_t cp, uint32_t tirs, uint32_t mg, uint32_t mp, uint32_t e) {
    Palmares p;
    p.combatsGagnes = cg;
    p.combatsPerdus = cp;
    p.moinsDeTirs = tirs;
    p.campagnesGagnees = mg;
    p.campagnesPerdues = mp;
    p.escadresBattues = e;
    return p;
}

const std::string fichierValide =
    "combats_gagnes=3\ncombats_perdus=1\nmoins_de_tirs=19\ncampagnes_gagnees=1\ncampagnes_perdues=2\n"
    "escadres_battues=9\n";

TEST(Palmares, OnlyAWholeFileAsTheGameWritesItIsTaken) {
    EXPECT_EQ(DecodePalmares(fichierValide), Fait(3, 1, 19, 1, 2, 9));
    EXPECT_EQ(DecodePalmares(EncodePalmares(Fait(4294967295u, 0, 0, 7, 0, 1))),
              Fait(4294967295u, 0, 0, 7, 0, 1));
    const struct {
        const char* nom;
        std::string texte;
    } mauvais[] = {
        {"vide", ""},
        {"coupé à la fin d'une ligne", fichierValide.substr(0, fichierValide.size() - 1)},
        {"coupé après une ligne", fichierValide.substr(0, fichierValide.find("campagnes_gagnees"))},
        {"nombre négatif",
         "combats_gagnes=-3\n" + fichierValide.substr(fichierValide.find("combats_perdus"))},
        {"plus de 32 bits",
         "combats_gagnes=4294967296\n" + fichierValide.substr(fichierValide.find("combats_p"))},
        {"lettres", "combats_gagnes=3a\n" + fichierValide.substr(fichierValide.find("combats_perdus"))},
        {"binaire", std::string("\0\x01\x02", 3) + fichierValide},
        {"nom donné deux fois", fichierValide + "combats_gagnes=4\n"},
    };
    for (const auto& c : mauvais) {
        SCOPED_TRACE(c.nom);
        EXPECT_FALSE(DecodePalmares(c.texte));
    }
    // Counters of another version are kept, in their order.
    const auto p = DecodePalmares("# autre version\nrecord_distance=12\n" + fichierValide + "ports=4\n");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->autres, (std::vector<Cle>{{"record_distance", "12"}, {"ports", "4"}}));
    EXPECT_EQ(DecodePalmares(EncodePalmares(*p)), p);
}

TEST(Palmares, CountingKeepsTheFewestShotsAndStopsAtTheLargestValue) {
    Palmares p;
    CompteCombat(p, true, 30);
    CompteCombat(p, false, 12);
    CompteCombat(p, true, 21);
    CompteCombat(p, true, 25);
    EXPECT_EQ(p, Fait(3, 1, 21, 0, 0, 0));
    CompteCampagne(p, true, 4);
    CompteCampagne(p, false, 0);
    EXPECT_EQ(p, Fait(3, 1, 21, 1, 1, 4));
    p.escadresBattues = 4294967290u;
    p.combatsPerdus = 4294967295u;
    CompteCampagne(p, true, 9);
    CompteCombat(p, false, 0);
    EXPECT_EQ(p.escadresBattues, 4294967295u);
    EXPECT_EQ(p.combatsPerdus, 4294967295u);
}

using PalmaresFichier = Scenario;

TEST_F(PalmaresFichier, DamagedFilesAreSetAsideWithOneLineAndCountingStartsAgain) {
    const auto fichier = *FichierPalmares();
    const struct {
        const char* nom;
        std::function<void()> prepare;
    } cas[] = {
        {"vide", [&] { Ecrit(fichier, ""); }},
        {"coupé", [&] { Ecrit(fichier, fichierValide.substr(0, 40)); }},
        {"binaire", [&] { Ecrit(fichier, std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)); }},
        {"un dossier", [&] { std::filesystem::create_directories(fichier / "x"); }},
        {"une file nommée", [&] { ASSERT_EQ(mkfifo(fichier.c_str(), 0600), 0); }},
        {"énorme",
         [&] {
             Ecrit(fichier, fichierValide);
             std::filesystem::resize_file(fichier, 1ull << 30);
         }},
    };
    std::filesystem::create_directories(fichier.parent_path());
    int n = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        c.prepare();
        testing::internal::CaptureStderr();
        const auto p = LitPalmares();
        const std::string erreurs = testing::internal::GetCapturedStderr();
        EXPECT_EQ(p, Palmares{});
        EXPECT_EQ(std::count(erreurs.begin(), erreurs.end(), '\n'), 1) << erreurs;
        EXPECT_NE(erreurs.find("mis de côté"), std::string::npos) << erreurs;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(fichier)));
        // Each one beside the earlier ones, none overwritten.
        const std::string cote = fichier.string() + (n == 0 ? ".corrompu" : ".corrompu-" + std::to_string(n));
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(cote))) << cote;
        ++n;
    }
    // Counting starts again from zero, and the next game is kept.
    EnregistreCombat(true, 23);
    EXPECT_EQ(DecodePalmares(Contenu(fichier)), Fait(1, 0, 23, 0, 0, 0));
}

TEST_F(PalmaresFichier, AFileThatCannotBeReadIsLeftAloneAndNothingIsWrittenOverIt) {
    const auto fichier = *FichierPalmares();
    // A file where the folder should be: read as root too.
    Ecrit(fichier.parent_path(), fichierValide);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LitPalmares());
    EnregistreCampagne(true, 3);
    const std::string erreurs = testing::internal::GetCapturedStderr();
    EXPECT_NE(erreurs.find("illisibles"), std::string::npos) << erreurs;
    EXPECT_EQ(Contenu(fichier.parent_path()), fichierValide);
    if (geteuid() == 0) return;  // root reads whatever the permissions say
    std::filesystem::remove(fichier.parent_path());
    Ecrit(fichier, fichierValide);
    std::filesystem::permissions(fichier, std::filesystem::perms::none);
    testing::internal::CaptureStderr();
    EnregistreCombat(true, 17);
    testing::internal::GetCapturedStderr();
    std::filesystem::permissions(fichier, std::filesystem::perms::owner_read);
    EXPECT_EQ(Contenu(fichier), fichierValide);
}

// One open row for the fleet's start and one for the flagship, next to it; the six other squadrons far right.
const char* const carteCourte =
    "111111111"
    "111111111"
    "000000000"
    "000000000"
    "000000000"
    "000000000"
    "000000000"
    "000000000"
    "000000000";
// Start (0, 0), flagship (1, 1) and its escort of four at (0, 1); squadrons at x 5 to 8.
const std::vector<double> tiragesCarteCourte = {
    R(0, 5), R(0, 9), R(1, 9), R(5, 9), R(0, 9), R(0, 2), R(6, 9), R(0, 9), R(0, 2), R(7, 9), R(0, 9),
    R(0, 2), R(8, 9), R(0, 9), R(0, 2), R(5, 9), R(1, 9), R(0, 2), R(6, 9), R(1, 9), R(0, 2)};

// Plays any battle: lays the afloat ships along y from row 0, presses the alert, then fires on the enemy's
// ships, or on water first while `eau` shots remain (all of them to lose).
struct Joueur {
    int eau = 0;
    void operator()() {
        if (!frmBase) return;
        FrmBase& b = *frmBase;
        if (b.etat == Etat::Placement && b.navireChoisi == -1) {
            PoseOuAlerte(b);
            return;
        }
        if (b.etat != Etat::TourJoueur && b.etat != Etat::MTourJoueur) return;
        const bool surEau = eau > 0;
        for (int32_t y = 0; y <= 8; ++y)
            for (int32_t x = 0; x <= 8; ++x)
                if (surEau ? b.grilleEnnemi[x][y] == 0 : b.grilleEnnemi[x][y] > 0) {
                    if (surEau) --eau;
                    ClicBase(XCaseD(x), YCase(y));
                    return;
                }
    }
};

class PalmaresParties : public Campagne {
  protected:
    void SetUp() override {
        Campagne::SetUp();
        EcritCartes(TexteCarte(carteCourte));
        observateur = [this] { joueur(); };
    }
    Palmares Lu() const { return DecodePalmares(Contenu(*FichierPalmares())).value_or(Palmares{}); }
    // A step checking the records once the game's result shows, then leaving it.
    void AuResultat(int32_t etat, Palmares attendu, const char* nom) {
        Quand([etat] { return EtatEst(etat); },
              [this, attendu, nom] {
                  EXPECT_EQ(Lu(), attendu) << nom;
                  ClicBase(792, 9);
              },
              nom);
    }
    void Abandonne() {
        Quand([] { return true; }, [] { ClicBase(792, 9); });
        Quand(MessOuvert, [] { plat::PousseClic(*frmMess, 60, 110); });
    }
    // A campaign on the short map, and the fleet's first move; a new one when a kept campaign waits.
    void Mission(int x, int y, bool refuseReprise = false) {
        Quand(MenuOuvert, [this] {
            Tirages(tiragesCarteCourte);
            ClicMenu(1);
        });
        if (refuseReprise) Quand(MessOuvert, [] { plat::PousseClic(*frmMess, 232, 115); }, "non");
        Quand([] { return EtatEst(Etat::Carte); }, [x, y] { ClicBase(XCaseD(x), YCase(y)); });
    }
    Joueur joueur;
};

TEST_F(PalmaresParties, CombatsCountOnceWhenWonOrLostAndNotWhenAbandoned) {
    // Won on the 16 enemy cells alone: 16 shots, the counter at 32.
    Quand(MenuOuvert, [] { ClicMenu(0); });
    AuResultat(Etat::Victoire, Fait(1, 0, 16, 0, 0, 0), "gagné en 16");
    Quand(MenuOuvert, [this] {
        joueur.eau = 100;
        ClicMenu(0);
    });
    AuResultat(Etat::Defaite, Fait(1, 1, 16, 0, 0, 0), "perdu");
    Quand(MenuOuvert, [this] {
        joueur.eau = 4;
        ClicMenu(0);
    });
    AuResultat(Etat::Victoire, Fait(2, 1, 16, 0, 0, 0), "gagné en 20");
    Quand(MenuOuvert, [this] {
        joueur.eau = 0;
        ClicMenu(0);
    });
    Quand([] { return EtatEst(Etat::TourSuspendu); }, [] {});
    Abandonne();
    QuitteLeMenu();
    JoueDepuisMenu();
    EXPECT_TRUE(ScriptFini());
    EXPECT_EQ(Lu(), Fait(2, 1, 16, 0, 0, 0));
}

TEST_F(PalmaresParties, CampaignsCountTheirSquadronsOnlyWhenTheyEndWonOrLost) {
    // A squadron beaten, then the campaign abandoned on the map and never resumed: nothing at all.
    Mission(0, 1);
    Quand([] { return EtatEst(Etat::Carte); }, [] {});
    Abandonne();
    // The escort beaten, then the flagship: won, two squadrons, and nothing counted before the end.
    Mission(0, 1, true);
    Quand([] { return EtatEst(Etat::Carte); },
          [] {
              EXPECT_FALSE(std::filesystem::exists(*FichierPalmares()));
              ClicBase(XCaseD(1), YCase(1));
          });
    AuResultat(Etat::MVictoire, Fait(0, 0, 0, 1, 0, 2), "gagnée");
    // A won campaign still asks before leaving.
    Quand(MessOuvert, [] { plat::PousseClic(*frmMess, 60, 110); });
    // The escort beaten, then lost to the flagship: its one squadron counts.
    Mission(0, 1);
    Quand([] { return EtatEst(Etat::Carte); },
          [this] {
              joueur.eau = 1000;
              ClicBase(XCaseD(1), YCase(1));
          });
    AuResultat(Etat::Defaite, Fait(0, 0, 0, 1, 1, 3), "perdue");
    QuitteLeMenu();
    JoueDepuisMenu();
    EXPECT_TRUE(ScriptFini());
    EXPECT_EQ(Lu(), Fait(0, 0, 0, 1, 1, 3));
}

// A won campaign whose records cannot be written (a full disk) is kept: MISSION offers it again, its last
// battle is played again, and once the records take it, it counts once and its file goes.
TEST_F(PalmaresParties, AFinishedCampaignIsKeptUntilItsRecordsAreWritten) {
    const auto campagne = *FichierCampagne();
    std::atomic<bool> disquePlein = true;
    plat::DefinitTemoinEcriture([&](std::string_view e, const std::filesystem::path& t) {
        if (disquePlein && e == "renomme" && t.filename().string().starts_with("palmares.tmp-"))
            std::filesystem::remove(t);
    });
    Mission(0, 1);
    Quand([] { return EtatEst(Etat::Carte); }, [] { ClicBase(XCaseD(1), YCase(1)); });
    AuResultat(Etat::MVictoire, Palmares{}, "gagnée, rien d'écrit");
    Quand(MessOuvert, [] { plat::PousseClic(*frmMess, 60, 110); });
    Quand(MenuOuvert, [&] {
        EXPECT_TRUE(std::filesystem::exists(campagne));
        disquePlein = false;
        ClicMenu(1);
    });
    Quand(
        MessOuvert, [] { plat::PousseClic(*frmMess, 86, 115); }, "reprendre");
    AuResultat(Etat::MVictoire, Fait(0, 0, 0, 1, 0, 2), "gagnée de nouveau, comptée");
    Quand(MessOuvert, [] { plat::PousseClic(*frmMess, 60, 110); });
    Quand(MenuOuvert, [&] {
        EXPECT_FALSE(std::filesystem::exists(campagne));
        ClicMenu(4);
    });
    testing::internal::CaptureStderr();
    JoueDepuisMenu();
    const std::string erreurs = testing::internal::GetCapturedStderr();
    plat::DefinitTemoinEcriture({});
    EXPECT_TRUE(ScriptFini());
    EXPECT_NE(erreurs.find("campagne finie gardée"), std::string::npos) << erreurs;
    EXPECT_EQ(Lu(), Fait(0, 0, 0, 1, 0, 2));
}

// The records' lock held by another copy when a campaign is won: MISSION does not offer the finished campaign
// again, and once the lock is free the win counts once.
TEST_F(PalmaresParties, AFinishedCampaignWaitingForItsRecordsIsNeverOfferedAgain) {
    attendEcritures = false;
    std::optional<VerrouTenu> verrou(*FichierPalmares());
    bool question = false;
    Mission(0, 1);
    Quand([] { return EtatEst(Etat::Carte); }, [] { ClicBase(XCaseD(1), YCase(1)); });
    Quand([] { return EtatEst(Etat::MVictoire); }, [] { ClicBase(792, 9); }, "gagnée");
    Quand(MessOuvert, [] { plat::PousseClic(*frmMess, 60, 110); });
    Quand(MenuOuvert, [this] {
        Tirages(tiragesCarteCourte);
        ClicMenu(1);
    });
    Quand([] { return MessOuvert() || EtatEst(Etat::Carte); },
          [&] {
              question = MessOuvert();
              if (question) plat::PousseClic(*frmMess, 232, 115);
          },
          "une nouvelle campagne");
    Quand([] { return EtatEst(Etat::Carte); }, [&] { verrou.reset(); });
    QuitteLaPartie();
    QuitteLeMenu();
    JoueDepuisMenu();
    EXPECT_TRUE(ScriptFini());
    EXPECT_FALSE(question);
    ASSERT_TRUE(plat::AttendEcritures(10));
    EXPECT_EQ(Lu(), Fait(0, 0, 0, 1, 0, 2));
    // The new campaign's start, written after the end of the old one.
    const CampagneLue nouvelle = LitCampagne();
    EXPECT_EQ(nouvelle.etat, CampagneLue::Etat::prete);
    EXPECT_EQ(nouvelle.campagne.escadresBattues, 0);
}

// The campaign's own file locked by another copy: its last step waits, its end queues behind it, and a new
// campaign's first step comes at once. Only a step takes the place of a step: the end still writes its records.
TEST_F(PalmaresParties, ACampaignsEndWaitingBehindAStepIsNotReplacedByTheNextCampaign) {
    std::optional<VerrouTenu> verrou(*FichierCampagne());
    EcritCampagneEnFond(CampagneExemple());
    FinitCampagneEnFond(true, 2, Niveau::normal, true);
    EcritCampagneEnFond(CampagneExemple());
    verrou.reset();
    ASSERT_TRUE(plat::AttendEcritures(10));
    EXPECT_EQ(Lu(), Fait(0, 0, 0, 1, 0, 2));
}

// Each counter is written in a row of its own, in the order of the panel's labels: a change of one counter
// changes one line of the panel, below the previous counter's and above the next one's.
TEST(PanneauPalmares, EachCounterIsWrittenInItsOwnRowInTheLabelsOrder) {
    InitialiseSansEcran();
    FixeChemins(VORN_BUILD_DIR);
    const plat::Image nu = plat::Image::Charge(cheminDonnees + "palmares");
    plat::Image zero = nu;
    DessinePalmares(zero, Palmares{}, "1");
    uint32_t Palmares::*const ordre[] = {&Palmares::combatsGagnes,    &Palmares::combatsPerdus,
                                         &Palmares::moinsDeTirs,      &Palmares::campagnesGagnees,
                                         &Palmares::campagnesPerdues, &Palmares::escadresBattues};
    int basPrecedent = -1;
    for (std::size_t i = 0; i < std::size(ordre); ++i) {
        SCOPED_TRACE(i);
        Palmares p;
        p.*ordre[i] = 888;
        plat::Image im = nu;
        DessinePalmares(im, p, "1");
        int haut = nu.hauteur(), bas = -1, gauche = nu.largeur();
        for (int y = 0; y < nu.hauteur(); ++y)
            for (int x = 0; x < nu.largeur(); ++x)
                if (!(im.pixel(x, y) == zero.pixel(x, y))) {
                    haut = std::min(haut, y);
                    bas = std::max(bas, y);
                    gauche = std::min(gauche, x);
                }
        ASSERT_GE(bas, 0) << "rien n'a changé";
        // One line of text, right-aligned, below the previous counter's.
        EXPECT_LT(bas - haut, 17);
        EXPECT_GT(gauche, nu.largeur() / 2);
        EXPECT_GT(haut, basPrecedent);
        basPrecedent = bas;
    }
}

using Informations = Scenario;

TEST_F(Informations, ThePanelShowsTheVersionAndTheKeptRecordsZerosOnAFirstRun) {
    const auto fichier = *FichierPalmares();
    const Palmares garde = Fait(12, 3, 21, 1, 4, 17);
    bool panneauAuDemarrage = false;
    std::vector<plat::Image> vus;
    observateur = [&] {
        if (frmIntro && !frmIntro->modale() && frmIntro->enfants().size() != 3) panneauAuDemarrage = true;
    };
    auto montre = [&] {
        Quand(MenuOuvert, [] { ClicMenu(3); });
        Quand([] { return frmIntro && frmIntro->modale(); },
              [&] {
                  ASSERT_EQ(frmIntro->enfants().size(), 4u);
                  const plat::Controle& panneau = *frmIntro->enfants().back();
                  EXPECT_EQ(panneau.left(), PanneauPalmares::x);
                  EXPECT_EQ(panneau.top(), PanneauPalmares::y);
                  EXPECT_TRUE(panneau.visible());
                  vus.push_back(panneau.pic());
                  plat::PousseClic(*frmIntro, 613 + 10, 7 + 10);
              });
    };
    montre();
    Quand(MenuOuvert, [&] { Ecrit(fichier, EncodePalmares(garde)); });
    montre();
    // A campaign waits: one line more about it.
    EtatCampagne campagne = CampagneExemple();
    campagne.numeroCarte = 4;
    Quand(MenuOuvert, [&] { ASSERT_TRUE(EcritCampagne(campagne)); });
    montre();
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    EXPECT_TRUE(ScriptFini());
    EXPECT_FALSE(panneauAuDemarrage);
    ASSERT_EQ(vus.size(), 3u);
    EXPECT_EQ(LigneCampagne(campagne), "en cours : carte 4, 2 escadres battues");
    campagne.escadresBattues = 1;
    EXPECT_EQ(LigneCampagne(campagne), "en cours : carte 4, 1 escadre battue");
    campagne.escadresBattues = 2;
    const plat::Image nu = plat::Image::Charge(cheminDonnees + "palmares");
    for (const auto& [image, p] : {std::pair{vus[0], Palmares{}}, std::pair{vus[1], garde}}) {
        plat::Image attendu = nu;
        DessinePalmares(attendu, p, VersionJeu());
        EXPECT_TRUE(image.memeRegion(0, 0, attendu, 0, 0, 360, 236));
        EXPECT_FALSE(image.memeRegion(0, 0, nu, 0, 0, 360, 236)) << "un panneau sans rien d'écrit";
    }
    EXPECT_FALSE(vus[0].memeRegion(0, 0, vus[1], 0, 0, 360, 236));
    plat::Image avecCampagne = nu;
    DessinePalmares(avecCampagne, garde, VersionJeu(), &campagne);
    EXPECT_TRUE(vus[2].memeRegion(0, 0, avecCampagne, 0, 0, 360, 236));
    EXPECT_FALSE(vus[2].memeRegion(0, 0, vus[1], 0, 0, 360, 236)) << "la ligne de la campagne manque";
    EXPECT_EQ(VersionJeu(), VORN_VERSION_ATTENDUE);
}

}  // namespace
}  // namespace vorn::test
