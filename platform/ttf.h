// SDL2_ttf, loaded when the first font opens rather than by the loader at start: neither it nor the ten
// libraries it draws in (FreeType, HarfBuzz, GLib...) are on the way to the intro, which shows no text.
#pragma once

#include <SDL_ttf.h>

namespace plat::interne {

struct Ttf {
    decltype(&TTF_Init) Init;
    decltype(&TTF_WasInit) WasInit;
    decltype(&TTF_Quit) Quit;
    decltype(&TTF_OpenFont) OpenFont;
    decltype(&TTF_CloseFont) CloseFont;
    decltype(&TTF_FontLineSkip) FontLineSkip;
    decltype(&TTF_SizeUTF8) SizeUTF8;
    decltype(&TTF_RenderUTF8_Blended) RenderUTF8_Blended;
};

// Loads the library at the first call; throws when it cannot.
const Ttf& ttf();
// The library if a font was ever opened, without loading it.
const Ttf* ttfSiCharge();

}  // namespace plat::interne
