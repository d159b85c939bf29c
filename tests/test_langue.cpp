// The player's language: its choice from the environment, the catalogue behind the texts, the keys that follow
// the labels, the room every text has in every language (the pseudo-language's 40 % longer texts included), and
// the game played in English.
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "campaign/sauvegarde.h"
#include "platform/clavier.h"
#include "platform/image.h"
#include "platform/langue.h"
#include "shell/panneauPalmares.h"
#include "tests/harnais.h"

namespace vorn::test {
namespace {

using plat::Lettre;
using plat::Touche;

const std::string dossierCatalogues = std::string(VORN_BUILD_DIR) + "/locale";
// The languages every check runs in: the game's own, the one shipped, the pseudo-language of the tests.
const char* const kLangues[] = {"fr", "en", "qps"};

// Puts the language back to French when a test ends, whatever it set.
struct EnLangue {
    explicit EnLangue(const std::string& l) { plat::FixeLangue(l, dossierCatalogues); }
    ~EnLangue() { plat::FixeLangue(plat::kLangueSource, {}); }
};

TEST(Langue, ChosenFromTheEnvironmentInGettextsOrderFrenchForCAndForLanguagesWithoutACatalogue) {
    struct Cas {
        std::map<std::string, std::string> env;
        const char* attendue;
    };
    const Cas cas[] = {
        {{}, "fr"},
        {{{"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANG", "en_GB"}}, "en"},
        {{{"LANG", "fr_FR.UTF-8"}}, "fr"},
        {{{"LANG", "de_DE.UTF-8"}}, "fr"},
        {{{"LANG", "C"}}, "fr"},
        {{{"LANG", "C.UTF-8"}}, "fr"},
        {{{"LANG", "POSIX"}}, "fr"},
        // LANGUAGE works under a C locale too, unlike glibc's own reading: the machine may have no other.
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}}, "en"},
        {{{"LANGUAGE", "en"}}, "en"},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr"}}, "fr"},
        {{{"LANGUAGE", "de:en_CA:fr"}}, "en_CA"},
        {{{"LANGUAGE", "de:en_GB:fr"}}, "en"},
        {{{"LANGUAGE", "de:fr:en"}}, "fr"},
        // Only LANGUAGE's list counts once it is set.
        {{{"LANGUAGE", "de"}, {"LANG", "en_US.UTF-8"}}, "fr"},
        {{{"LC_ALL", "fr_FR.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "fr"},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "fr_FR.UTF-8"}}, "en"},
        {{{"LC_ALL", ""}, {"LANG", "en_IE.UTF-8@euro"}}, "en"},
        // A name is never a path.
        {{{"LANGUAGE", "../en"}}, "fr"},
    };
    for (const Cas& c : cas) {
        std::string trace;
        for (const auto& [n, v] : c.env) trace += n + "=" + v + " ";
        SCOPED_TRACE(trace);
        const auto variable = [&c](const char* nom) -> const char* {
            const auto it = c.env.find(nom);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        const auto existe = [](const std::string& l) { return l == "en" || l == "en_CA"; };
        EXPECT_EQ(plat::LangueDemandee(variable, existe), c.attendue);
    }
    // The real catalogue is where the build puts it.
    EXPECT_EQ(plat::LangueDemandee([](const char* n) { return std::string(n) == "LANGUAGE" ? "en" : nullptr; },
                                   [](const std::string& l) {
                                       std::ifstream f(plat::FichierCatalogue(dossierCatalogues, l));
                                       return static_cast<bool>(f);
                                   }),
              "en");
}

TEST(Langue, FrenchIsTheCodesOwnTextAndTheCatalogueTranslatesTheRestWithItsPlurals) {
    const char* texte = "DEPLACEZ VOTRE FLOTTE";
    {
        const EnLangue fr("fr");
        EXPECT_EQ(plat::Tr(texte), texte);
        EXPECT_STREQ(plat::TrN("%u escadre", "%u escadres", 0), "%u escadre");
        EXPECT_STREQ(plat::TrN("%u escadre", "%u escadres", 1), "%u escadre");
        EXPECT_STREQ(plat::TrN("%u escadre", "%u escadres", 2), "%u escadres");
        EXPECT_EQ(plat::TrLignes("Oui\nNon"), "Oui\r\nNon");
    }
    const EnLangue en("en");
    EXPECT_EQ(plat::Langue(), "en");
    EXPECT_STREQ(plat::Tr(texte), "MOVE YOUR FLEET      ");
    EXPECT_STREQ(plat::Tr(""), "") << "the catalogue's header is no text";
    EXPECT_STREQ(plat::Tr("un texte absent du catalogue"), "un texte absent du catalogue");
    EXPECT_STREQ(plat::TrC("image", "COMBAT"), "BATTLE");
    EXPECT_STREQ(plat::TrC("touche : ALERTE", "A"), "A");
    EXPECT_STREQ(plat::TrC("contexte inconnu", "A"), "A");
    const char* un = "en cours : carte %d, %u escadre battue";
    const char* plusieurs = "en cours : carte %d, %u escadres battues";
    EXPECT_STREQ(plat::TrN(un, plusieurs, 0), "in progress: map %d, %u squadrons beaten");
    EXPECT_STREQ(plat::TrN(un, plusieurs, 1), "in progress: map %d, %u squadron beaten");
    EXPECT_EQ(plat::TrLignes("Reprendre la campagne\nen cours ?"), "Resume the campaign\r\nin progress?");
}

// The campaign file keeps the French line whatever language showed it, so a campaign resumes in any.
TEST(Langue, TheCampaignKeepsTheGamesOwnStatusLineWhateverTheLanguageShowing) {
    for (const char* l : kLangues) {
        SCOPED_TRACE(l);
        const EnLangue langue(l);
        EXPECT_EQ(LigneSource(plat::TrStatut("DEPLACEZ VOTRE FLOTTE")), "DEPLACEZ VOTRE FLOTTE");
        EXPECT_EQ(LigneSource(plat::TrStatut("ARRIVEE AU PORT")), "ARRIVEE AU PORT");
        EXPECT_EQ(LigneSource(plat::TrStatut("ZONE INTERDITE")), "");
        EXPECT_EQ(LigneSource(""), "");
    }
}

// The keys of a screen follow the letters printed on its labels, one action a key.
TEST(Langue, KeysAreLettersOfTheirLabelsAndNoTwoActionsShareOneOnAScreen) {
    struct Action {
        ActionClavier action;
        const char* bulle;     // its tooltip, which names the key in brackets
        const char* etiquette; // the label printed on its button, if any
    };
    const Action actions[] = {
        {ActionClavier::superTir, "Super tir (T)", "S.TIR"},
        {ActionClavier::satellite, "Satellite espion (S)", "SAT."},
        {ActionClavier::chercheur, "Chercheur (C)", "CHER."},
        {ActionClavier::premierPlan, "Premier plan (P)", nullptr},
        {ActionClavier::effetsSonores, "Effets sonores (E)", nullptr},
        {ActionClavier::bulles, "Afficher l'aide liée aux boutons (B)", nullptr},
        {ActionClavier::niveau, "Niveau de l'adversaire : %s (N)", nullptr},
        {ActionClavier::hasard, "Disposition au hasard (H)", nullptr},
        {ActionClavier::alerte, "ALERTE (A)", "ALERTE"},
        {ActionClavier::tourne, nullptr, nullptr},
    };
    const char* menu[5] = {"COMBAT", "MISSION", "AIDE", "INFORMATIONS", "QUITTER"};
    for (const char* l : {"fr", "en"}) {
        SCOPED_TRACE(l);
        const EnLangue langue(l);
        std::set<Touche> jeu;
        for (const Action& a : actions) {
            const Touche t = ToucheJeu(a.action);
            ASSERT_NE(t, Touche::Autre);
            const char lettre = static_cast<char>('A' + (int(t) - int(Touche::A)));
            EXPECT_TRUE(jeu.insert(t).second) << "the key " << lettre << " twice on the game window";
            if (a.bulle) {
                EXPECT_NE(std::string(plat::Tr(a.bulle)).find(std::string("(") + lettre + ")"), std::string::npos)
                    << plat::Tr(a.bulle);
            }
            if (a.etiquette) {
                EXPECT_NE(std::string(plat::TrC("image", a.etiquette)).find(lettre), std::string::npos)
                    << plat::TrC("image", a.etiquette);
            }
        }
        std::set<Touche> items;
        for (int k = 0; k < 5; ++k) {
            const Touche t = ToucheItemMenu(k);
            const char lettre = static_cast<char>('A' + (int(t) - int(Touche::A)));
            EXPECT_TRUE(items.insert(t).second) << "the key " << lettre << " twice on the menu";
            EXPECT_NE(std::string(plat::TrC("image", menu[k])).find(lettre), std::string::npos)
                << plat::TrC("image", menu[k]);
        }
        // The level's key works at the menu too, beside its items'.
        EXPECT_TRUE(items.insert(ToucheJeu(ActionClavier::niveau)).second) << "the level's key is an item's on the menu";
    }
}

// One entry of the template: its context, French text and the notes the extraction gave it.
struct Entree {
    std::string contexte, francais, pluriel, notes;
};

std::string Chaine(const std::string& ligne) {
    std::string r;
    const size_t a = ligne.find('"'), b = ligne.rfind('"');
    for (size_t i = a + 1; i < b; ++i) {
        if (ligne[i] == '\\' && i + 1 < b) {
            const char n = ligne[++i];
            r += n == 'n' ? '\n' : n;
        } else {
            r += ligne[i];
        }
    }
    return r;
}

std::vector<Entree> Modele() {
    std::ifstream f(std::string(VORN_SOURCE_DIR) + "/po/quelvorn.pot");
    std::vector<Entree> v;
    Entree e;
    std::string* cible = nullptr;
    std::string ligne;
    auto fin = [&] {
        if (!e.francais.empty()) v.push_back(e);
        e = Entree{};
        cible = nullptr;
    };
    while (std::getline(f, ligne)) {
        if (ligne.empty()) fin();
        else if (ligne.rfind("#.", 0) == 0) e.notes += ligne + "\n";
        else if (ligne.rfind("msgctxt", 0) == 0) e.contexte = Chaine(ligne), cible = &e.contexte;
        else if (ligne.rfind("msgid_plural", 0) == 0) e.pluriel = Chaine(ligne), cible = &e.pluriel;
        else if (ligne.rfind("msgid", 0) == 0) e.francais = Chaine(ligne), cible = &e.francais;
        else if (ligne.rfind("msgstr", 0) == 0) cible = nullptr;
        else if (ligne.rfind("\"", 0) == 0 && cible) *cible += Chaine(ligne);
    }
    fin();
    return v;
}

std::vector<std::string> Lignes(const std::string& s) {
    std::vector<std::string> v;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

// How much a text must be condensed into its room: French and English fit as they are, the pseudo-language's
// 40 % more may be condensed to two thirds of its width, no more.
void Tient(const std::string& langue, int largeur, int place, const std::string& texte) {
    const double limite = langue == "qps" ? 1.5 : 1.0;
    EXPECT_LE(largeur, place * limite) << "« " << texte << " » : " << largeur << " pixels pour " << place;
}

// Every text the code shows, in every language, in the room it is shown in: the status line's 45 glyphs of
// its strip, a tooltip within the window, a question's lines and buttons, the records panel's columns.
TEST(Langue, EveryTextOfTheCodeFitsItsPlaceInEveryLanguage) {
    InitialiseSansEcran();
    const std::vector<Entree> modele = Modele();
    ASSERT_GT(modele.size(), 150u);
    const std::string donnees = VORN_DATA_DIR;
    const plat::Police bulles(donnees + "/police", 12), gras975(donnees + "/policegras", 13),
        gras9(donnees + "/policegras", 12), normale(donnees + "/police", 13);
    constexpr int marge = 2;
    int statuts = 0, infobulles = 0, questions = 0;
    for (const char* l : kLangues) {
        SCOPED_TRACE(l);
        const EnLangue langue(l);
        for (const Entree& e : modele) {
            if (!e.contexte.empty()) continue;
            const std::string t = plat::Tr(e.francais.c_str());
            SCOPED_TRACE("« " + e.francais + " » : « " + t + " »");
            if (e.notes.find("the status line") != std::string::npos) {
                ++statuts;
                // From x = -1 by 13 pixels a glyph: the 46th would scroll the line.
                EXPECT_LE(t.size(), 45u);
                for (char c : t)
                    EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' || c == '_' ||
                                c == ' ')
                        << "no glyph for '" << c << "'";
            } else if (e.notes.find("a tooltip") != std::string::npos) {
                ++infobulles;
                std::string bulle = t;
                if (const size_t s = bulle.find("%s"); s != std::string::npos) bulle.replace(s, 2, plat::Tr("Difficile"));
                // The bubble's box is the text and 4 pixels each side, in the port's window, the smallest.
                Tient(l, bulles.largeurTexte(bulle), 640 - 2 - 8, bulle);
            } else if (e.notes.find("a button of a question") != std::string::npos) {
                ++questions;
                Tient(l, gras9.largeurTexte(t), 101 - 2 * marge, t);
            } else if (e.notes.find("a dialog's text") != std::string::npos) {
                ++questions;
                const auto lignes = Lignes(t);
                EXPECT_LE(lignes.size(), 4u);
                for (const std::string& ligne : lignes) Tient(l, gras975.largeurTexte(ligne), 246 - 2 * marge, ligne);
            }
        }
        // The records panel: the rows' names before the figures of the first column (right-aligned at 220,
        // from 28), the levels over their 56-pixel columns, the note and the campaign's line across the glass.
        // The friends' column, 40 pixels, stands at the right; the levels' columns 53 pixels apart before it.
        const int chiffres = gras975.largeurTexte("999") + 6;
        for (const char* rang : {"Combats gagnés", "Combats perdus", "Moins de tirs", "Campagnes gagnées",
                                 "Campagnes perdues", "Escadres battues"})
            Tient(l, normale.largeurTexte(plat::Tr(rang)), 184 - chiffres - 28, plat::Tr(rang));
        Tient(l, gras975.largeurTexte(plat::Tr("NIVEAU")), 184 - chiffres - 28, plat::Tr("NIVEAU"));
        for (const char* niveau : {"Facile", "Normal", "Difficile"})
            Tient(l, gras975.largeurTexte(plat::Tr(niveau)), 53 - 4, plat::Tr(niveau));
        Tient(l, gras975.largeurTexte(plat::Tr("Amis")), 40, plat::Tr("Amis"));
        // The window that finds a friend: its title and its rows across its 312 pixels.
        for (const char* t : {"Jouer contre un ami en réseau", "Attente de votre ami", "Rejoindre un ami",
                              "Connexion à votre ami"})
            Tient(l, gras975.largeurTexte(plat::Tr(t)), 312, plat::Tr(t));
        for (const char* t : {"Attendre un ami", "Rejoindre un ami", "Cette machine n'a pas d'adresse réseau.",
                              "Votre ami rejoint l'une de ces adresses :", "Parties annoncées sur ce réseau :",
                              "Adresse de votre ami (adresse:port) :", "Code de la partie : %s"})
            Tient(l, normale.largeurTexte(plat::Tr(t)), 312, plat::Tr(t));
        const char* note = plat::Tr("Moins de tirs : vos coups dans un combat simple gagné.");
        Tient(l, bulles.largeurTexte(note), 304, note);
        EtatCampagne c;
        c.escadresBattues = 12;
        Tient(l, bulles.largeurTexte(LigneCampagne(c)), 304, LigneCampagne(c));
    }
    EXPECT_GT(statuts, 3 * 30);
    EXPECT_GT(infobulles, 3 * 15);
    EXPECT_GT(questions, 3 * 4);
}

struct Etiquette {
    std::string image, texte;
    int x, y, w, h, hauteur, cx, cy, cw, ch, marge;
};

// The table art/ writes beside the pictures of a folder, with each label's region and margin.
std::vector<Etiquette> Table(const std::string& dossier) {
    std::vector<Etiquette> v;
    std::ifstream f(dossier + "/etiquettes");
    for (std::string ligne; std::getline(f, ligne);) {
        std::vector<std::string> champs;
        std::istringstream in(ligne);
        for (std::string c; std::getline(in, c, '\t');) champs.push_back(c);
        if (champs.size() != 13) {
            ADD_FAILURE() << dossier << " : " << ligne;
            continue;
        }
        const auto n = [&champs](int i) { return std::stoi(champs[static_cast<size_t>(i)]); };
        v.push_back({champs[0], champs[7], n(1), n(2), n(3), n(4), n(6), n(8), n(9), n(10), n(11), n(12)});
    }
    return v;
}

// Every label art/ draws, in every language and at both scales, lies within its region, clear of its edges by
// the region's margin: the pseudo-language's labels shrink to their room, the real languages' keep their size.
TEST(Langue, EveryLabelOfThePicturesFitsItsRegionWithAMarginInEveryLanguageAtBothScales) {
    for (const char* l : kLangues) {
        for (const char* echelle : {"", "/x2"}) {
            const std::string dossier =
                std::string(VORN_DATA_DIR) + (std::string(l) == "fr" ? "" : std::string("/") + l) + echelle;
            SCOPED_TRACE(dossier);
            const std::vector<Etiquette> table = Table(dossier);
            EXPECT_GT(table.size(), std::string(l) == "fr" ? 80u : 40u);
            int cadrees = 0;
            for (const Etiquette& e : table) {
                SCOPED_TRACE(e.image + " « " + e.texte + " »");
                cadrees += e.marge > 0;
                EXPECT_GE(e.x, e.cx + e.marge);
                EXPECT_GE(e.y, e.cy + e.marge);
                EXPECT_LE(e.x + e.w, e.cx + e.cw - e.marge);
                EXPECT_LE(e.y + e.h, e.cy + e.ch - e.marge);
            }
            EXPECT_GT(cadrees, 30);
        }
    }
}

// The game in English, played headless: the menu's English key, the English status texts, the random placement
// and ALERT by their English keys, the English question, the English pictures and help page.
class Anglais : public ScenarioTextes {
protected:
    void SetUp() override {
        ScenarioTextes::SetUp();
        setenv("LANGUAGE", "en", 1);
    }
    void TearDown() override {
        ScenarioTextes::TearDown();
        setenv("LANGUAGE", plat::kLangueSource, 1);
        plat::FixeLangue(plat::kLangueSource, {});
    }
};

TEST_F(Anglais, TheMenuTheBattleAndTheirKeysSpeakEnglish) {
    std::string menu, planche, question;
    Quand(MenuOuvert, [&] {
        menu = plat::CheminALEchelle(cheminDonnees + "menu");
        // H: HELP, which leaves the menu open.
        plat::PousseTouche(*frmMenu, Lettre('H'));
    });
    Quand([] { return MenuOuvert() && !plat::Ouvertures().empty(); },
          [] { plat::PousseTouche(*frmMenu, Lettre('B')); }, "B : BATTLE");
    Quand([] { return EtatEst(Etat::Placement); },
          [&] {
              planche = plat::CheminALEchelle(cheminDonnees + "data0200");
              EXPECT_EQ(frmBase->imgBTG[2].tooltip, "BATTLE (F2)");
              EXPECT_EQ(frmBase->imgHasard.tooltip, "Deploy at random (D)");
              plat::PousseTouche(*frmBase, Lettre('D'));
          },
          "D : deploy at random");
    Quand([] { return EtatEst(Etat::Placement) && frmBase->FlottePosee(); },
          [] { plat::PousseTouche(*frmBase, Lettre('A')); }, "A : ALERT");
    Quand([] { return EtatEst(Etat::TourJoueur); }, [] { plat::PousseTouche(*frmBase, Touche::Echap); });
    Quand(MessOuvert, [&] {
        question = frmMess->lbMess.caption();
        plat::PousseTouche(*frmMess, Touche::Entree);
    });
    PuisQuitte();
    EXPECT_EQ(Lance(), 0);
    EXPECT_EQ(plat::Langue(), "en");
    EXPECT_EQ(menu, cheminDonnees + "en/menu");
    EXPECT_EQ(planche, cheminDonnees + "en/data0200");
    // The pictures without text are the French ones, drawn once.
    EXPECT_EQ(plat::CheminALEchelle(cheminDonnees + "data0400"), cheminDonnees + "data0400");
    ASSERT_EQ(plat::Ouvertures().size(), 1u);
    EXPECT_EQ(plat::Ouvertures()[0].second, cheminAppli + "aidequelvorn/en/aide.htm");
    ASSERT_GE(textes.size(), 4u);
    EXPECT_EQ(textes[0], "DEPLOY YOUR SHIPS   ");
    EXPECT_EQ(textes[1], "PRESS ALERT TO START THE BATTLE            ");
    EXPECT_NE(std::find(textes.begin(), textes.end(), "ENEMY FIRE "), textes.end());
    EXPECT_NE(std::find(textes.begin(), textes.end(), "YOUR TURN"), textes.end());
    EXPECT_EQ(question, "Do you really want\r\nto quit the game?");
}

// The English keys hurry a text as the French ones do, and the level's key works at the menu: L there, then L
// twice (the friend, then Easy), D and A pressed together as "DEPLOY YOUR SHIPS" types; all act, in their
// order, and the battle starts at the level chosen last.
TEST_F(Anglais, EnglishKeysDuringATextAndTheLevelAtTheMenu) {
    Quand(MenuOuvert, [] {
        plat::PousseTouche(*frmMenu, Lettre('L'));
        plat::PousseTouche(*frmMenu, Lettre('B'));
    });
    double t0 = 0, attente = 0;
    Quand([] { return EtatEst(Etat::Occupe) && frmBase->texteAffiche == "DEPLOY YOUR SHIPS   "; },
          [&] {
              EXPECT_EQ(frmBase->niveauCombat, Niveau::difficile) << "L at the menu, for the first battle";
              t0 = plat::Timer();
              for (char c : {'L', 'L', 'D', 'A'}) plat::PousseTouche(*frmBase, Lettre(c));
          });
    Quand([] { return EtatEst(Etat::Occupe) && frmBase->texteAffiche == "ENEMY FIRE "; },
          [&] {
              attente = plat::Timer() - t0;
              EXPECT_EQ(frmBase->niveauCombat, Niveau::facile);
              plat::PousseTouche(*frmBase, Touche::Echap);
          });
    Quand(MessOuvert, [] { plat::PousseTouche(*frmMess, Touche::Entree); });
    PuisQuitte();
    EXPECT_EQ(Lance(), 0);
    const std::vector<std::string> attendus = {"DEPLOY YOUR SHIPS   ", "A FRIEND ON THE NETWORK FROM THE NEXT BATTLE",
                                               "EASY LEVEL FOR THIS BATTLE  ",
                                               "PRESS ALERT TO START THE BATTLE            ", "", "ENEMY FIRE "};
    ASSERT_GE(textes.size(), attendus.size());
    EXPECT_EQ(std::vector<std::string>(textes.begin(), textes.begin() + attendus.size()), attendus);
    // Typed at their pace, the four texts before the salvo take 9.1 s.
    EXPECT_LT(attente, 2.3);
}

// A campaign played in English keeps the game's own French line in its file: it resumes in any language.
TEST_F(Anglais, TheCampaignFileKeepsTheFrenchLineOfTheMap) {
    std::string fichier;
    Quand(MenuOuvert, [] { plat::PousseTouche(*frmMenu, Lettre('M')); }, "M : MISSION");
    Quand([] { return EtatEst(Etat::Carte); },
          [&] {
              EXPECT_EQ(frmBase->texteAffiche, "MOVE YOUR FLEET      ");
              fichier = Contenu(*FichierCampagne());
              plat::PousseTouche(*frmBase, Touche::Echap);
          });
    Quand(MessOuvert, [] { plat::PousseTouche(*frmMess, Touche::Entree); });
    PuisQuitte();
    EXPECT_EQ(Lance(), 0);
    EXPECT_NE(fichier.find("\nligne=DEPLACEZ VOTRE FLOTTE\n"), std::string::npos) << fichier;
}

}  // namespace
}  // namespace vorn::test
