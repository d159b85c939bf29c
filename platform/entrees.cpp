// Input routing: mouse and window events to the window and the control that take them (a modal window
// first), the press capture, the control under the pointer and the pointer's shape, the drag strip. Apart
// from the pump, which only hands events over, and from the keyboard (clavier.cpp).
#include <SDL.h>

#include <algorithm>

#include "platform/interne.h"

namespace plat {
namespace interne {

void oublieControle(Controle* c) {
    Etat& e = etat();
    if (e.capture == c) {
        e.capture = nullptr;
        e.boutonsTenus = 0;
    }
    if (e.survol == c) {
        e.survol = nullptr;
        e.bulleVisible = false;
    }
}

void oublieForme(Forme* f) {
    Etat& e = etat();
    std::erase(e.formes, f);
    std::erase(e.modales, f);
    if (e.formeSurvol == f) {
        e.formeSurvol = nullptr;
        e.survol = nullptr;
        e.bulleVisible = false;
    }
    if (e.capture && e.capture->forme() == f) {
        e.capture = nullptr;
        e.boutonsTenus = 0;
    }
}

namespace {
// The system pointers are made on first use: the window system's theme lookup delays the intro otherwise.
SDL_Cursor* pointeurSysteme(SDL_Cursor*& c, SDL_SystemCursor genre) {
    if (!c) c = SDL_CreateSystemCursor(genre);
    return c;
}
}  // namespace

void metAJourPointeur() {
    Etat& e = etat();
    if (!e.video) return;
    SDL_Cursor* voulu = nullptr;
    if (e.pointeurEcran == 11) {
        voulu = pointeurSysteme(e.curseurSablier, SDL_SYSTEM_CURSOR_WAIT);
    } else if (e.survol) {
        switch (e.survol->pointeur) {
            case Pointeur::Jeu: voulu = e.curseurJeu; break;
            case Pointeur::Deplacement: voulu = pointeurSysteme(e.curseurDeplacement, SDL_SYSTEM_CURSOR_SIZEALL); break;
            case Pointeur::Defaut: break;
        }
    }
    if (!voulu) voulu = pointeurSysteme(e.curseurFleche, SDL_SYSTEM_CURSOR_ARROW);
    if (voulu && SDL_GetCursor() != voulu) SDL_SetCursor(voulu);
}

}  // namespace interne

using interne::etat;

namespace {

Forme* formeDeFenetre(Uint32 id) {
    for (Forme* f : etat().formes)
        if (f->fenetre() && SDL_GetWindowID(f->fenetre()) == id) return f;
    return nullptr;
}

int masqueBoutons(Uint32 etatSdl) {
    int b = 0;
    if (etatSdl & SDL_BUTTON_LMASK) b |= BoutonGauche;
    if (etatSdl & SDL_BUTTON_RMASK) b |= BoutonDroit;
    if (etatSdl & SDL_BUTTON_MMASK) b |= BoutonMilieu;
    return b;
}

int boutonJeu(Uint8 sdl) {
    switch (sdl) {
        case SDL_BUTTON_LEFT: return BoutonGauche;
        case SDL_BUTTON_RIGHT: return BoutonDroit;
        case SDL_BUTTON_MIDDLE: return BoutonMilieu;
        default: return 0;
    }
}

// While a modal window is up, only it answers input.
bool recoitEntrees(const Forme* f) {
    const auto& m = etat().modales;
    return f && f->visible() && (m.empty() || m.back() == f);
}

void changeSurvol(Forme* f, Controle* c, int x, int y) {
    interne::Etat& e = etat();
    if (c != e.survol) {
        if (e.bulleVisible && e.formeSurvol) e.formeSurvol->salit();
        e.survol = c;
        e.formeSurvol = f;
        e.bulleVisible = false;
        e.survolDepuis = Timer();
        interne::metAJourPointeur();
    }
    e.survolX = x;
    e.survolY = y;
}

}  // namespace

namespace interne {

void traiteSouris(const SDL_Event& ev) {
    interne::Etat& e = etat();
    Uint32 id = 0;
    int x = 0, y = 0;
    if (ev.type == SDL_MOUSEMOTION) {
        id = ev.motion.windowID;
        x = ev.motion.x;
        y = ev.motion.y;
    } else {
        id = ev.button.windowID;
        x = ev.button.x;
        y = ev.button.y;
    }
    Forme* f = formeDeFenetre(id);
    // A press on a window that a modal one keeps waiting brings the modal window back in front of it, at the
    // press's own time: a window manager that guards the focus grants it to what the player just did.
    if (ev.type == SDL_MOUSEBUTTONDOWN && f && f->visible() && !recoitEntrees(f) && !e.modales.empty())
        interne::ActiveX(e.modales.back()->fenetre(), interne::TempsUtilisateurX(f->fenetre()));
    // A release always ends the press, even when it lands on a window that no longer answers
    // (a modal window opened by the press itself): a stale capture would steal the next clicks.
    if (ev.type == SDL_MOUSEBUTTONUP && !recoitEntrees(f)) {
        e.boutonsTenus &= ~boutonJeu(ev.button.button);
        if (e.boutonsTenus == 0) e.capture = nullptr;
        return;
    }
    if (!recoitEntrees(f)) return;
    if (e.capture && e.capture->forme() != f) {
        e.capture = nullptr;
        e.boutonsTenus = 0;
    }
    x /= e.echelle;
    y /= e.echelle;
    Controle* sous = f->controleSous(x, y);

    if (ev.type == SDL_MOUSEMOTION) {
        changeSurvol(f, sous, x, y);
        Controle* cible = e.capture ? e.capture : sous;
        const int boutons = masqueBoutons(ev.motion.state);
        if (cible && cible->MouseMove) cible->MouseMove(boutons, x - cible->gaucheForme(), y - cible->hautForme());
        return;
    }

    const int b = boutonJeu(ev.button.button);
    if (!b) return;
    if (e.bulleVisible) {
        e.bulleVisible = false;
        f->salit();
    }
    e.survolDepuis = Timer() + 3600;  // no tooltip again until the pointer moves on
    if (ev.type == SDL_MOUSEBUTTONDOWN) {
        if (!e.capture) e.capture = sous;
        e.boutonsTenus |= b;
        Controle* cible = e.capture;
        if (cible && cible->MouseDown) cible->MouseDown(b, x - cible->gaucheForme(), y - cible->hautForme());
    } else {
        Controle* cible = e.capture ? e.capture : sous;
        e.boutonsTenus &= ~b;
        if (e.boutonsTenus == 0) e.capture = nullptr;
        if (cible && cible->MouseUp) cible->MouseUp(b, x - cible->gaucheForme(), y - cible->hautForme());
        // The handler may have destroyed the control: look it up again before the click.
        if (b == BoutonGauche && cible && cible == f->controleSous(x, y) && cible->Click) cible->Click();
    }
}

// A second copy was launched: our windows come to the front, restored if minimised, the modal one on top
// with the focus.
void AuPremierPlan(unsigned long temps) {
    const interne::Etat& e = etat();
    Forme* principale = nullptr;
    for (Forme* f : e.formes)
        if (!principale && f->visible() && f->fenetre() && !f->modale()) principale = f;
    Forme* cible = e.modales.empty() ? principale : e.modales.back();
    if (principale && principale != cible) interne::ActiveX(principale->fenetre(), temps);
    if (cible) interne::ActiveX(cible->fenetre(), temps);
}

void traiteFenetre(const SDL_Event& ev) {
    Forme* f = formeDeFenetre(ev.window.windowID);
    if (!f) return;
    switch (ev.window.event) {
        case SDL_WINDOWEVENT_MOVED:
            f->surDeplacement(ev.window.data1, ev.window.data2);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            if (f->surFermeture && recoitEntrees(f)) f->surFermeture();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            if (etat().formeSurvol == f) changeSurvol(f, nullptr, 0, 0);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            f->salit();
            break;
        default:
            break;
    }
}

}  // namespace interne

namespace {
// Asked by SDL on a left press only, before the press is recorded: any button already held means another
// button came first, which must not drag.
SDL_HitTestResult testeDeplacement(SDL_Window*, const SDL_Point* p, void* donnees) {
    const Forme* f = static_cast<const Forme*>(donnees);
    const interne::Etat& e = interne::etat();
    if (!e.modales.empty() || SDL_GetMouseState(nullptr, nullptr) != 0) return SDL_HITTEST_NORMAL;
    const int k = e.echelle;
    if (f->zoneDeplacement() && f->zoneDeplacement()->contient(p->x / k, p->y / k))
        return SDL_HITTEST_DRAGGABLE;
    return SDL_HITTEST_NORMAL;
}
}  // namespace

void interne::accrocheZoneDeplacement(Forme& f) { SDL_SetWindowHitTest(f.fenetre(), testeDeplacement, &f); }

}  // namespace plat
