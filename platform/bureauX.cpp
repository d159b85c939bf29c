// The desktop under X11, where SDL says nothing: modal dialogs, the launcher's startup notification, bringing
// a window to the front, the scale the desktop asks for.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/interne.h"

namespace plat::interne {

namespace {

bool FenetreX(SDL_Window* fenetre, Display*& d, Window& w) {
    if (!fenetre || !PiloteX()) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(fenetre, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    d = info.info.x11.display;
    w = info.info.x11.window;
    return true;
}

Atom Atome(Display* d, const char* nom) {
    return XInternAtom(d, nom, False);
}

// The first 32-bit item of a window's property, if it has one of that type.
std::optional<unsigned long> Valeur(Display* d, Window w, const char* nom, Atom typeVoulu) {
    Atom type = None;
    int format = 0;
    unsigned long n = 0, reste = 0;
    unsigned char* valeur = nullptr;
    std::optional<unsigned long> r;
    if (XGetWindowProperty(d, w, Atome(d, nom), 0, 1, False, typeVoulu, &type, &format, &n, &reste,
                           &valeur) == Success &&
        valeur && format == 32 && n == 1)
        r = *reinterpret_cast<unsigned long*>(valeur);
    if (valeur) XFree(valeur);
    return r;
}

bool GestionnaireDeFenetres(Display* d) {
    return Valeur(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).has_value();
}

// The startup-notification message: space, quote and backslash escaped, sent 20 bytes at a time with its
// final zero.
void EnvoieFinDemarrage(Display* d, Window emetteur, const std::string& id) {
    std::string message = "remove: ID=";
    for (char c : id) {
        if (c == ' ' || c == '"' || c == '\\') message += '\\';
        message += c;
    }
    message += '\0';
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = d;
    e.xclient.window = emetteur;
    e.xclient.format = 8;
    const Atom debut = Atome(d, "_NET_STARTUP_INFO_BEGIN"), suite = Atome(d, "_NET_STARTUP_INFO");
    for (size_t i = 0; i < message.size(); i += 20) {
        e.xclient.message_type = i == 0 ? debut : suite;
        std::memset(e.xclient.data.b, 0, sizeof e.xclient.data.b);
        std::memcpy(e.xclient.data.b, message.data() + i, std::min<size_t>(20, message.size() - i));
        XSendEvent(d, DefaultRootWindow(d), False, PropertyChangeMask, &e);
    }
    XFlush(d);
}

}  // namespace

bool IconesX(SDL_Window* fenetre, const std::vector<SDL_Surface*>& icones) {
    Display* d = nullptr;
    Window w = 0;
    if (icones.empty() || !FenetreX(fenetre, d, w)) return false;
    // Width, height, then the ARGB pixels, for each size. Xlib takes 32-bit items as longs: all six sizes at
    // once would be 700 KB of new pages at every window made, so they go a few thousand at a time.
    std::array<long, 8192> lot;
    size_t n = 0;
    int mode = PropModeReplace;
    const Atom icone = Atome(d, "_NET_WM_ICON");
    const auto envoie = [&] {
        XChangeProperty(d, w, icone, XA_CARDINAL, 32, mode, reinterpret_cast<const unsigned char*>(lot.data()),
                        static_cast<int>(n));
        mode = PropModeAppend;
        n = 0;
    };
    const auto ajoute = [&](long v) {
        lot[n++] = v;
        if (n == lot.size()) envoie();
    };
    for (SDL_Surface* s : icones) {
        if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_LockSurface(s) != 0) continue;
        ajoute(s->w);
        ajoute(s->h);
        for (int y = 0; y < s->h; ++y) {
            const auto* ligne = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) ajoute(static_cast<long>(ligne[x]));
        }
        SDL_UnlockSurface(s);
    }
    if (n > 0) envoie();
    XFlush(d);
    return mode == PropModeAppend;
}

int EchelleXft() {
    if (!PiloteX()) return 0;
    // SDL gives its connection only through a window: a hidden one, never mapped, is enough to read the
    // desktop's resources.
    SDL_Window* sonde = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    Display* d = nullptr;
    Window w = 0;
    int echelle = 0;
    if (FenetreX(sonde, d, w)) {
        if (const char* dpi = XGetDefault(d, "Xft", "dpi")) {
            const long v = std::strtol(dpi, nullptr, 10);
            if (v > 0 && v < 96 * 16) echelle = int((v + 48) / 96);
        }
    }
    if (sonde) SDL_DestroyWindow(sonde);
    return echelle;
}

void DecoreModaleX(SDL_Window* fenetre) {
    Display* d = nullptr;
    Window w = 0;
    if (!FenetreX(fenetre, d, w)) return;
    // Read by the window manager when the window is mapped: added to the states SDL wrote at creation.
    const Atom modal = Atome(d, "_NET_WM_STATE_MODAL"), dialogue = Atome(d, "_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(d, w, Atome(d, "_NET_WM_STATE"), XA_ATOM, 32, PropModeAppend,
                    reinterpret_cast<const unsigned char*>(&modal), 1);
    XChangeProperty(d, w, Atome(d, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dialogue), 1);
    XFlush(d);
}

void MarqueDemarrageX(SDL_Window* fenetre, const std::string& id) {
    Display* d = nullptr;
    Window w = 0;
    if (id.empty() || !FenetreX(fenetre, d, w)) return;
    XChangeProperty(d, w, Atome(d, "_NET_STARTUP_ID"), Atome(d, "UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(id.data()), int(id.size()));
}

void FinDemarrageX(SDL_Window* fenetre, const std::string& id) {
    if (id.empty()) return;
    Display* d = nullptr;
    Window w = 0;
    if (FenetreX(fenetre, d, w)) {
        EnvoieFinDemarrage(d, w, id);
        return;
    }
    // A second copy has no window of its own: a connection and an input-only window for the message.
    if (fenetre || !std::getenv("DISPLAY")) return;
    Display* propre = XOpenDisplay(nullptr);
    if (!propre) return;
    XSetWindowAttributes attributs{};
    attributs.override_redirect = True;
    const Window emetteur = XCreateWindow(propre, DefaultRootWindow(propre), -1, -1, 1, 1, 0, CopyFromParent,
                                          InputOnly, CopyFromParent, CWOverrideRedirect, &attributs);
    EnvoieFinDemarrage(propre, emetteur, id);
    XDestroyWindow(propre, emetteur);
    XCloseDisplay(propre);
}

unsigned long TempsUtilisateurX(SDL_Window* fenetre) {
    Display* d = nullptr;
    Window w = 0;
    if (!FenetreX(fenetre, d, w)) return 0;
    // SDL writes it on the window at each press, before handing the press over: our request goes after it.
    return Valeur(d, w, "_NET_WM_USER_TIME", XA_CARDINAL).value_or(0);
}

void RendFocusX(SDL_Window* proprietaire) {
    Display* d = nullptr;
    Window w = 0;
    if (!FenetreX(proprietaire, d, w) || GestionnaireDeFenetres(d)) return;
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) XSetInputFocus(d, w, RevertToParent, CurrentTime);
    XFlush(d);
}

void ActiveX(SDL_Window* fenetre, unsigned long temps) {
    Display* d = nullptr;
    Window w = 0;
    if (!FenetreX(fenetre, d, w)) {
        if (!fenetre) return;
        if (SDL_GetWindowFlags(fenetre) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(fenetre);
        SDL_RaiseWindow(fenetre);
        return;
    }
    if (GestionnaireDeFenetres(d)) {
        // The window manager's own request: it raises, gives the focus, and restores a minimised window.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.display = d;
        e.xclient.window = w;
        e.xclient.message_type = Atome(d, "_NET_ACTIVE_WINDOW");
        e.xclient.format = 32;
        e.xclient.data.l[0] = 1;  // from an application
        e.xclient.data.l[1] = long(temps ? temps : CurrentTime);
        XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else {
        XWindowAttributes a{};
        XGetWindowAttributes(d, w, &a);
        XMapRaised(d, w);
        if (a.map_state == IsViewable) XSetInputFocus(d, w, RevertToParent, CurrentTime);
    }
    XFlush(d);
}

}  // namespace plat::interne
