// SDL's start-up and shutdown, the choice of the display scale, and the layer's one shared state: what runs
// once per process, before the first window and after the last.
#include "platform/affichage.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/interne.h"
#include "platform/ttf.h"
#include "platform/langue.h"

namespace plat {
namespace interne {

Etat& etat() {
    static Etat e;
    return e;
}

}  // namespace interne

using interne::etat;

namespace {

// While SDL starts its video: the class name the window system gives our windows, which the desktop entry
// names as StartupWMClass. Not passed on to the programs we start.
class ClasseFenetres {
  public:
    ClasseFenetres() {
        for (auto& [nom, avant] : variables_) {
            if (const char* v = std::getenv(nom)) avant = v;
            setenv(nom, QUELVORN_CLASSE_FENETRES, 1);
        }
    }
    ~ClasseFenetres() {
        for (auto& [nom, avant] : variables_)
            if (avant)
                setenv(nom, avant->c_str(), 1);
            else
                unsetenv(nom);
    }

  private:
    std::pair<const char*, std::optional<std::string>> variables_[2] = {{"SDL_VIDEO_X11_WMCLASS", {}},
                                                                        {"SDL_VIDEO_WAYLAND_WMCLASS", {}}};
};

int Entier(const char* texte) {
    if (!texte || !*texte) return 0;
    char* fin = nullptr;
    const long v = std::strtol(texte, &fin, 10);
    return *fin == '\0' && v > 0 && v <= 16 ? int(v) : 0;
}

void ChoisitEchelle(int largeurMax, int hauteurMax) {
    SDL_Rect u{0, 0, largeurMax, hauteurMax};
    if (SDL_GetDisplayUsableBounds(0, &u) != 0) SDL_GetDisplayBounds(0, &u);
    const int tient = std::max(1, std::min(u.w / largeurMax, u.h / hauteurMax));
    const char* voulu = std::getenv("QUELVORN_ECHELLE");
    const int impose = Entier(voulu);
    int k = impose;
    // The desktop's resources are read through a window of their own: not when nothing larger would fit.
    if (!k && tient > 1) k = Entier(std::getenv("GDK_SCALE"));
    if (!k && tient > 1) k = interne::EchelleXft();
    k = std::clamp(k, 1, tient);
    if (impose > tient)
        std::fprintf(
            stderr,
            plat::Tr("QuelVorn : QUELVORN_ECHELLE=%s ne tient pas sur l'écran (%d x %d utilisables), échelle %d\n"),
            voulu, u.w, u.h, k);
    etat().echelle = k;
    // Even scales compose from the scale-2 pictures, odd ones from the scale-1 pictures.
    DefinitEchelleImages(k % 2 == 0 ? 2 : 1);
}

}  // namespace

void Initialise(int largeurMax, int hauteurMax) {
    interne::Etat& e = etat();
    if (e.initialise) return;
    // The software framebuffer: fast for rectangle copies, light in memory, and it keeps shaped windows.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A turn-based game left at its menu must not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // What is kept between runs (settings, options, records, the campaign at its last step) is written
    // atomically as it changes: a terminate, hang-up or interrupt signal may end the process at once, as it
    // does for any program (a logout must not hang on us).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    {
        const ClasseFenetres classe;
        // No SDL_INIT_TIMER: its thread would start for nothing, the game's timers are its own.
        if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("SDL : ") + SDL_GetError());
    }
    // With no display SDL falls back on its offscreen driver: the game would run unseen, holding the lock.
    const char* pilote = SDL_getenv("SDL_VIDEODRIVER");
    if (!EcranReel() && !(pilote && *pilote)) {
        SDL_Quit();
        throw std::runtime_error(
            plat::Tr("aucun écran : lancez le jeu dans une session graphique (DISPLAY ou WAYLAND_DISPLAY)"));
    }
    e.video = true;
    ChoisitEchelle(largeurMax, hauteurMax);
    e.initialise = true;
}

void Termine() {
    interne::Etat& e = etat();
    if (!e.initialise) return;
    for (SDL_Cursor* c : {e.curseurJeu, e.curseurFleche, e.curseurDeplacement, e.curseurSablier})
        if (c) SDL_FreeCursor(c);
    e.curseurJeu = e.curseurFleche = e.curseurDeplacement = e.curseurSablier = nullptr;
    for (SDL_Surface* s : e.icones) SDL_FreeSurface(s);
    e.icones.clear();
    e.policeBulles.reset();
    if (const interne::Ttf* t = interne::ttfSiCharge()) t->Quit();
    SDL_Quit();
    e.initialise = false;
    e.video = false;
}

bool EcranReel() {
    const char* pilote = SDL_GetCurrentVideoDriver();
    if (!pilote) return false;
    const std::string p = pilote;
    return p != "offscreen" && p != "dummy";
}

}  // namespace plat
