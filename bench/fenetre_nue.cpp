// quelvorn-bench-fenetre-nue: the reference of the measures, a bare SDL window of the intro's size on the
// software framebuffer, filled once and left waiting. Centred, or at the screen position given; twice as large
// (or more) under QUELVORN_ECHELLE, as the game's intro is.
// Usage: quelvorn-bench-fenetre-nue [x y]
#include <SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    const int x = argc > 2 ? std::atoi(argv[1]) : SDL_WINDOWPOS_CENTERED;
    const int y = argc > 2 ? std::atoi(argv[2]) : SDL_WINDOWPOS_CENTERED;
    const char* echelle = std::getenv("QUELVORN_ECHELLE");
    const int k = echelle && std::atoi(echelle) >= 1 && std::atoi(echelle) <= 4 ? std::atoi(echelle) : 1;
    SDL_Window* w = SDL_CreateWindow("nue", x, y, 640 * k, 480 * k, 0);
    if (!w) return 1;
    SDL_Surface* s = SDL_GetWindowSurface(w);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0x21, 0x4D, 0x4B));
    SDL_UpdateWindowSurface(w);
    SDL_Event e;
    while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {
    }
    return 0;
}
