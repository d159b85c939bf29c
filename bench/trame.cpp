// quelvorn-bench-trame: time to compose the game window (background, eight surfaces and the click areas
// over them) and present it on the software framebuffer, in a private Xvfb; and, for reference, the same
// window's framebuffer presented alone, as a bare SDL window would.
// Usage: quelvorn-bench-trame <build folder> [frames, default 1000]
// Prints "key: value" lines; times in milliseconds.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/frmBase.h"
#include "platform/affichage.h"
#include "shell/modVorn.h"
#include "shell/polices.h"
#include "tests/x11/pilote.h"

namespace vorn::pilote {
namespace {

void Mesure(const std::filesystem::path& construction, int trames) {
    const ServeurX serveur;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_VIDEODRIVER");
    FixeChemins(construction.string());
    plat::Initialise(800, 600);
    std::vector<double> ms, seul;
    {
        FrmBase base;
        base.FormeFenetre();
        base.ChargeImages();
        base.Show();
        for (int i = 0; i < 20; ++i) plat::DoEvents();
        for (int i = 0; i < trames; ++i) {
            base.salit();
            const double t0 = Maintenant();
            base.presente();
            ms.push_back(1000 * (Maintenant() - t0));
        }
        for (int i = 0; i < trames; ++i) {
            const double t0 = Maintenant();
            SDL_UpdateWindowSurface(base.fenetre());
            seul.push_back(1000 * (Maintenant() - t0));
        }
    }
    OubliePolices();
    plat::Termine();
    std::sort(ms.begin(), ms.end());
    std::sort(seul.begin(), seul.end());
    std::printf("trame_ms: %.3f\n", ms[ms.size() / 2]);
    std::printf("trame_presentee_seule_ms: %.3f\n", seul[seul.size() / 2]);
    std::printf("trame_p90_ms: %.3f\n", ms[ms.size() * 9 / 10]);
    std::printf("trames: %zu\n", ms.size());
}

}  // namespace
}  // namespace vorn::pilote

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage : quelvorn-bench-trame <dossier de construction> [trames]\n");
        return 2;
    }
    try {
        vorn::pilote::Mesure(std::filesystem::absolute(argv[1]),
                             argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quelvorn-bench-trame : %s\n", e.what());
        return 1;
    }
    return 0;
}
