// Key presses as the game sees them: a key of its own list, the modifiers, and whether the key repeats.
#pragma once

#include <string>

namespace plat {

class Forme;

// Letters follow the letter printed on the key (the layout's), digits the top row's position (on AZERTY the
// unshifted & é " ' ( - è _ ç à give 1 to 9 and 0) and the keypad's keys whatever NumLock says.
// clang-format off
enum class Touche {
    Autre,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Chiffre0, Chiffre1, Chiffre2, Chiffre3, Chiffre4, Chiffre5, Chiffre6, Chiffre7, Chiffre8, Chiffre9,
    Pave0, Pave1, Pave2, Pave3, Pave4, Pave5, Pave6, Pave7, Pave8, Pave9,
    Entree, PaveEntree, Echap, Espace, Tab, Retour, Suppr,
    Haut, Bas, Gauche, Droite,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
// clang-format on

// The letter key of 'A' to 'Z' (either case).
constexpr Touche Lettre(char c) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') return Touche::Autre;
    return Touche(int(Touche::A) + (c - 'A'));
}

struct AppuiTouche {
    Touche touche = Touche::Autre;
    bool ctrl = false, maj = false, alt = false;
    bool repetition = false;  // held down: the system repeats it

    // 0 to 9 for a digit of the top row or of the keypad, -1 for any other key.
    int chiffre() const;
    bool entree() const { return touche == Touche::Entree || touche == Touche::PaveEntree; }
    bool echap() const { return touche == Touche::Echap; }
    // Neither Ctrl nor Alt held: the key stands for itself (Shift only changes the case of a letter).
    bool seule() const { return !ctrl && !alt; }
    // The desktop's quit shortcut, Ctrl+Q.
    bool quitter() const { return touche == Touche::Q && ctrl && !alt; }
};

// The desktop's clipboard as text ("" when it holds none).
std::string PressePapiers();
void FixePressePapiers(const std::string& texte);

// Hands a key back, to come again to the window that takes keys then, at the start of the next pass of the
// pump or before the next key, whichever is first: for a key the game acts on only once it is done with what
// it is doing. Keys given back come in their order, each handled to its end before the next.
void RemetTouche(const Forme& forme, const AppuiTouche& touche);
// Keys given back wait for their turn.
bool TouchesRemisesEnAttente();
// While one lives (the game is busy with something a key must not cut into), keys given back wait, and a wait
// blocks as though none did.
class RetientTouches {
  public:
    RetientTouches();
    ~RetientTouches();
    RetientTouches(const RetientTouches&) = delete;
    RetientTouches& operator=(const RetientTouches&) = delete;
};

// --- Headless running, for tests ---
// A key pressed and released, as the window system would send it to that window (a US layout's codes).
void PousseTouche(const Forme& forme, Touche touche, bool ctrl = false, bool maj = false, bool alt = false);
// Text typed into that window, as the input method hands it over.
void PousseTexte(const Forme& forme, const std::string& texte);
// Only the press, marked as the system's repeat of a key held down.
void PousseRepetition(const Forme& forme, Touche touche);

}  // namespace plat
