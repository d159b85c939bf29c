// The built game in a real X server, played with real input and checked on screenshots: a combat from the
// menu to the quit question, a campaign walk from the menu to the first squadron met, and under a window
// manager the keys alone: the menu, the fleet laid, the alert, a shot, and the quit question; and a campaign
// killed on the map (SIGKILL, SIGTERM, SIGHUP), started again and resumed each time; and the game in English,
// its pictures, keys, status texts and help page.
// Usage: quelvorn-x11 <build folder> combat|mission|clavier|reprise|focus|anglais
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/x11/partie.h"

namespace vorn::pilote {
namespace {

// Seeds whose runs cover the cases: the first two enemy salvoes hit, the walk goes straight and diagonally.
constexpr unsigned long long graineCombat = 12;
constexpr unsigned long long graineMission = 2;

// The enemy's marker on the player's grid: the miss marker on water, the flame masked over the ship.
plat::Image MarqueEnnemie(const plat::Image& planche, const Grille& posee, Cellule c) {
    plat::Image m(32, 32);
    const int32_t s = posee[c.x][c.y];
    if (s == 0) {
        plat::Blt(planche, 416, 54, 32, 32, m, 0, 0);
        return m;
    }
    for (const Pose& p : flotte) {
        if (p.navire != s) continue;
        const Point sp = SpriteNavire(s, p.sens, p.sens ? c.x - p.x : c.y - p.y);
        plat::Blt(planche, sp.x, sp.y, 32, 32, m, 0, 0);
    }
    plat::Blt(planche, 588, 32, 32, 32, m, 0, 0, plat::Rop::Et);
    plat::Blt(planche, 588, 0, 32, 32, m, 0, 0, plat::Rop::Ou);
    return m;
}

// The enemy fleet of seed 12's combat, worked out by hand from the draws (the first is the settings file's
// digit): search colour Int(2 x 0.446) = 0; carrier at (6, 7) along x, start lowered to 3; cruiser at (0, 4)
// along y; escort at (0, 3) along y meets the cruiser, then at (0, 8) along x; patrol boats at (0, 0) along y
// and (6, 1) along x.
constexpr std::string_view flotteEnnemieGraine12 =
    "4........"
    "4.....55."
    "........."
    "........."
    "2........"
    "2........"
    "2........"
    "2..11111."
    "333......";

Grille GrilleDe(std::string_view lignes) {
    Grille g{};
    for (int32_t y = 0; y <= 8; ++y)
        for (int32_t x = 0; x <= 8; ++x)
            if (const char c = lignes[size_t(9 * y + x)]; c != '.') g[x][y] = c - '0';
    return g;
}

constexpr const char* texteTouche[6] = {"", "PORTE AVIONS", "CROISEUR", "ESCORTEUR", "VEDETTE", "VEDETTE"};

// The enemy's salvo n, from the player's shot (or the alert) to "A VOUS": waited for on what stays on the screen
// once it is over (its marker on the cell the replay says, the shot counter, "A VOUS"); the texts on the way
// ("TIR ADVERSE", the ship hit) pass too quickly to be sure of a screenshot under load, and are read from the
// game's own trace.
void SalveEnnemie(Jeu& jeu, Compte& compte, CombatRejoue& rejeu, Grille& joueur, const Grille& posee, int n) {
    const plat::Image& planche = jeu.Planche();
    const auto tir = rejeu.TirEnnemi(joueur);
    const plat::Image marque = MarqueEnnemie(planche, posee, tir.c);
    const std::string nom = "salve ennemie " + std::to_string(n) + " (" + std::to_string(tir.c.x) + ", " +
                            std::to_string(tir.c.y) + (tir.navire ? ", touché)" : ", à l'eau)");
    // At a fixed place on the screen: the window is back where it was after the shake.
    jeu.Attend(nom + " : sa marque, le compteur à " + std::to_string(2 * n - 1) + " et « A VOUS »", 20,
               [&](const plat::Image& e) {
                   return CaseMontre(e, ecranGauche, tir.c, marque, 0, 0) && CompteurMontre(e, planche, 2 * n - 1) &&
                          LigneMontre(e, planche, "A VOUS");
               });
    compte.Verifie(nom + " : marque sur la case visée de la grille du joueur, compteur à " +
                       std::to_string(2 * n - 1),
                   true);
    const std::vector<std::string> textes = jeu.Textes();
    std::vector<std::string> attendus = {"TIR ADVERSE"};
    if (tir.navire) attendus.push_back(texteTouche[tir.navire]);
    attendus.push_back("A VOUS");
    bool suite = textes.size() >= attendus.size() &&
                 std::count(textes.begin(), textes.end(), "TIR ADVERSE") == n;
    for (size_t i = 0; suite && i < attendus.size(); ++i)
        suite = textes[textes.size() - attendus.size() + i].starts_with(attendus[i]);
    std::string lus;
    for (size_t i = textes.size() > 4 ? textes.size() - 4 : 0; i < textes.size(); ++i) lus += " « " + textes[i] + " »";
    compte.Verifie(nom + " : la ligne d'état a montré « TIR ADVERSE », " +
                       (tir.navire ? std::string("« ") + texteTouche[tir.navire] + "... », " : "") +
                       "« A VOUS » (journal du jeu :" + lus + ")",
                   suite);
    LaisseFinirLeTexte();
}

// The player's shot: nothing on the cell before, the marker after; the enemy's turn follows (SalveEnnemie).
void TirJoueur(Jeu& jeu, Compte& compte, Cellule c, bool touche) {
    const plat::Image& planche = jeu.Planche();
    const int mx = touche ? 448 : 416;
    const std::string nom = std::string("tir ") + (touche ? "au but" : "à l'eau") + " en (" +
                            std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
    compte.Verifie(nom + " : la case est vierge avant",
                   !CaseMontre(jeu.Capture(), ecranDroit, c, planche, mx, 54));
    // A second click on a cell fired on costs nothing. The radar bar may pass over the cell: look again until
    // it has gone by.
    jeu.Obtient(
        nom + " : la marque", 7, [&] { jeu.Clic(Case(ecranDroit, c.x, c.y)); },
        [&](const plat::Image& e) { return CaseMontre(e, ecranDroit, c, planche, mx, 54); });
    compte.Verifie(nom + " : la marque " + (touche ? "touché" : "à l'eau") + " est sur la case cliquée",
                   true);
}

// Where the right screen differs from the bare screen: the columns, and whether above or below the grid area.
struct Ecarts {
    std::vector<int> colonnes;
    bool horsGrille = false;
};
Ecarts EcartsAuNu(const plat::Image& e, const plat::Image& fond) {
    Ecarts r;
    for (int x = 0; x < 308; ++x) {
        bool change = false;
        for (int y = 0; y < 294; ++y)
            if (e.pixel(ecranDroit.x + x, ecranDroit.y + y) != fond.pixel(438 + x, 268 + y)) {
                change = true;
                r.horsGrille = r.horsGrille || y < 3 || y > 290;
            }
        if (change) r.colonnes.push_back(x);
    }
    return r;
}

// The enemy panel, whole with its frame at the window's right edge; then FLOTTE and COMBAT: the right screen
// comes back bare but for the radar bar, with nothing of the report above or below the grid.
void PanneauPuisRapport(Jeu& jeu, Compte& compte) {
    const plat::Image& planche = jeu.Planche();
    const plat::Image& e = jeu.Capture();
    const Point panneau{fenetreJeu.x + 600, fenetreJeu.y + 60};
    const auto laiton = [&](int x, int y) {
        const plat::Couleur c = e.pixel(panneau.x + x, panneau.y + y);
        return c.r > c.b + 40 && c.g > c.b + 20;
    };
    compte.Verifie("le panneau de la flotte ennemie montre ses cinq navires",
                   MemeZone(e, panneau, planche, 372, 172, 200, 70));
    compte.Verifie("son cadre est entier, le côté droit au bord droit de la fenêtre",
                   laiton(1, 35) && laiton(198, 35) && laiton(100, 1) && laiton(100, 68));

    const plat::Image rapport = jeu.Donnee("data0203");
    const plat::Image fond = jeu.Donnee("data0201");
    jeu.Clic({barreHaute.x + 474 + 46, barreHaute.y + 24});
    // The game writes the percentages right of x = 200: left of it the grid area is the report's picture.
    jeu.Attend("le rapport de la flotte", 5, [&](const plat::Image& i) {
        return MemeZone(i, {ecranDroit.x + 8, ecranDroit.y + 3}, rapport, 8, 3, 180, 288);
    });
    compte.Verifie("FLOTTE montre le rapport", true);
    jeu.Clic({barreHaute.x + 375 + 46, barreHaute.y + 24});
    Ecarts ecarts;
    const bool nu = jeu.Guette(5, [&](const plat::Image& i) {
        ecarts = EcartsAuNu(i, fond);
        const auto& c = ecarts.colonnes;
        return !ecarts.horsGrille && !c.empty() && c.back() - c.front() <= 2;
    });
    std::string detail;
    if (!nu) {
        detail = ecarts.horsGrille ? " (écarts hors de la grille ; colonnes" : " (colonnes";
        for (int c : ecarts.colonnes) detail.append(" ").append(std::to_string(c));
        detail += ")";
    }
    compte.Verifie(
        "COMBAT : l'écran de droite est nu hormis la barre du radar, rien du rapport au-dessus ni "
        "au-dessous de la grille" +
            detail,
        nu);
    jeu.Attend("« A VOUS » toujours", 2,
               [&](const plat::Image& i) { return LigneMontre(i, planche, "A VOUS"); });
}

void Combat(Jeu& jeu, Compte& compte, const Menu& menu) {
    CombatRejoue rejeu = RejoueCombat(graineCombat);
    // The shots aim at the fleet worked out by hand: the game must have laid it there.
    const Grille ennemie = GrilleDe(flotteEnnemieGraine12);
    compte.Verifie("le rejeu des tirages pose la flotte ennemie calculée à la main",
                   rejeu.grilleEnnemi == ennemie);
    ChoisitAuMenu(jeu, compte, menu, 0, "COMBAT");

    PlaceFlotte(jeu, compte);

    const Grille posee = GrilleFlotte();
    Grille joueur = posee;
    jeu.Clic(boutonAlerte);
    SalveEnnemie(jeu, compte, rejeu, joueur, posee, 1);
    PanneauPuisRapport(jeu, compte);

    const auto premiere = [&](bool navire) {
        for (int32_t y = 0; y <= 8; ++y)
            for (int32_t x = 0; x <= 8; ++x)
                if ((ennemie[x][y] > 0) == navire) return Cellule{x, y};
        throw Echec("grille ennemie sans case de ce genre");
    };
    TirJoueur(jeu, compte, premiere(false), false);
    SalveEnnemie(jeu, compte, rejeu, joueur, posee, 2);
    TirJoueur(jeu, compte, premiere(true), true);
    SalveEnnemie(jeu, compte, rejeu, joueur, posee, 3);

    QuitteParLaQuestion(jeu, compte, menu);
}

// ---- The keyboard, under a window manager as on a player's desktop.

void Clavier(Jeu& jeu, Compte& compte, const Menu& menu) {
    const plat::Image& planche = jeu.Planche();
    const plat::Image mess = jeu.Donnee("mess");
    const auto dialogue = [&](const plat::Image& e) { return MemeZone(e, fenetreMess, mess, 0, 0, 320, 26); };
    // The pointer away from the menu: only the keys light its bands.
    jeu.Deplace({5, 5});
    jeu.Attend("le menu", 10, [&](const plat::Image& e) { return menu.affiche(e); });
    jeu.Touche("Down");
    jeu.Attend("COMBAT allumée par la flèche", 3, [&](const plat::Image& e) { return menu.allume(e, 0); });
    compte.Verifie("menu : la flèche bas allume COMBAT, les autres bandes restent éteintes",
                   menu.eteint(jeu.DerniereCapture(), 1) && menu.eteint(jeu.DerniereCapture(), 4));
    jeu.Touche("Return");
    // The fleet laid and the battle started by keys, a shot fired by keys.
    PlaceFlotte(jeu, compte, true);
    CombatRejoue rejeu = RejoueCombat(graineCombat);
    const Grille posee = GrilleFlotte();
    Grille joueur = posee;
    jeu.Touche("a");
    SalveEnnemie(jeu, compte, rejeu, joueur, posee, 1);
    compte.Verifie("A appuie sur ALERTE", true);
    // The first key shows the target on the centre cell; the arrows bring it onto the patrol boat at (0, 0).
    jeu.Touche("Left");
    jeu.Attend("la cible au centre", 3, [&](const plat::Image& e) {
        return CadreSur(e, planche, ecranDroit, {4, 4});
    });
    for (int i = 0; i < 4; ++i) {
        jeu.Touche("Left");
        jeu.Touche("Up");
    }
    jeu.Attend("la cible en (0, 0)", 3, [&](const plat::Image& e) {
        return CadreSur(e, planche, ecranDroit, {0, 0});
    });
    compte.Verifie("la première flèche montre la cible au centre, les flèches la mènent en (0, 0)",
                   !CaseMontre(jeu.DerniereCapture(), ecranDroit, {0, 0}, planche, 448, 54, 3));
    jeu.Touche("space");
    jeu.Attend("tir au clavier en (0, 0) : la marque touché", 7, [&](const plat::Image& e) {
        return CaseMontre(e, ecranDroit, {0, 0}, planche, 448, 54, 3) &&
               CadreSur(e, planche, ecranDroit, {0, 0});
    });
    compte.Verifie("Espace tire en (0, 0) : la marque touché sous le cadre", true);
    SalveEnnemie(jeu, compte, rejeu, joueur, posee, 2);

    // Each key once: a second Escape would answer the question the first one asked.
    const auto combat = [&](const plat::Image& e) { return LigneMontre(e, planche, "A VOUS"); };
    jeu.Touche("Escape");
    jeu.Attend("la question par Échap", 5, dialogue);
    compte.Verifie("Échap sur la fenêtre de jeu pose la question de sortie", true);
    jeu.Touche("Escape");
    jeu.Attend("« Non » par Échap", 5, [&](const plat::Image& e) { return !dialogue(e) && combat(e); });
    compte.Verifie("Échap sur la question répond « Non » : la partie reste",
                   !menu.affiche(jeu.DerniereCapture()));
    jeu.Touche("ctrl+q");
    jeu.Attend("la question par Ctrl+Q", 5, dialogue);
    jeu.Touche("Return");
    jeu.Attend("le menu après « Oui » par Entrée", 8,
               [&](const plat::Image& e) { return menu.affiche(e) && !dialogue(e); });
    compte.Verifie("Ctrl+Q pose la question, Entrée répond « Oui » : le menu revient", true);
    jeu.Touche("q");
    const auto statut = jeu.AttendFin(10);
    compte.Verifie("Q au menu termine le programme avec le statut 0", statut && *statut == 0);
}

// ---- In English: the English pictures shown (named by the English table of labels), the English keys, the
// English status texts and the English help page.

// The label table of a folder lists these texts on that picture.
bool TableNomme(const std::filesystem::path& table, const std::string& image, const std::vector<std::string>& textes) {
    std::ifstream f(table);
    std::vector<std::string> vus;
    for (std::string ligne; std::getline(f, ligne);) {
        std::vector<std::string> champs;
        std::istringstream in(ligne);
        for (std::string c; std::getline(in, c, '\t');) champs.push_back(c);
        if (champs.size() > 7 && champs[0] == image) vus.push_back(champs[7]);
    }
    return std::all_of(textes.begin(), textes.end(),
                       [&vus](const std::string& t) { return std::find(vus.begin(), vus.end(), t) != vus.end(); });
}

void Anglais(Jeu& jeu, Compte& compte, const std::filesystem::path& construction,
             const std::filesystem::path& journal) {
    const std::filesystem::path anglaises = construction / "VornData" / "en";
    compte.Verifie("la table des étiquettes anglaises : le menu porte BATTLE, HELP et QUIT",
                   TableNomme(anglaises / "etiquettes", "menu", {"BATTLE", "HELP", "QUIT"}));
    compte.Verifie("la table des étiquettes anglaises : le plateau porte MAP, BATTLE, FLEET et ALERT",
                   TableNomme(anglaises / "etiquettes", "data0200", {"MAP", "BATTLE", "FLEET", "ALERT"}));
    const Menu menu{jeu.Donnee("en/menu")};
    const Menu francais{jeu.Donnee("menu")};
    jeu.Deplace({5, 5});
    jeu.Attend("le menu anglais", 10, [&](const plat::Image& e) { return menu.affiche(e); });
    // The bands themselves: the frame around them is the same in both languages.
    const Point bandes{fenetreMenu.x + 40, fenetreMenu.y + 60};
    compte.Verifie("le menu montré est l'image anglaise, non la française",
                   MemeZone(jeu.DerniereCapture(), bandes, menu.image, 40, 60, 240, 360) &&
                       !MemeZone(jeu.DerniereCapture(), bandes, francais.image, 40, 60, 240, 360));

    // H: HELP, through the desktop's opener, which gets the English page.
    jeu.Touche("h");
    for (const double fin = Maintenant() + 10; !std::filesystem::exists(journal) && Maintenant() < fin;)
        Dors(0.05);
    std::ifstream f(journal);
    const std::string lu((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    compte.Verifie("H ouvre la page d'aide anglaise", lu.find("aidequelvorn/en/aide.htm\n") != std::string::npos);

    // B: BATTLE; the board is the English one, its status line English.
    const plat::Image planche = jeu.Donnee("en/data0200");
    const plat::Image fond = jeu.Donnee("en/data0201");
    jeu.Touche("b");
    jeu.Attend("DEPLOY YOUR SHIPS", 10, [&](const plat::Image& e) { return LigneMontre(e, planche, "DEPLOY YOUR SHIPS   "); });
    compte.Verifie("B choisit BATTLE : le plateau montre le fond anglais (OUR FLEET, FIRE RADAR / MAP)",
                   MemeZone(jeu.DerniereCapture(), {fenetreJeu.x + 100, fenetreJeu.y + 578}, fond, 100, 578, 600, 20));
    // The view button MAP, raised or pressed, as the English sheet draws it.
    const Point carte{fenetreJeu.x + 171 + 275, fenetreJeu.y + 203};
    compte.Verifie("le bouton de vue MAP de la planche anglaise",
                   MemeZone(jeu.DerniereCapture(), carte, planche, 0, 0, 92, 51) ||
                       MemeZone(jeu.DerniereCapture(), carte, planche, 0, 51, 92, 51));
    // D: deploy at random, A: ALERT; each once the text before it is typed (the game takes no key meanwhile).
    LaisseFinirLeTexte();
    jeu.Touche("d");
    jeu.Attend("PRESS ALERT TO START THE BATTLE", 10, [&](const plat::Image& e) {
        return LigneMontre(e, planche, "PRESS ALERT TO START THE BATTLE            ");
    });
    compte.Verifie("D dispose la flotte au hasard", true);
    // A key that reaches the game while it still takes none is lost, as a player's would be: pressed again.
    jeu.Obtient("A : ALERT", 4, [&] { jeu.Touche("a"); }, [&](const plat::Image& e) {
        return LigneCommencePar(e, planche, "ENEMY") || LigneMontre(e, planche, "YOUR TURN");
    });
    jeu.Attend("YOUR TURN", 20, [&](const plat::Image& e) { return LigneMontre(e, planche, "YOUR TURN"); });
    compte.Verifie("A appuie sur ALERT : ENEMY FIRE, puis YOUR TURN", true);
    LaisseFinirLeTexte();
    jeu.Touche("Escape");
    const plat::Image mess = jeu.Donnee("mess");
    const auto dialogue = [&](const plat::Image& e) { return MemeZone(e, fenetreMess, mess, 0, 0, 320, 26); };
    jeu.Attend("la question par Échap", 5, dialogue);
    jeu.Touche("Return");
    jeu.Attend("le menu après « Yes »", 8, [&](const plat::Image& e) { return menu.affiche(e) && !dialogue(e); });
    jeu.Touche("q");
    const auto statut = jeu.AttendFin(10);
    compte.Verifie("Q (QUIT) au menu termine le programme avec le statut 0", statut && *statut == 0);
}

// ---- The keyboard without a window manager: once a modal window closes, the keys go to the board again.

void Focus(Jeu& jeu, Compte& compte, const Menu& menu) {
    const plat::Image mess = jeu.Donnee("mess");
    const auto dialogue = [&](const plat::Image& e) { return MemeZone(e, fenetreMess, mess, 0, 0, 320, 26); };
    // The pointer off every window: the keys go where the focus is, not under the pointer.
    jeu.Deplace({5, 5});
    jeu.Attend("le menu", 10, [&](const plat::Image& e) { return menu.affiche(e); });
    jeu.Touche("c");
    // Keys do nothing while a text is typed.
    jeu.Attend("le menu fermé par C et la consigne écrite", 8, [&](const plat::Image& e) {
        return !menu.affiche(e) && LigneMontre(e, jeu.Planche(), "DISPOSEZ VOS NAVIRES");
    });
    jeu.Touche("Escape");
    jeu.Attend("la question par Échap après le menu", 5, dialogue);
    compte.Verifie("sans gestionnaire de fenêtres, le plateau a le clavier une fois le menu fermé", true);
    jeu.Touche("Escape");
    jeu.Attend("« Non » par Échap", 5, [&](const plat::Image& e) { return !dialogue(e); });
    jeu.Touche("ctrl+q");
    jeu.Attend("la question par Ctrl+Q après la première", 5, dialogue);
    compte.Verifie("... et de nouveau une fois la question fermée", true);
    jeu.Touche("Return");
    jeu.Attend("le menu après « Oui »", 8, [&](const plat::Image& e) { return menu.affiche(e) && !dialogue(e); });
    jeu.Touche("q");
    const auto statut = jeu.AttendFin(10);
    compte.Verifie("Q au menu termine le programme avec le statut 0", statut && *statut == 0);
}

// ---- Campaign.

void Mission(Jeu& jeu, Compte& compte, const Menu& menu, const std::filesystem::path& construction) {
    const plat::Image& planche = jeu.Planche();
    const MissionRejouee rejeu = RejoueMission(graineMission, construction / "VornData");
    const Point depart{rejeu.place.flotteX, rejeu.place.flotteY};
    const std::vector<Point> chemin = CheminVersEscadre(rejeu.carte, depart);
    if (chemin.empty()) throw Echec("aucune escadre atteignable sur cette carte");
    std::printf("carte %d, départ (%d, %d), escadre en (%d, %d) à %zu pas\n", rejeu.numero, depart.x,
                depart.y, chemin.back().x, chemin.back().y, chemin.size());

    ChoisitAuMenu(jeu, compte, menu, 1, "MISSION");
    // The band chosen lies over the alert button: its tooltip would cover the map's top left squares.
    jeu.Deplace({5, 5});
    jeu.Attend("« DEPLACEZ VOTRE FLOTTE »", 10,
               [&](const plat::Image& e) { return LigneMontre(e, planche, "DEPLACEZ VOTRE FLOTTE"); });
    const auto flotteEn = [&](const plat::Image& e, Point p) {
        return MemeZone(e, {ecranDroit.x + 9 + 32 * p.x, ecranDroit.y + 4 + 32 * p.y}, planche, 191, 320, 31,
                        31);
    };
    const plat::Image& e0 = jeu.DerniereCapture();
    compte.Verifie("la marque de la flotte est sur la case de départ", flotteEn(e0, depart));
    compte.Verifie(
        "la marque de l'escadre amirale est sur sa case",
        MemeZone(e0,
                 {ecranDroit.x + 9 + 32 * rejeu.place.amiralX, ecranDroit.y + 4 + 32 * rejeu.place.amiralY},
                 planche, 253, 320, 31, 31));
    // Every other square shows the chosen map's own picture.
    const plat::Image carte = jeu.Donnee("data01" + std::to_string(rejeu.numero) + "0");
    bool carteMontree = true;
    for (int32_t x = 0; x <= 8; ++x)
        for (int32_t y = 0; y <= 8; ++y) {
            const int32_t code = rejeu.carte[x][y];
            if ((x == depart.x && y == depart.y) || code == 8 || code == 5) continue;
            const int cx = 8 + 32 * x, cy = 3 + 32 * y;
            carteMontree =
                carteMontree && MemeZone(e0, {ecranDroit.x + cx, ecranDroit.y + cy}, carte, cx, cy, 32, 32);
        }
    compte.Verifie("la carte " + std::to_string(rejeu.numero) + " est sur l'écran de droite", carteMontree);
    LaisseFinirLeTexte();

    Point ici = depart;
    for (size_t i = 0; i + 1 < chemin.size(); ++i) {
        const Point p = chemin[i];
        const std::string nom = "pas " + std::to_string(i + 1) + " vers (" + std::to_string(p.x) + ", " +
                                std::to_string(p.y) + ")";
        // Moved, "OK" typed and cleared: the map answers clicks again. A second click on the fleet's own
        // square does nothing.
        jeu.Obtient(
            nom, 4, [&] { jeu.Clic(Case(ecranDroit, p.x, p.y)); },
            [&](const plat::Image& e) {
                return flotteEn(e, p) && CaseMontre(e, ecranDroit, {ici.x, ici.y}, planche, 128, 278) &&
                       LigneMontre(e, planche, "");
            });
        compte.Verifie(nom + " : la marque de la flotte a suivi", true);
        ici = p;
    }

    const Point cible = chemin.back();
    const int32_t force = rejeu.carte[cible.x][cible.y] == 8 ? 5 : rejeu.carte[cible.x][cible.y];
    // The fleet marker on the squadron's square, or the placement panel already up, shows the move was taken:
    // clicked again once the panel is up, the screen would pick a ship. The text, typed over 1.4 s and cleared
    // at once, is read from the game's trace.
    const plat::Image panneau = jeu.Donnee("data0202");
    const auto vu = [&](const plat::Image& e) {
        return flotteEn(e, cible) || MemeZone(e, ecranDroit, panneau, 0, 0, 308, 294);
    };
    jeu.Obtient(
        "la rencontre", 4, [&] { jeu.Clic(Case(ecranDroit, cible.x, cible.y)); }, vu);
    jeu.Attend("le placement du combat", 10, [&](const plat::Image& e) {
        return LigneMontre(e, planche, "DISPOSEZ VOS NAVIRES") &&
               MemeZone(e, ecranDroit, panneau, 0, 0, 308, 294);
    });
    const std::vector<std::string> textes = jeu.Textes();
    const auto detecte = std::find(textes.begin(), textes.end(), "ENNEMI DETECTE");
    compte.Verifie("l'escadre en (" + std::to_string(cible.x) + ", " + std::to_string(cible.y) +
                       ") est rencontrée : « ENNEMI DETECTE », puis « DISPOSEZ VOS NAVIRES »",
                   detecte != textes.end() &&
                       std::find(detecte, textes.end(), "DISPOSEZ VOS NAVIRES") != textes.end());
    compte.Verifie("le panneau de placement remplace la carte", true);
    compte.Verifie("la flotte ennemie montre " + std::to_string(force) + " navires",
                   MemeZone(jeu.DerniereCapture(), {fenetreJeu.x + 600, fenetreJeu.y + 60}, planche, 372, 172,
                            40 * force, 70));
    LaisseFinirLeTexte();

    QuitteParLaQuestion(jeu, compte, menu);
}

// ---- A campaign that outlives its process.

// Runs of the same player (one data folder) killed on the map by each signal in turn: every new run's MISSION
// asks, and "Oui" shows the map, the panel and the status line as they were at the kill.
void Reprise(const std::filesystem::path& construction, Compte& compte) {
    std::string modele = (std::filesystem::temp_directory_path() / "quelvorn-reprise-XXXXXX").string();
    if (!mkdtemp(modele.data())) throw Echec("dossier temporaire impossible");
    const std::filesystem::path donnees = modele;
    const std::vector<std::pair<std::string, std::string>> env = {{"XDG_DATA_HOME", donnees.string()}};
    const MissionRejouee rejeu = RejoueMission(graineMission, construction / "VornData");
    const Point depart{rejeu.place.flotteX, rejeu.place.flotteY};
    const std::vector<Point> chemin = CheminVersEscadre(rejeu.carte, depart);
    if (chemin.size() < 2) throw Echec("pas de mer libre à côté du départ");
    // Back and forth between the start and its open-sea neighbour.
    const Point cases[2] = {chemin[0], depart};
    const struct {
        int signal;
        const char* nom;
    } signaux[] = {{SIGKILL, "SIGKILL"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
    // The right screen, the top bar and the status line of the last run, as the kill left them.
    struct Zone {
        Point a;
        int w, h;
        const char* nom;
    };
    const Zone zones[] = {{ecranDroit, 308, 294, "la carte"},
                          {barreHaute, 580, 51, "le panneau"},
                          {ligneEtat, 591, 16, "la ligne d'état"}};
    std::optional<plat::Image> avant;
    Point ici = depart;
    for (int tour = 0; tour <= 3; ++tour) {
        Jeu jeu(construction, graineMission + tour, env);
        const Menu menu{jeu.Donnee("menu")};
        const plat::Image& planche = jeu.Planche();
        const plat::Image mess = jeu.Donnee("mess");
        const auto question = [&](const plat::Image& e) { return MemeZone(e, fenetreMess, mess, 0, 0, 320, 26); };
        const auto flotteEn = [&](const plat::Image& e, Point p) {
            return MemeZone(e, {ecranDroit.x + 9 + 32 * p.x, ecranDroit.y + 4 + 32 * p.y}, planche, 191, 320,
                            31, 31);
        };
        ChoisitAuMenu(jeu, compte, menu, 1, "MISSION");
        jeu.Deplace({5, 5});
        if (avant) {
            jeu.Attend("« Reprendre la campagne en cours ? »", 10, question);
            compte.Verifie("relancé après " + std::string(signaux[tour - 1].nom) + " : MISSION demande s'il faut reprendre", true);
            jeu.Clic({fenetreMess.x + 30 + 56, fenetreMess.y + 96 + 19});
            jeu.Deplace({5, 5});
            jeu.Attend("la carte reprise", 10,
                       [&](const plat::Image& e) { return !question(e) && flotteEn(e, ici); });
            // The status line is typed again: waited for until it stands as it stood, or the delay runs out.
            jeu.Guette(8, [&](const plat::Image& e) {
                return std::all_of(std::begin(zones), std::end(zones),
                                   [&](const Zone& z) { return MemeZone(e, z.a, *avant, z.a.x, z.a.y, z.w, z.h); });
            });
            const plat::Image& e = jeu.DerniereCapture();
            for (const Zone& z : zones)
                compte.Verifie("« Oui » : " + std::string(z.nom) + " comme au moment du signal, pixel pour pixel",
                               MemeZone(e, z.a, *avant, z.a.x, z.a.y, z.w, z.h));
        } else {
            jeu.Attend("« DEPLACEZ VOTRE FLOTTE »", 10,
                       [&](const plat::Image& e) { return LigneMontre(e, planche, "DEPLACEZ VOTRE FLOTTE"); });
            LaisseFinirLeTexte();
        }
        if (tour == 3) {
            QuitteParLaQuestion(jeu, compte, menu);
            break;
        }
        const Point p = cases[tour % 2];
        const Point de = ici;
        jeu.Obtient(
            "un pas vers (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")", 4,
            [&] { jeu.Clic(Case(ecranDroit, p.x, p.y)); },
            [&](const plat::Image& e) {
                return flotteEn(e, p) && CaseMontre(e, ecranDroit, {de.x, de.y}, planche, 128, 278) &&
                       LigneMontre(e, planche, "");
            });
        ici = p;
        jeu.Deplace({5, 5});
        Dors(Delai(0.5));
        avant = jeu.Capture();
        const int sig = signaux[tour].signal;
        kill(jeu.pid(), sig);
        const auto statut = jeu.AttendFin(5);
        compte.Verifie(std::string(signaux[tour].nom) + " sur la carte termine le jeu aussitôt",
                       statut && *statut == 128 + sig);
    }
    std::error_code ec;
    std::filesystem::remove_all(donnees, ec);
}

}  // namespace
}  // namespace vorn::pilote

int main(int argc, char** argv) {
    using namespace vorn::pilote;
    const std::string partie = argc == 3 ? argv[2] : "";
    if (partie != "combat" && partie != "mission" && partie != "clavier" && partie != "reprise" &&
        partie != "focus" && partie != "anglais") {
        std::fprintf(stderr,
                     "usage : quelvorn-x11 <dossier de construction> combat|mission|clavier|reprise|focus|anglais\n");
        return 2;
    }
    const std::filesystem::path construction = std::filesystem::absolute(argv[1]);
    Compte compte;
    try {
        const ServeurX serveur;
        std::optional<GestionnaireFenetres> gestionnaire;
        if (partie == "clavier") gestionnaire.emplace();
        if (partie == "reprise") {
            Reprise(construction, compte);
            return compte.echec() ? 1 : 0;
        }
        if (partie == "anglais") {
            // The desktop's opener is our stand-in, first on the PATH; the game in English whatever the locale.
            const std::filesystem::path outils =
                std::filesystem::temp_directory_path() / ("quelvorn-anglais-" + std::to_string(getpid()));
            std::filesystem::create_directories(outils);
            struct Menage {
                std::filesystem::path d;
                ~Menage() { std::filesystem::remove_all(d); }
            } menage{outils};
            std::filesystem::create_symlink(construction / "quelvorn-ouvreur-factice", outils / "xdg-open");
            const char* path = std::getenv("PATH");
            Jeu jeu(construction, graineCombat,
                    {{"LANGUAGE", "en"},
                     {"LANG", "C"},
                     {"PATH", outils.string() + ":" + (path ? path : "/usr/bin:/bin")},
                     {"OUVREUR_FACTICE_JOURNAL", (outils / "journal").string()}});
            try {
                Anglais(jeu, compte, construction, outils / "journal");
            } catch (const Echec&) {
                jeu.GardeCapture(construction / "x11-anglais-echec.bmp");
                if (const std::string s = jeu.Sortie(); !s.empty()) std::printf("sortie du jeu :\n%s\n", s.c_str());
                throw;
            }
            return compte.echec() ? 1 : 0;
        }
        Jeu jeu(construction, partie == "mission" ? graineMission : graineCombat);
        const Menu menu{jeu.Donnee("menu")};
        const double debut = Maintenant();
        try {
            if (partie == "combat")
                Combat(jeu, compte, menu);
            else if (partie == "clavier")
                Clavier(jeu, compte, menu);
            else if (partie == "focus")
                Focus(jeu, compte, menu);
            else
                Mission(jeu, compte, menu, construction);
        } catch (const Echec&) {
            jeu.GardeCapture(construction / ("x11-" + partie + "-echec.bmp"));
            if (const std::string s = jeu.Sortie(); !s.empty())
                std::printf("sortie du jeu :\n%s\n", s.c_str());
            throw;
        }
        std::printf("durée : %.1f s\n", Maintenant() - debut);
    } catch (const std::exception& e) {
        compte.Verifie(e.what(), false);
        std::printf("dernière capture : %s\n", (construction / ("x11-" + partie + "-echec.bmp")).c_str());
    }
    return compte.echec() ? 1 : 0;
}
