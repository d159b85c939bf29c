// The gestures a test pushes: real SDL events, as the window system would send them, so they take the same
// path through the pump and the input routing as the player's.
#include "platform/gestes.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "platform/interne.h"

namespace plat {

using interne::etat;

namespace {
// Throws with SDL's message when SDL_PushEvent returns a negative value; a return of 0 (the event
// was filtered) passes without error.
void pousse(SDL_Event& ev) {
    if (SDL_PushEvent(&ev) < 0) throw std::runtime_error(std::string("SDL_PushEvent : ") + SDL_GetError());
}
// Translates the game's button mask to SDL's state mask: 3 (left and right) gives LMASK | RMASK,
// and any bits other than 1, 2 and 4 are dropped.
Uint32 etatSdl(int boutons) {
    Uint32 s = 0;
    if (boutons & BoutonGauche) s |= SDL_BUTTON_LMASK;
    if (boutons & BoutonDroit) s |= SDL_BUTTON_RMASK;
    if (boutons & BoutonMilieu) s |= SDL_BUTTON_MMASK;
    return s;
}
// Takes a single button: any value other than 2 or 4, a combined mask such as 3 included, becomes
// the left button.
Uint8 boutonSdl(int b) {
    return b == BoutonDroit ? SDL_BUTTON_RIGHT : b == BoutonMilieu ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
}
}  // namespace

void PousseDeplacement(const Forme& forme, int x, int y, int boutons) {
    // Zero-initialised so every field not set below, such as the timestamp, is 0.
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.windowID = forme.idFenetre();
    // Game pixels multiplied by the state's echelle: at echelle 2, a point (10, 5) is pushed as
    // (20, 10).
    ev.motion.x = x * etat().echelle;
    ev.motion.y = y * etat().echelle;
    ev.motion.state = etatSdl(boutons);
    pousse(ev);
}

void PousseAppui(const Forme& forme, int x, int y, int bouton) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.windowID = forme.idFenetre();
    ev.button.button = boutonSdl(bouton);
    ev.button.state = SDL_PRESSED;
    ev.button.clicks = 1;
    ev.button.x = x * etat().echelle;
    ev.button.y = y * etat().echelle;
    pousse(ev);
}

void PousseRelache(const Forme& forme, int x, int y, int bouton) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEBUTTONUP;
    ev.button.windowID = forme.idFenetre();
    ev.button.button = boutonSdl(bouton);
    ev.button.state = SDL_RELEASED;
    ev.button.clicks = 1;
    ev.button.x = x * etat().echelle;
    ev.button.y = y * etat().echelle;
    pousse(ev);
}

void PousseClic(const Forme& forme, int x, int y, int bouton) {
    // The order a player's click produces: a motion with no button held, then the press and the
    // release at the same point.
    PousseDeplacement(forme, x, y);
    PousseAppui(forme, x, y, bouton);
    PousseRelache(forme, x, y, bouton);
}

void PousseFermeture(const Forme& forme) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = forme.idFenetre();
    // Only the window id and the event kind are set; the window system's close request carries
    // nothing more.
    ev.window.event = SDL_WINDOWEVENT_CLOSE;
    pousse(ev);
}

}  // namespace plat
