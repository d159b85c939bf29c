// The built game in a real X server, played with real input and checked on screenshots: a combat from the
// menu to the quit question, and a campaign walk from the menu to the first squadron met.
// Usage: quelvorn-x11 <build folder> combat|mission
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/navires.h"
#include "tests/x11/pilote.h"

namespace vorn::pilote {
namespace {

// Seeds whose runs cover the cases: the first two enemy salvoes hit, the walk goes straight and diagonally.
constexpr unsigned long long graineCombat = 12;
constexpr unsigned long long graineMission = 2;

// A typed text is complete on screen 50 ms before the game takes input again: a click in between is lost.
void LaisseFinirLeTexte() {
    Dors(0.3);
}

// ---- The menu and the quit question, shared by both runs.

struct Menu {
    plat::Image image;
    static constexpr Point bande(int k) { return {fenetreMenu.x + 160, fenetreMenu.y + 60 + 72 * k + 36}; }
    bool affiche(const plat::Image& e) const { return MemeZone(e, fenetreMenu, image, 0, 0, 320, 60); }
    // The lit look of a band is the picture's right half.
    bool allume(const plat::Image& e, int k) const {
        return MemeZone(e, {fenetreMenu.x + 40, fenetreMenu.y + 60 + 72 * k}, image, 360, 60 + 72 * k, 240,
                        72);
    }
    bool eteint(const plat::Image& e, int k) const {
        return MemeZone(e, {fenetreMenu.x + 40, fenetreMenu.y + 60 + 72 * k}, image, 40, 60 + 72 * k, 240,
                        72);
    }
};

void ChoisitAuMenu(Jeu& jeu, Compte& compte, const Menu& menu, int k, const std::string& nom) {
    jeu.Attend("le menu", 10, [&](const plat::Image& e) { return menu.affiche(e); });
    jeu.Deplace(Menu::bande(k));
    jeu.Attend("la bande " + nom + " allumée", 3, [&](const plat::Image& e) { return menu.allume(e, k); });
    compte.Verifie("menu : la bande " + nom + " s'allume sous le pointeur, QUITTER reste éteinte",
                   menu.eteint(jeu.DerniereCapture(), 4));
    jeu.Clic(Menu::bande(k));
}

// Close mark, "Oui", back at the menu, then QUITTER and a clean exit.
void QuitteParLaQuestion(Jeu& jeu, Compte& compte, const Menu& menu) {
    const plat::Image mess = jeu.Donnee("mess");
    const auto question = [&](const plat::Image& e) { return MemeZone(e, fenetreMess, mess, 0, 0, 320, 26); };
    compte.Verifie("pas de question avant la croix", !question(jeu.Capture()));
    jeu.Obtient(
        "la question de sortie", 4,
        [&] {
            jeu.Clic({fenetreJeu.x + 792, fenetreJeu.y + 9});
        },
        question);
    compte.Verifie("la croix pose la question au centre de la fenêtre de jeu", true);
    jeu.Clic({fenetreMess.x + 30 + 56, fenetreMess.y + 96 + 19});
    jeu.Attend("le menu après « Oui »", 8,
               [&](const plat::Image& e) { return menu.affiche(e) && !question(e); });
    compte.Verifie("« Oui » ramène le menu", true);
    jeu.Deplace(Menu::bande(4));
    jeu.Attend("la bande QUITTER allumée", 3, [&](const plat::Image& e) { return menu.allume(e, 4); });
    compte.Verifie("menu : QUITTER s'allume, COMBAT et MISSION sont éteintes",
                   menu.eteint(jeu.DerniereCapture(), 0) && menu.eteint(jeu.DerniereCapture(), 1));
    jeu.Clic(Menu::bande(4));
    const auto statut = jeu.AttendFin(10);
    compte.Verifie("QUITTER termine le programme avec le statut 0" +
                       (statut ? (*statut ? " (statut " + std::to_string(*statut) + ")" : std::string())
                               : " (toujours là)"),
                   statut && *statut == 0);
    if (!statut || *statut) std::printf("sortie du jeu :\n%s\n", jeu.Sortie().c_str());
}

// ---- Combat.

struct Pose {
    int32_t navire, x, y, sens;  // sens 1: along x
};
// The carrier lies along x (one right click), the others along y; none touches another.
constexpr Pose flotte[5] = {{1, 0, 8, 1}, {2, 6, 0, 0}, {3, 8, 2, 0}, {4, 2, 1, 0}, {5, 4, 4, 0}};

// Cell k of ship s in the sprite sheet; both patrol boats share their pictures.
Point SpriteNavire(int32_t s, int32_t sens, int32_t k) {
    const int32_t rang = std::min(s, 4) - 1;
    return sens == 1 ? Point{32 * k, 118 + 32 * rang} : Point{32 * rang, 246 + 32 * k};
}

bool NavireDessine(const plat::Image& e, const plat::Image& planche, const Pose& p) {
    for (int32_t k = 0; k < LongueurNavire(p.navire); ++k) {
        const Point s = SpriteNavire(p.navire, p.sens, k);
        const Point c = Case(ecranGauche, p.x + (p.sens ? k : 0), p.y + (p.sens ? 0 : k));
        if (!MemeZone(e, {c.x - 16, c.y - 16}, planche, s.x, s.y, 32, 32)) return false;
    }
    return true;
}

Grille GrilleDe(const Pose (&poses)[5]) {
    Grille g{};
    for (const Pose& p : poses)
        for (int32_t k = 0; k < LongueurNavire(p.navire); ++k)
            g[p.x + (p.sens ? k : 0)][p.y + (p.sens ? 0 : k)] = p.navire;
    return g;
}

// A cell of a screen holds a 32 x 32 picture.
bool CaseMontre(const plat::Image& e, Point ecran, Cellule c, const plat::Image& ref, int rx, int ry) {
    return MemeZone(e, {ecran.x + 8 + 32 * c.x, ecran.y + 3 + 32 * c.y}, ref, rx, ry, 32, 32);
}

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

constexpr const char* texteTouche[6] = {"", "PORTE AVIONS", "CROISEUR", "ESCORTEUR", "VEDETTE", "VEDETTE"};

// From "TIR ADVERSE" to "A VOUS": the enemy's shot lands where the replay says, with its marker.
void SalveEnnemie(Jeu& jeu, Compte& compte, CombatRejoue& rejeu, Grille& joueur, const Grille& posee, int n) {
    const plat::Image& planche = jeu.Planche();
    const auto tir = rejeu.TirEnnemi(joueur);
    const plat::Image marque = MarqueEnnemie(planche, posee, tir.c);
    const std::string nom = "salve ennemie " + std::to_string(n) + " (" + std::to_string(tir.c.x) + ", " +
                            std::to_string(tir.c.y) + (tir.navire ? ", touché)" : ", à l'eau)");
    jeu.Attend(nom + " : « TIR ADVERSE »", 8,
               [&](const plat::Image& e) { return LigneMontre(e, planche, "TIR ADVERSE"); });
    if (tir.navire) {
        // The hit text stays up only while it is typed: its first word is what can be seen.
        jeu.Attend(nom + " : " + texteTouche[tir.navire], 8, [&](const plat::Image& e) {
            return LigneCommencePar(e, planche, texteTouche[tir.navire]);
        });
    }
    jeu.Attend(nom + " : « A VOUS »", 12,
               [&](const plat::Image& e) { return LigneMontre(e, planche, "A VOUS"); });
    // At a fixed place on the screen: the window is back where it was after the shake.
    compte.Verifie(nom + " : marque sur la case visée de la grille du joueur",
                   CaseMontre(jeu.DerniereCapture(), ecranGauche, tir.c, marque, 0, 0));
    LaisseFinirLeTexte();
}

// The player's shot: nothing on the cell before, the marker after, then the enemy's turn on the status line.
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
    jeu.Attend(nom + " : la ligne d'état passe à « TIR ADVERSE »", 8,
               [&](const plat::Image& e) { return LigneMontre(e, planche, "TIR ADVERSE"); });
    compte.Verifie(nom + " : la ligne d'état passe de « A VOUS » à « TIR ADVERSE »", true);
}

void Combat(Jeu& jeu, Compte& compte, const Menu& menu) {
    const plat::Image& planche = jeu.Planche();
    CombatRejoue rejeu = RejoueCombat(graineCombat);
    ChoisitAuMenu(jeu, compte, menu, 0, "COMBAT");

    const plat::Image panneau = jeu.Donnee("data0202");
    jeu.Attend("« DISPOSEZ VOS NAVIRES »", 10,
               [&](const plat::Image& e) { return LigneMontre(e, planche, "DISPOSEZ VOS NAVIRES"); });
    compte.Verifie("le panneau de placement est sur l'écran de droite",
                   MemeZone(jeu.DerniereCapture(), ecranDroit, panneau, 0, 0, 308, 294));
    LaisseFinirLeTexte();

    for (const Pose& p : flotte) {
        const int32_t k = p.navire;
        // Picked from its panel row, turned over an empty cell, dropped on cells no ship holds yet.
        const auto pose = [&] {
            jeu.Clic({ecranDroit.x + (k == 5 ? 230 : 77), ecranDroit.y + 3 + 72 * (std::min(k, 4) - 1) + 36});
            if (p.sens == 1) {
                jeu.Deplace(Case(ecranGauche, 0, 0));
                jeu.Clic(Case(ecranGauche, 0, 0), 3);
            }
            jeu.Deplace(Case(ecranGauche, p.x, p.y));
            jeu.Clic(Case(ecranGauche, p.x, p.y));
        };
        jeu.Obtient("navire " + std::to_string(k) + " posé", 4, pose,
                    [&](const plat::Image& e) { return NavireDessine(e, planche, p); });
        compte.Verifie("navire " + std::to_string(k) + " posé sur ses cases" +
                           (p.sens ? " (tourné au bouton droit)" : ""),
                       true);
    }
    // The button lights once the text is typed.
    jeu.Attend("« APPUYEZ SUR ALERTE » et le bouton allumé", 10, [&](const plat::Image& e) {
        return LigneMontre(e, planche, "APPUYEZ SUR ALERTE POUR COMMENCER LE COMBAT") &&
               MemeZone(e, {barreHaute.x + 206, barreHaute.y + 1}, planche, 368, 51, 48, 48);
    });
    compte.Verifie("flotte posée : « APPUYEZ SUR ALERTE » et le bouton ALERTE s'allume", true);

    const Grille posee = GrilleDe(flotte);
    Grille joueur = posee;
    jeu.Clic({fenetreJeu.x + 171 + 203 + 26, fenetreJeu.y + 203 + 25});
    SalveEnnemie(jeu, compte, rejeu, joueur, posee, 1);

    const auto premiere = [&](bool navire) {
        for (int32_t y = 0; y <= 8; ++y)
            for (int32_t x = 0; x <= 8; ++x)
                if ((rejeu.grilleEnnemi[x][y] > 0) == navire) return Cellule{x, y};
        throw Echec("grille ennemie sans case de ce genre");
    };
    TirJoueur(jeu, compte, premiere(false), false);
    SalveEnnemie(jeu, compte, rejeu, joueur, posee, 2);
    TirJoueur(jeu, compte, premiere(true), true);
    SalveEnnemie(jeu, compte, rejeu, joueur, posee, 3);

    QuitteParLaQuestion(jeu, compte, menu);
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
    // The text is typed over 1.4 s and cleared at once: its first word is what can be seen, while the fleet
    // marker shows the move was taken. Clicked again once the panel is up, the screen would pick a ship.
    const plat::Image panneau = jeu.Donnee("data0202");
    bool detecte = false;
    const auto vu = [&](const plat::Image& e) {
        detecte = detecte || LigneCommencePar(e, planche, "ENNEMI");
        return detecte || flotteEn(e, cible) || MemeZone(e, ecranDroit, panneau, 0, 0, 308, 294);
    };
    jeu.Obtient(
        "la rencontre", 4, [&] { jeu.Clic(Case(ecranDroit, cible.x, cible.y)); }, vu);
    jeu.Attend("le placement du combat", 10, [&](const plat::Image& e) {
        vu(e);
        return LigneMontre(e, planche, "DISPOSEZ VOS NAVIRES") &&
               MemeZone(e, ecranDroit, panneau, 0, 0, 308, 294);
    });
    compte.Verifie("l'escadre en (" + std::to_string(cible.x) + ", " + std::to_string(cible.y) +
                       ") est rencontrée : « ENNEMI DETECTE »",
                   detecte);
    compte.Verifie("le panneau de placement remplace la carte", true);
    compte.Verifie("la flotte ennemie montre " + std::to_string(force) + " navires",
                   MemeZone(jeu.DerniereCapture(), {fenetreJeu.x + 600, fenetreJeu.y + 60}, planche, 372, 172,
                            40 * force, 70));
    LaisseFinirLeTexte();

    QuitteParLaQuestion(jeu, compte, menu);
}

}  // namespace
}  // namespace vorn::pilote

int main(int argc, char** argv) {
    using namespace vorn::pilote;
    const std::string partie = argc == 3 ? argv[2] : "";
    if (partie != "combat" && partie != "mission") {
        std::fprintf(stderr, "usage : quelvorn-x11 <dossier de construction> combat|mission\n");
        return 2;
    }
    const std::filesystem::path construction = std::filesystem::absolute(argv[1]);
    Compte compte;
    try {
        const ServeurX serveur;
        Jeu jeu(construction, partie == "combat" ? graineCombat : graineMission);
        const Menu menu{jeu.Donnee("menu")};
        const double debut = Maintenant();
        try {
            if (partie == "combat")
                Combat(jeu, compte, menu);
            else
                Mission(jeu, compte, menu, construction);
        } catch (const Echec&) {
            jeu.GardeCapture(construction / ("x11-" + partie + "-echec.png"));
            if (const std::string s = jeu.Sortie(); !s.empty())
                std::printf("sortie du jeu :\n%s\n", s.c_str());
            throw;
        }
        std::printf("durée : %.1f s\n", Maintenant() - debut);
    } catch (const std::exception& e) {
        compte.Verifie(e.what(), false);
        std::printf("dernière capture : %s\n", (construction / ("x11-" + partie + "-echec.png")).c_str());
    }
    return compte.echec() ? 1 : 0;
}
