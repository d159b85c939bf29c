// SDL2_ttf through SDL's own loader, on first use.
#include "platform/ttf.h"

#include <SDL.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace plat::interne {

namespace {
// Plain function pointers, never destroyed: a font released at exit still finds them.
std::optional<Ttf> charge;
static_assert(std::is_trivially_destructible_v<std::optional<Ttf>>);

template <class F>
void lie(void* bibliotheque, F& fonction, const char* nom) {
    fonction = reinterpret_cast<F>(SDL_LoadFunction(bibliotheque, nom));
    if (!fonction) throw std::runtime_error(std::string("SDL2_ttf sans ") + nom);
}
}  // namespace

const Ttf& ttf() {
    if (charge) return *charge;
    // The soname the game was built against; kept loaded to the end of the process.
    void* b = SDL_LoadObject("libSDL2_ttf-2.0.so.0");
    if (!b) throw std::runtime_error(std::string("bibliothèque SDL2_ttf introuvable : ") + SDL_GetError());
    Ttf t{};
    lie(b, t.Init, "TTF_Init");
    lie(b, t.WasInit, "TTF_WasInit");
    lie(b, t.Quit, "TTF_Quit");
    lie(b, t.OpenFont, "TTF_OpenFont");
    lie(b, t.CloseFont, "TTF_CloseFont");
    lie(b, t.FontLineSkip, "TTF_FontLineSkip");
    lie(b, t.SizeUTF8, "TTF_SizeUTF8");
    lie(b, t.RenderUTF8_Blended, "TTF_RenderUTF8_Blended");
    charge = t;
    return *charge;
}

const Ttf* ttfSiCharge() {
    return charge ? &*charge : nullptr;
}

}  // namespace plat::interne
