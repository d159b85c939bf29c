// The kept campaign's file: what the game writes reads back whole; anything else is set aside, never
// half-read.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "campaign/sauvegarde.h"
#include "tests/test_campagne.h"

namespace vorn::test {
namespace {

// The text with the value of one field replaced (or the line dropped when valeur is null).
std::string Change(std::string texte, const std::string& nom, const char* valeur) {
    const auto debut = texte.find("\n" + nom + "=") + 1;
    const auto fin = texte.find('\n', debut) + 1;
    return texte.replace(debut, fin - debut, valeur ? nom + "=" + valeur + "\n" : "");
}

TEST(Sauvegarde, WhatTheGameWritesReadsBackFieldByField) {
    for (const bool combat : {false, true}) {
        const EtatCampagne e = CampagneExemple(combat);
        const std::string texte = EncodeCampagne(e);
        SCOPED_TRACE(texte);
        EXPECT_EQ(DecodeCampagne(texte), e);
    }
    // The opponent's level is optional: a file without it keeps the level the player has.
    const auto sansNiveau = DecodeCampagne(Change(EncodeCampagne(CampagneExemple()), "niveau", nullptr));
    ASSERT_TRUE(sansNiveau);
    EXPECT_FALSE(sansNiveau->niveau);
}

TEST(Sauvegarde, TruncatedGarbledNewerOrInconsistentFilesAreRefused) {
    const std::string bon = EncodeCampagne(CampagneExemple());
    ASSERT_TRUE(DecodeCampagne(bon));
    const struct {
        const char* nom;
        std::string texte;
    } mauvais[] = {
        {"vide", ""},
        {"coupé avant la fin de la dernière ligne", bon.substr(0, bon.size() - 1)},
        {"coupé au milieu", bon.substr(0, bon.size() / 2)},
        {"coupé après une ligne entière", bon.substr(0, bon.find("tir="))},
        {"binaire", std::string("\0\x01\x02\n", 4) + bon},
        {"octets brouillés dans la carte", Change(bon, "carte", "111111111/1111x1111/...")},
        {"séparateur de rangées brouillé", Change(bon, "carte",
                                                  "000000000x000000000/000055000/211111444/131111484/"
                                                  "000000000/000000000/000000000/000000000")},
        {"format plus récent", Change(bon, "version", "2")},
        {"sans version", Change(bon, "version", nullptr)},
        {"champ inconnu", bon + "boussole=nord\n"},
        {"champ donné deux fois", bon + "tir=3\n"},
        {"champ manquant", Change(bon, "intacts", nullptr)},
        {"flotte sur une zone interdite", Change(bon, "flotte", "4,5")},
        {"flotte sur une escadre sans combat", Change(bon, "flotte", "6,4")},
        {"flotte hors de la carte", Change(bon, "flotte", "9,4")},
        // Past the last row, where the next column's open sea would lie.
        {"flotte sous la carte", Change(Change(bon, "carte",
                                               "010000000/000000000/000055000/211111444/131111484/"
                                               "000000000/000000000/000000000/000000000"),
                                        "flotte", "0,9")},
        {"combat ailleurs que sous la flotte", Change(Change(bon, "flotte", "1,4"), "combat", "0,3")},
        {"combat à côté de la flotte", Change(EncodeCampagne(CampagneExemple(true)), "combat", "4,4")},
        {"combat sur la mer libre", Change(bon, "combat", "4,3")},
        {"combat sur un port", Change(Change(bon, "flotte", "4,2"), "combat", "4,2")},
        {"numéro de carte 0", Change(bon, "numero_carte", "0")},
        {"numéro de carte 6", Change(bon, "numero_carte", "6")},
        {"code de case inconnu", Change(bon, "carte",
                                        "000000000/000000000/000055000/711111411/111111181/"
                                        "000000000/000000000/000000000/000000000")},
        {"plus de cases intactes que le navire", Change(bon, "intacts", "5,5,0,2,2")},
        {"patrouilleur de trois cases", Change(bon, "intacts", "5,4,0,3,2")},
        {"navire à flot sans case intacte", Change(bon, "intacts", "5,0,0,2,2")},
        {"navire hors de combat avec des cases", Change(bon, "intacts", "5,4,3,2,2")},
        {"flotte entièrement perdue", Change(Change(bon, "a_flot", "0,0,0,0,0"), "intacts", "0,0,0,0,0")},
        {"cinq navires attendus", Change(bon, "a_flot", "1,1,0,1")},
        {"compteur de tirs nul", Change(bon, "tir", "0")},
        {"compteur de tirs trop grand", Change(bon, "tir", "1000000")},
        {"escadres hors bornes", Change(bon, "escadres", "82")},
        {"nombre négatif", Change(bon, "escadres", "-1")},
        {"arme en stock sans sa marque", Change(bon, "marques", "2,0,0")},
        {"niveau inconnu", Change(bon, "niveau", "expert")},
        {"ligne d'état inconnue", Change(bon, "ligne", "VICTOIRE")},
        {"case quittée qui n'est pas la mer", Change(bon, "quittees",
                                                     "000010000/000000000/000000000/000000000/"
                                                     "000000000/000000000/000000000/000000000/"
                                                     "000000000")},
        {"sans escadre amirale", Change(bon, "carte",
                                        "000000000/000000000/000055000/111111411/111111141/"
                                        "000000000/000000000/000000000/000000000")},
    };
    for (const auto& c : mauvais) {
        SCOPED_TRACE(c.nom);
        EXPECT_FALSE(DecodeCampagne(c.texte));
    }
}

TEST(Sauvegarde, ADamagedFileIsSetAsideWithOneLineAndAnUnreadableOneIsLeftAlone) {
    const auto dossier = DossiersTemporaires();
    const auto fichier = *FichierCampagne();
    EXPECT_EQ(fichier, dossier / "donnees" / "quelvorn" / "campagne");
    EXPECT_EQ(LitCampagne().etat, CampagneLue::Etat::aucune);

    ASSERT_TRUE(EcritCampagne(CampagneExemple()));
    const CampagneLue lue = LitCampagne();
    EXPECT_EQ(lue.etat, CampagneLue::Etat::prete);
    EXPECT_EQ(lue.campagne, CampagneExemple());

    const std::string bon = Contenu(fichier);
    const struct {
        const char* nom;
        std::string texte;  // empty: a folder in the file's place
    } abimes[] = {
        {"coupé", bon.substr(0, bon.size() - 7)},
        {"format plus récent", Change(bon, "version", "7")},
        {"incohérent", Change(bon, "numero_carte", "9")},
        {"trop grand", std::string(20000, '#') + "\n"},
        {"un dossier", ""},
    };
    for (const auto& c : abimes) {
        SCOPED_TRACE(c.nom);
        std::filesystem::remove_all(fichier.string() + ".corrompu");
        if (c.texte.empty())
            std::filesystem::create_directories(fichier);
        else
            Ecrit(fichier, c.texte);
        testing::internal::CaptureStderr();
        const CampagneLue l = LitCampagne();
        const std::string erreurs = testing::internal::GetCapturedStderr();
        EXPECT_EQ(l.etat, CampagneLue::Etat::aucune);
        EXPECT_FALSE(std::filesystem::exists(fichier));
        EXPECT_TRUE(std::filesystem::exists(fichier.string() + ".corrompu"));
        if (!c.texte.empty()) {
            EXPECT_EQ(Contenu(fichier.string() + ".corrompu"), c.texte);
        }
        EXPECT_EQ(std::count(erreurs.begin(), erreurs.end(), '\n'), 1) << erreurs;
        EXPECT_NE(erreurs.find("campagne.corrompu"), std::string::npos) << erreurs;
    }

    // A file that cannot be opened (its folder is a plain file here) is left alone and never replaced.
    const auto autre = dossier / "ailleurs";
    Ecrit(autre / "quelvorn", "pas un dossier");
    setenv("XDG_DATA_HOME", autre.c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LitCampagne().etat, CampagneLue::Etat::intouchable);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("illisible"), std::string::npos);

    // The end of a campaign takes its file away; a second removal is harmless.
    setenv("XDG_DATA_HOME", (dossier / "donnees").c_str(), 1);
    ASSERT_TRUE(EcritCampagne(CampagneExemple()));
    EffaceCampagne();
    EffaceCampagne();
    EXPECT_FALSE(std::filesystem::exists(fichier));
    std::filesystem::remove_all(dossier);
}

// The campaign as set up: the fleet on its start (2, 3), nothing done yet.
EtatCampagne Depart() {
    EtatCampagne e = CampagneExemple();
    e.carte[3][4] = 3;
    e.carte[4][4] = 2;
    e.quittees = {};
    e.flotteX = 2;
    e.navireAFlot = {0, -1, -1, -1, -1, -1};
    e.navireIntacts = {0, 5, 4, 3, 2, 2};
    e.armesDispo = {0, 0, 0};
    e.marquesArmes = {0, 0, 0};
    e.portOuvert = -1;
    e.numeroTir = 1;
    e.escadresBattues = 0;
    e.ligne = "DEPLACEZ VOTRE FLOTTE";
    return e;
}

// One step on to (3, 3), then a port call for the Satellite.
EtatCampagne PremiereEscale() {
    EtatCampagne e = Depart();
    e.quittees[2][3] = 1;
    e.flotteX = 3;
    e.armesDispo = {0, -1, 0};
    e.marquesArmes = {0, 1, 0};
    e.portOuvert = 0;
    e.ligne = "ARRIVEE AU PORT";
    return e;
}

// Every file in tests/campagnes was written by the game before its reader knew the game's rules, in the
// seeded games of the soak (QUELVORN_SOAK_CAMPAGNES), picked so that between them they hold every kind of
// line, port, weapon marks, fleet, level, count of squadrons up to eleven and battles begun. They resume as
// they were written: read back, they write the same bytes.
TEST(Sauvegarde, CampaignsTheGameWroteInSeededGamesReadBackByteForByte) {
    const std::filesystem::path dossier = std::filesystem::path(VORN_SOURCE_DIR) / "tests" / "campagnes";
    int lus = 0;
    for (const auto& f : std::filesystem::directory_iterator(dossier)) {
        SCOPED_TRACE(f.path().filename().string());
        const std::string texte = Contenu(f.path());
        const auto e = DecodeCampagne(texte);
        ASSERT_TRUE(e);
        EXPECT_EQ(EncodeCampagne(*e), texte);
        ++lus;
    }
    EXPECT_GE(lus, 20);
    for (const auto& e : {CampagneExemple(false), CampagneExemple(true), Depart(), PremiereEscale()})
        EXPECT_EQ(DecodeCampagne(EncodeCampagne(e)), e) << EncodeCampagne(e);
}

// Each state below breaks one rule of the game, the others kept: a file holding it was not written by the
// game, and played on it would go wrong (a hit "sinking" a ship with cells left, a count going negative, a
// squadron count the map cannot hold).
TEST(Sauvegarde, StatesTheGamesRulesCannotReachAreRefused) {
    const auto carte = [](EtatCampagne& e, std::initializer_list<std::tuple<int, int, int>> cases) {
        for (const auto& [x, y, code] : cases) e.carte[x][y] = code;
    };
    const struct {
        const char* nom;
        EtatCampagne (*base)(bool);
        std::function<void(EtatCampagne&)> change;
    } cas[] = {
        {"navire à flot endommagé", CampagneExemple, [](EtatCampagne& e) { e.navireIntacts[2] = 3; }},
        {"porte-avions endommagé", CampagneExemple, [](EtatCampagne& e) { e.navireIntacts[1] = 4; }},
        {"porte-avions hors de combat", CampagneExemple,
         [](EtatCampagne& e) {
             e.navireAFlot[1] = 0;
             e.navireIntacts[1] = 0;
         }},
        {"navire perdu avant tout combat gagné", [](bool) { return PremiereEscale(); },
         [](EtatCampagne& e) {
             e.navireAFlot[3] = 0;
             e.navireIntacts[3] = 0;
         }},
        {"plus d'escadres battues que de cases quittées", CampagneExemple,
         [&](EtatCampagne& e) {
             carte(e, {{0, 3, 1}, {1, 4, 1}});
             e.escadresBattues = 4;
         }},
        {"escadre du combat commencé comptée battue", [](bool) { return CampagneExemple(true); },
         [&](EtatCampagne& e) {
             // Five squares on the way, the start and the one fought now aside: three squadrons at most.
             carte(e, {{0, 3, 1}});
             e.escadresBattues = 4;
         }},
        {"plus d'escadres que la carte n'en cache", CampagneExemple,
         [&](EtatCampagne& e) {
             carte(e, {{1, 3, 2}, {0, 4, 3}});
         }},
        {"escorte loin de l'amiral", CampagneExemple,
         [&](EtatCampagne& e) {
             carte(e, {{0, 3, 4}});
         }},
        {"groupe de 2 contre l'amiral", CampagneExemple,
         [&](EtatCampagne& e) {
             carte(e, {{6, 3, 2}});
         }},
        {"mer libre contre l'amiral où la flotte n'est pas allée", CampagneExemple,
         [&](EtatCampagne& e) {
             carte(e, {{6, 3, 1}});
         }},
        {"deux escadres amirales", CampagneExemple,
         [&](EtatCampagne& e) {
             carte(e, {{0, 4, 8}});
         }},
        {"amiral au-dessus de la dernière rangée de mer", CampagneExemple,
         [&](EtatCampagne& e) {
             carte(e, {{7, 4, 4}, {7, 3, 8}});
         }},
        {"moins de huit cases de mer", [](bool) { return Depart(); },
         [&](EtatCampagne& e) {
             carte(e, {{0, 3, 0},
                       {1, 3, 0},
                       {3, 3, 0},
                       {4, 3, 0},
                       {5, 3, 0},
                       {0, 4, 0},
                       {1, 4, 0},
                       {2, 4, 0},
                       {3, 4, 0},
                       {4, 4, 0},
                       {5, 4, 0}});
         }},
        {"départ hors de la rangée du haut", CampagneExemple,
         [](EtatCampagne& e) {
             e.quittees = {};
             e.quittees[2][4] = e.quittees[3][4] = 1;
             e.flotteX = 4;
             e.flotteY = 4;
             e.ligne.clear();
         }},
        {"chemin de la flotte en deux morceaux", CampagneExemple,
         [](EtatCampagne& e) { e.quittees[0][4] = 1; }},
        {"plus d'armes reçues que d'escales", CampagneExemple,
         [](EtatCampagne& e) {
             e.armesDispo[2] = -1;
             e.marquesArmes[2] = 1;
             e.portOuvert = -1;
         }},
        {"port fermé sans rien reçu au premier tronçon", [](bool) { return PremiereEscale(); },
         [](EtatCampagne& e) {
             e.armesDispo = {0, 0, 0};
             e.marquesArmes = {0, 0, 0};
         }},
        {"port fermé sur une carte sans port", CampagneExemple,
         [&](EtatCampagne& e) {
             carte(e, {{4, 2, 0}, {5, 2, 0}});
             e.ligne.clear();
         }},
        {"compteur pair", CampagneExemple, [](EtatCampagne& e) { e.numeroTir = 36; }},
        {"compteur trop court pour deux combats gagnés", CampagneExemple,
         [](EtatCampagne& e) { e.numeroTir = 3; }},
        {"compteur trop long pour deux combats gagnés", CampagneExemple,
         [](EtatCampagne& e) { e.numeroTir = 1 + 2 * 2 * 81 + 2; }},
        {"compteur avancé sans combat gagné", [](bool) { return PremiereEscale(); },
         [](EtatCampagne& e) { e.numeroTir = 3; }},
        {"ligne d'état pendant un combat commencé", CampagneExemple,
         [&](EtatCampagne& e) {
             // The squadron met at (5, 3), beside the ports.
             carte(e, {{5, 3, 2}});
             e.quittees[4][3] = 1;
             e.flotteX = 5;
             e.combat = true;
         }},
        {"DEPLACEZ VOTRE FLOTTE au port fermé", CampagneExemple,
         [](EtatCampagne& e) { e.ligne = "DEPLACEZ VOTRE FLOTTE"; }},
        {"DEPLACEZ VOTRE FLOTTE après un pas du premier tronçon", [](bool) { return Depart(); },
         [](EtatCampagne& e) {
             e.quittees[2][3] = 1;
             e.flotteX = 3;
         }},
        {"ARRIVEE AU PORT sans port voisin", CampagneExemple,
         [&](EtatCampagne& e) {
             carte(e, {{4, 2, 0}, {5, 2, 0}, {1, 2, 5}, {2, 2, 5}});
         }},
        {"ligne effacée sans un pas", [](bool) { return Depart(); },
         [](EtatCampagne& e) { e.ligne.clear(); }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EtatCampagne e = c.base(false);
        ASSERT_TRUE(Atteignable(e));
        c.change(e);
        EXPECT_FALSE(Atteignable(e));
        EXPECT_FALSE(DecodeCampagne(EncodeCampagne(e)));
    }
}

// The writer never writes what its reader would refuse: the step written before stays.
TEST(Sauvegarde, AStateTheReaderWouldRefuseIsNotWritten) {
    const auto dossier = DossiersTemporaires();
    ASSERT_TRUE(EcritCampagne(CampagneExemple()));
    EtatCampagne abimee = CampagneExemple();
    abimee.navireIntacts[2] = 1;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(EcritCampagne(abimee));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("non enregistrée"), std::string::npos);
    EXPECT_EQ(LitCampagne().campagne, CampagneExemple());
    std::filesystem::remove_all(dossier);
}

// A hundred damaged saves already set aside never stop the game from keeping the campaign: the one set aside
// longest ago gives its place, said in one line, and the campaign is kept again.
TEST(Sauvegarde, AHundredSavesSetAsideNeverStopTheCampaignFromBeingKept) {
    const auto dossier = DossiersTemporaires();
    const auto fichier = *FichierCampagne();
    const auto cote = [&](int n) {
        return fichier.string() + (n == 0 ? ".corrompu" : ".corrompu-" + std::to_string(n));
    };
    for (int n = 0; n < 100; ++n) Ecrit(cote(n), "vieux " + std::to_string(n) + "\n");
    // Set aside longest ago: the one whose status did not change since.
    for (int n = 0; n < 100; ++n)
        if (n != 37) std::filesystem::permissions(cote(n), std::filesystem::perms::owner_read);
    Ecrit(fichier, "version=1\nabîmé\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(LitCampagne().etat, CampagneLue::Etat::aucune);
    const std::string erreurs = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(erreurs.begin(), erreurs.end(), '\n'), 1) << erreurs;
    EXPECT_NE(erreurs.find("campagne.corrompu-37, à la place du plus ancien"), std::string::npos) << erreurs;
    EXPECT_EQ(Contenu(cote(37)), "version=1\nabîmé\n");
    EXPECT_EQ(Contenu(cote(36)), "vieux 36\n");
    ASSERT_TRUE(EcritCampagne(CampagneExemple()));
    testing::internal::CaptureStderr();
    EXPECT_EQ(LitCampagne().etat, CampagneLue::Etat::prete);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::filesystem::remove_all(dossier);
}

}  // namespace
}  // namespace vorn::test
