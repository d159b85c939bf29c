// The keyboard: SDL's key events made the game's own, and handed to the window that takes them.
#include "platform/clavier.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/interne.h"

namespace plat {

namespace {

// Counts on each run of the enum in clavier.h (letters, digits, keypad, F1 to F12) being declared
// in order, so Decale(Touche::A, 2) gives Touche::C.
Touche Decale(Touche premiere, int rang) {
    return Touche(int(premiere) + rang);
}

// The tests run in a fixed order: letters by keycode (the layout's letter), then digits, keypad
// and function keys by scancode, then arrows by place, then named keys by keycode, then the
// non-Latin fallback. Anything left is Autre, which traiteClavier drops.
Touche Traduit(SDL_Keycode code, SDL_Scancode position) {
    if (code >= SDLK_a && code <= SDLK_z) return Decale(Touche::A, code - SDLK_a);
    // Digits by their place on the top row: their unshifted characters depend on the layout.
    if (position >= SDL_SCANCODE_1 && position <= SDL_SCANCODE_9)
        return Decale(Touche::Chiffre1, position - SDL_SCANCODE_1);
    // SDL numbers the 0 key after the 9, so it cannot share the 1 to 9 range; keypad 0 is handled
    // the same way in the switch below.
    if (position == SDL_SCANCODE_0) return Touche::Chiffre0;
    // The keypad by place too: with NumLock off its keys name themselves Home, Up, Page Up...
    if (position >= SDL_SCANCODE_KP_1 && position <= SDL_SCANCODE_KP_9)
        return Decale(Touche::Pave1, position - SDL_SCANCODE_KP_1);
    if (position >= SDL_SCANCODE_F1 && position <= SDL_SCANCODE_F12)
        return Decale(Touche::F1, position - SDL_SCANCODE_F1);
    // Arrows go by place, as the keypad does, so that a layout's remapping does not move them.
    switch (position) {
        case SDL_SCANCODE_KP_0:
            return Touche::Pave0;
        case SDL_SCANCODE_KP_ENTER:
            return Touche::PaveEntree;
        case SDL_SCANCODE_UP:
            return Touche::Haut;
        case SDL_SCANCODE_DOWN:
            return Touche::Bas;
        case SDL_SCANCODE_LEFT:
            return Touche::Gauche;
        case SDL_SCANCODE_RIGHT:
            return Touche::Droite;
        default:
            break;
    }
    // These named keys are matched by the keycode the layout gives them, not by their place.
    switch (code) {
        case SDLK_RETURN:
            return Touche::Entree;
        case SDLK_ESCAPE:
            return Touche::Echap;
        case SDLK_SPACE:
            return Touche::Espace;
        case SDLK_TAB:
            return Touche::Tab;
        case SDLK_BACKSPACE:
            return Touche::Retour;
        case SDLK_DELETE:
            return Touche::Suppr;
        default:
            break;
    }
    // A layout without Latin letters (Cyrillic, Greek...): the letter of the key's place on a US keyboard.
    if (code >= 0x80 && !(code & SDLK_SCANCODE_MASK) && position >= SDL_SCANCODE_A &&
        position <= SDL_SCANCODE_Z)
        return Decale(Touche::A, position - SDL_SCANCODE_A);
    // Shift, Ctrl, media keys and anything else end here; the press is then never handed to a
    // window.
    return Touche::Autre;
}

// While a modal window is up it takes every key, whatever window the system names; otherwise the window
// named.
Forme* Destinataire(Uint32 idFenetre) {
    // The newest modal alone is considered: if it is hidden the key goes to nobody, never to the
    // window behind it.
    const interne::Etat& e = interne::etat();
    if (!e.modales.empty()) return e.modales.back()->visible() ? e.modales.back() : nullptr;
    // Windows whose id is 0 are skipped, so an event carrying id 0 matches no window.
    for (Forme* f : e.formes)
        if (f->visible() && f->idFenetre() != 0 && f->idFenetre() == idFenetre) return f;
    return nullptr;
}

}  // namespace

// Keypad and top-row digits give the same number, e.g. Pave7 and Chiffre7 both give 7; this counts
// on each range of ten being contiguous in the enum.
int AppuiTouche::chiffre() const {
    if (touche >= Touche::Chiffre0 && touche <= Touche::Chiffre9) return int(touche) - int(Touche::Chiffre0);
    if (touche >= Touche::Pave0 && touche <= Touche::Pave9) return int(touche) - int(Touche::Pave0);
    return -1;
}

namespace interne {

// Handlers run one at a time: a handler that pumps events while it waits lands here again and
// returns at once, leaving the rest of the queue to the outer loop.
void rendTouchesRemises() {
    Etat& e = etat();
    // Never one inside the handling of the one before: the waits it runs (a sound, a text) do not let the
    // next act out of turn; those handed back meanwhile follow.
    if (e.renduEnCours || e.touchesRetenues > 0) return;
    e.renduEnCours = true;
    // The guard lowers the flag even when a handler throws, so later calls are not blocked for
    // good.
    struct Fin {
        bool& enCours;
        ~Fin() { enCours = false; }
    } fin{e.renduEnCours};
    // touchesRetenues is checked again before each key: a handler that creates a RetientTouches
    // stops the keys after it from running.
    while (!e.touchesRemises.empty() && e.touchesRetenues == 0) {
        const auto [id, touche] = e.touchesRemises.front();
        e.touchesRemises.pop_front();
        Forme* f = Destinataire(id);
        // A key whose window is gone, or no longer takes keys, is dropped for good rather than
        // kept for later.
        if (!f || !f->KeyDown) continue;
        const auto gestionnaire = f->KeyDown;
        gestionnaire(touche);
    }
}

// Only presses are handled; releases, including those PousseTouche sends, are ignored.
void traiteClavier(const SDL_Event& ev) {
    if (ev.type != SDL_KEYDOWN) return;
    // A key handed back came first.
    rendTouchesRemises();
    Forme* f = Destinataire(ev.key.windowID);
    if (!f || !f->KeyDown) return;
    AppuiTouche a;
    a.touche = Traduit(ev.key.keysym.sym, ev.key.keysym.scancode);
    // An untranslated key goes no further, so its modifiers are never read.
    if (a.touche == Touche::Autre) return;
    const Uint16 mod = ev.key.keysym.mod;
    a.ctrl = (mod & KMOD_CTRL) != 0;
    a.maj = (mod & KMOD_SHIFT) != 0;
    a.alt = (mod & KMOD_ALT) != 0;
    a.repetition = ev.key.repeat != 0;
    // Copy: the handler may replace its own.
    const auto gestionnaire = f->KeyDown;
    gestionnaire(a);
}

// Text is routed like keys, so an open modal also takes all typed text.
void traiteTexte(const SDL_Event& ev) {
    Forme* f = Destinataire(ev.text.windowID);
    if (!f || !f->SaisieTexte) return;
    const auto gestionnaire = f->SaisieTexte;
    gestionnaire(ev.text.text);
}

}  // namespace interne

std::string PressePapiers() {
    if (!SDL_HasClipboardText()) return {};
    // SDL returns its own copy of the text; it is copied into the string before SDL_free releases
    // it.
    char* t = SDL_GetClipboardText();
    if (!t) return {};
    std::string s = t;
    SDL_free(t);
    return s;
}

void FixePressePapiers(const std::string& texte) {
    SDL_SetClipboardText(texte.c_str());
}

namespace {

// The codes a US layout gives for the key.
void CodesUs(Touche t, SDL_Keycode& code, SDL_Scancode& position) {
    // The inverse of Traduit: feeding these codes back through Traduit gives the same Touche.
    const int n = int(t);
    if (t >= Touche::A && t <= Touche::Z) {
        code = SDLK_a + (n - int(Touche::A));
        position = SDL_Scancode(SDL_SCANCODE_A + (n - int(Touche::A)));
    } else if (t >= Touche::Chiffre0 && t <= Touche::Chiffre9) {
        code = SDLK_0 + (n - int(Touche::Chiffre0));
        position = t == Touche::Chiffre0 ? SDL_SCANCODE_0
                                         : SDL_Scancode(SDL_SCANCODE_1 + (n - int(Touche::Chiffre1)));
    } else if (t >= Touche::Pave0 && t <= Touche::Pave9) {
        position = t == Touche::Pave0 ? SDL_SCANCODE_KP_0
                                      : SDL_Scancode(SDL_SCANCODE_KP_1 + (n - int(Touche::Pave1)));
        // The keypad's keycode is built from its scancode; Traduit reads keypad keys by place, so
        // the keycode is never used to tell them apart.
        code = SDL_SCANCODE_TO_KEYCODE(position);
    } else if (t >= Touche::F1 && t <= Touche::F12) {
        position = SDL_Scancode(SDL_SCANCODE_F1 + (n - int(Touche::F1)));
        code = SDL_SCANCODE_TO_KEYCODE(position);
    } else {
        struct Codes {
            Touche t;
            SDL_Scancode position;
            SDL_Keycode code;
        };
        static constexpr Codes autres[] = {
            {Touche::Entree, SDL_SCANCODE_RETURN, SDLK_RETURN},
            {Touche::PaveEntree, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER},
            {Touche::Echap, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
            {Touche::Espace, SDL_SCANCODE_SPACE, SDLK_SPACE},
            {Touche::Tab, SDL_SCANCODE_TAB, SDLK_TAB},
            {Touche::Retour, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE},
            {Touche::Suppr, SDL_SCANCODE_DELETE, SDLK_DELETE},
            {Touche::Haut, SDL_SCANCODE_UP, SDLK_UP},
            {Touche::Bas, SDL_SCANCODE_DOWN, SDLK_DOWN},
            {Touche::Gauche, SDL_SCANCODE_LEFT, SDLK_LEFT},
            {Touche::Droite, SDL_SCANCODE_RIGHT, SDLK_RIGHT},
        };
        // A key not in the table, such as Autre, keeps UNKNOWN and throws below.
        position = SDL_SCANCODE_UNKNOWN;
        for (const Codes& c : autres)
            if (c.t == t) {
                position = c.position;
                code = c.code;
            }
        if (position == SDL_SCANCODE_UNKNOWN) throw std::invalid_argument("PousseTouche : touche sans code");
    }
}

// The event is zero-filled first, so every field not set here reaches the pump as 0.
void PousseCle(const Forme& forme, Uint32 type, SDL_Keycode code, SDL_Scancode position, Uint16 mod,
               bool repetition) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.windowID = forme.idFenetre();
    ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.key.repeat = repetition ? 1 : 0;
    ev.key.keysym.sym = code;
    ev.key.keysym.scancode = position;
    ev.key.keysym.mod = mod;
    if (SDL_PushEvent(&ev) < 0) throw std::runtime_error(std::string("SDL_PushEvent : ") + SDL_GetError());
}

}  // namespace

void RemetTouche(const Forme& forme, const AppuiTouche& touche) {
    // The window id is stored, not the Forme: the target is looked up only when the key is handed
    // back, so a modal opened in the meantime takes it.
    interne::etat().touchesRemises.emplace_back(forme.idFenetre(), touche);
}

bool TouchesRemisesEnAttente() {
    return !interne::etat().touchesRemises.empty();
}

// A counter rather than a flag: holders may nest, and keys flow again only when the last one is
// destroyed.
RetientTouches::RetientTouches() {
    ++interne::etat().touchesRetenues;
}

RetientTouches::~RetientTouches() {
    --interne::etat().touchesRetenues;
}

// Both the press and the release are queued; modifiers use the left-hand key codes, which
// KMOD_CTRL, KMOD_SHIFT and KMOD_ALT all include.
void PousseTouche(const Forme& forme, Touche touche, bool ctrl, bool maj, bool alt) {
    SDL_Keycode code = 0;
    SDL_Scancode position = SDL_SCANCODE_UNKNOWN;
    CodesUs(touche, code, position);
    const Uint16 mod = Uint16((ctrl ? KMOD_LCTRL : 0) | (maj ? KMOD_LSHIFT : 0) | (alt ? KMOD_LALT : 0));
    PousseCle(forme, SDL_KEYDOWN, code, position, mod, false);
    PousseCle(forme, SDL_KEYUP, code, position, mod, false);
}

void PousseTexte(const Forme& forme, const std::string& texte) {
    // The input method hands text over in pieces that fit the event.
    for (size_t i = 0; i < texte.size();) {
        SDL_Event ev{};
        ev.type = SDL_TEXTINPUT;
        ev.text.windowID = forme.idFenetre();
        // One byte of the event's text buffer is kept for the terminating zero, which the
        // zero-filled event already holds.
        size_t n = std::min(texte.size() - i, sizeof ev.text.text - 1);
        // Never a character cut in two.
        while (n > 0 && i + n < texte.size() && (static_cast<unsigned char>(texte[i + n]) & 0xC0) == 0x80) --n;
        texte.copy(ev.text.text, n, i);
        i += n;
        if (SDL_PushEvent(&ev) < 0) throw std::runtime_error(std::string("SDL_PushEvent : ") + SDL_GetError());
    }
}

// A repeat is a press alone, with no modifiers and no release, and it is marked as the system's
// repeat.
void PousseRepetition(const Forme& forme, Touche touche) {
    SDL_Keycode code = 0;
    SDL_Scancode position = SDL_SCANCODE_UNKNOWN;
    CodesUs(touche, code, position);
    PousseCle(forme, SDL_KEYDOWN, code, position, 0, true);
}

}  // namespace plat
