// The kept campaign's file: what the game writes reads back whole; anything else is set aside, never
// half-read.
#include <algorithm>
#include <filesystem>

#include "campaign/sauvegarde.h"
#include "tests/harnais.h"

namespace vorn::test {
namespace {

// A campaign two battles in: the fleet on open sea at (4, 4), the flagship at (7, 4), a port at (4, 2).
EtatCampagne Exemple() {
    EtatCampagne e;
    e.numeroCarte = 3;
    for (int x = 0; x <= 8; ++x)
        for (int y = 3; y <= 4; ++y) e.carte[x][y] = 1;
    e.carte[4][2] = e.carte[5][2] = 5;
    e.carte[7][4] = 8;
    e.carte[6][3] = e.carte[6][4] = e.carte[8][3] = e.carte[8][4] = e.carte[7][3] = 4;
    e.carte[0][3] = 2;
    e.carte[1][4] = 3;
    e.quittees[4][3] = e.quittees[5][4] = 1;
    e.flotteX = 4;
    e.flotteY = 4;
    e.navireAFlot = {0, -1, -1, 0, -1, -1};
    e.navireIntacts = {0, 5, 4, 0, 2, 2};
    e.armesDispo = {0, -1, 0};
    e.marquesArmes = {2, 1, 0};
    e.portOuvert = 0;
    e.numeroTir = 37;
    e.escadres = 2;
    e.niveau = Niveau::difficile;
    e.ligne = "ARRIVEE AU PORT";
    return e;
}

// The text with the value of one field replaced (or the line dropped when valeur is null).
std::string Change(std::string texte, const std::string& nom, const char* valeur) {
    const auto debut = texte.find("\n" + nom + "=") + 1;
    const auto fin = texte.find('\n', debut) + 1;
    return texte.replace(debut, fin - debut, valeur ? nom + "=" + valeur + "\n" : "");
}

TEST(Sauvegarde, WhatTheGameWritesReadsBackFieldByField) {
    for (const bool combat : {false, true}) {
        EtatCampagne e = Exemple();
        if (combat) {
            // A battle begun against the group at (1, 4): the fleet stands on its square.
            e.flotteX = 1;
            e.combat = true;
            e.ligne.clear();
        }
        const std::string texte = EncodeCampagne(e);
        SCOPED_TRACE(texte);
        EXPECT_EQ(DecodeCampagne(texte), e);
    }
    // The opponent's level is optional: a file without it keeps the level the player has.
    const auto sansNiveau = DecodeCampagne(Change(EncodeCampagne(Exemple()), "niveau", nullptr));
    ASSERT_TRUE(sansNiveau);
    EXPECT_FALSE(sansNiveau->niveau);
}

TEST(Sauvegarde, TruncatedGarbledNewerOrInconsistentFilesAreRefused) {
    const std::string bon = EncodeCampagne(Exemple());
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
        {"combat sur la mer libre", Change(bon, "combat", "4,4")},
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

    ASSERT_TRUE(EcritCampagne(Exemple()));
    const CampagneLue lue = LitCampagne();
    EXPECT_EQ(lue.etat, CampagneLue::Etat::prete);
    EXPECT_EQ(lue.campagne, Exemple());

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
    ASSERT_TRUE(EcritCampagne(Exemple()));
    EffaceCampagne();
    EffaceCampagne();
    EXPECT_FALSE(std::filesystem::exists(fichier));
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
    ASSERT_TRUE(EcritCampagne(Exemple()));
    testing::internal::CaptureStderr();
    EXPECT_EQ(LitCampagne().etat, CampagneLue::Etat::prete);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::filesystem::remove_all(dossier);
}

}  // namespace
}  // namespace vorn::test
