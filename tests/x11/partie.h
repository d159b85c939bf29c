// The steps of a game shared by the real-window tests and the benchmarks: the menu, the fleet laid by
// clicks, the quit question.
#pragma once

#include <string>

#include "tests/x11/pilote.h"

namespace vorn::pilote {

// A typed text is complete on screen 50 ms before the game takes input again: a click in between is lost. Waits
// a few times that, longer on a busy machine.
void LaisseFinirLeTexte();

struct Menu {
    plat::Image image;
    static constexpr Point bande(int k) { return {fenetreMenu.x + 160, fenetreMenu.y + 60 + 72 * k + 36}; }
    bool affiche(const plat::Image& e) const;
    // The lit look of a band is the picture's right half.
    bool allume(const plat::Image& e, int k) const;
    bool eteint(const plat::Image& e, int k) const;
};

// Waits for the menu, lights band k under the pointer and clicks it.
void ChoisitAuMenu(Jeu& jeu, Compte& compte, const Menu& menu, int k, const std::string& nom);
// Close mark, "Oui", back at the menu, then QUITTER and a clean exit. Without the question (a battle
// already over), the close mark alone brings the menu back.
void QuitteParLaQuestion(Jeu& jeu, Compte& compte, const Menu& menu, bool question = true);

struct Pose {
    int32_t navire, x, y, sens;  // sens 1: along x
};
// The carrier lies along x (one right click), the others along y; none touches another.
inline constexpr Pose flotte[5] = {{1, 0, 8, 1}, {2, 6, 0, 0}, {3, 8, 2, 0}, {4, 2, 1, 0}, {5, 4, 4, 0}};
Grille GrilleFlotte();
// Cell k of ship s in the sprite sheet; both patrol boats share their pictures.
Point SpriteNavire(int32_t s, int32_t sens, int32_t k);
// A cell of a screen holds a 32 x 32 picture, but for a margin along its edges.
bool CaseMontre(const plat::Image& e, Point ecran, Cellule c, const plat::Image& ref, int rx, int ry,
                int marge = 0);
// The keyboard's frame lies around a cell of a screen.
bool CadreSur(const plat::Image& e, const plat::Image& planche, Point ecran, Cellule c);
// The shot counter of the top bar shows n (its last three digits).
bool CompteurMontre(const plat::Image& e, const plat::Image& planche, int n);

// From "DISPOSEZ VOS NAVIRES" to the lit alert button: the fleet picked, turned and dropped by clicks, or
// by keys.
void PlaceFlotte(Jeu& jeu, Compte& compte, bool clavier = false);
inline constexpr Point boutonAlerte{fenetreJeu.x + 171 + 203 + 26, fenetreJeu.y + 203 + 25};

}  // namespace vorn::pilote
