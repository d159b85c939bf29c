// Window outlines handed to the X server as bands of rectangles (the SHAPE extension).
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/extensions/shape.h>
#include <dlfcn.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/interne.h"

namespace plat::interne {

bool PiloteX() {
    const char* pilote = SDL_GetCurrentVideoDriver();
    return pilote && std::strcmp(pilote, "x11") == 0;
}

// SDL's shaped windows turn the outline into a bitmap pixel by pixel, milliseconds the intro waits for; the
// outline is a few dozen rectangles. The SHAPE calls are libXext's, which SDL's X11 video already brings in:
// looked up there rather than linked, the game depends on SDL alone.
bool ContourX(SDL_Window* fenetre, const std::vector<unsigned char>& masque, int w, int h, int echelle) {
    using Interroge = Bool (*)(Display*, int*, int*);
    using Combine = void (*)(Display*, ::Window, int, int, int, XRectangle*, int, int, int);
    static const auto interroge = reinterpret_cast<Interroge>(dlsym(RTLD_DEFAULT, "XShapeQueryExtension"));
    static const auto combine = reinterpret_cast<Combine>(dlsym(RTLD_DEFAULT, "XShapeCombineRectangles"));
    if (!interroge || !combine) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(fenetre, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    int evenement = 0, erreur = 0;
    if (!interroge(info.info.x11.display, &evenement, &erreur)) return false;

    // The spans of each row; rows with the same spans make one band, as the server stores them.
    std::vector<XRectangle> rectangles;
    std::vector<std::pair<int, int>> bande, ligne;
    int debut = 0;
    for (int y = 0; y <= h; ++y) {
        ligne.clear();
        for (int x = 0; y < h && x < w;) {
            const unsigned char* l = masque.data() + size_t(y) * size_t(w);
            if (!l[x]) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < w && l[x]) ++x;
            ligne.emplace_back(x0, x);
        }
        if (y < h && ligne == bande) continue;
        for (const auto& [x0, x1] : bande)
            rectangles.push_back({static_cast<short>(x0 * echelle), static_cast<short>(debut * echelle),
                                  static_cast<unsigned short>((x1 - x0) * echelle),
                                  static_cast<unsigned short>((y - debut) * echelle)});
        bande.swap(ligne);
        debut = y;
    }
    combine(info.info.x11.display, info.info.x11.window, ShapeBounding, 0, 0, rectangles.data(),
            static_cast<int>(rectangles.size()), ShapeSet, YXBanded);
    return true;
}

}  // namespace plat::interne
