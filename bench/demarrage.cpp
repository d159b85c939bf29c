// quelvorn-bench-demarrage: time from starting the game to the X server mapping its intro window, seen from
// another X client in a private Xvfb. A fresh settings folder each run, as on a first start. Each run is
// paired with one of a bare SDL window (quelvorn-bench-fenetre-nue), so that both meet the same load.
// Usage: quelvorn-bench-demarrage <build folder> [runs, default 11] [scale 1 or 2]
// Prints "key: value" lines; times in milliseconds.
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/x11/pilote.h"

namespace vorn::pilote {
namespace {

double UnDemarrage(Display* d, const std::filesystem::path& programme, int k) {
    std::string modele = (std::filesystem::temp_directory_path() / "quelvorn-demarrage-XXXXXX").string();
    if (!mkdtemp(modele.data())) throw Echec("dossier temporaire impossible");
    const std::filesystem::path dossier = modele;
    setenv("XDG_CONFIG_HOME", (dossier / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dossier / "donnees").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dossier.c_str(), 1);
    XEvent ev;
    while (XPending(d)) XNextEvent(d, &ev);

    const double t0 = Maintenant();
    const pid_t pid = Lance({programme.string()});
    double t1 = -1;
    while (t1 < 0 && Maintenant() - t0 < 10) {
        pollfd p{ConnectionNumber(d), POLLIN, 0};
        poll(&p, 1, 100);
        while (t1 < 0 && XPending(d)) {
            XNextEvent(d, &ev);
            if (ev.type != MapNotify) continue;
            // The intro is the first window of its size; anything else the toolkit maps does not count.
            XWindowAttributes a;
            if (XGetWindowAttributes(d, ev.xmap.window, &a) && a.width == 640 * k && a.height == 480 * k)
                t1 = Maintenant();
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::error_code ec;
    std::filesystem::remove_all(dossier, ec);
    if (t1 < 0) throw Echec("la fenêtre d'introduction n'est pas apparue en 10 s");
    return 1000 * (t1 - t0);
}

void Mesure(const std::filesystem::path& construction, int essais, int k) {
    // At scale 2, a screen where twice the board fits, the scale imposed to both programs.
    const ServeurX serveur(k == 1 ? "1280x1024" : "1700x1300");
    setenv("QUELVORN_ECHELLE", std::to_string(k).c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("QUELVORN_GRAINE");
    Display* d = XOpenDisplay(nullptr);
    if (!d) throw Echec("pas d'écran X");
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    std::vector<double> jeu, nue;
    for (int i = 0; i < essais; ++i) {
        jeu.push_back(UnDemarrage(d, construction / "quelvorn", k));
        nue.push_back(UnDemarrage(d, construction / "quelvorn-bench-fenetre-nue", k));
    }
    XCloseDisplay(d);
    // Each game start against the bare window started right after it: the load of the moment cancels out.
    std::vector<double> rapports;
    for (size_t i = 0; i < jeu.size(); ++i) rapports.push_back(jeu[i] / nue[i]);
    for (auto* v : {&jeu, &nue, &rapports}) std::sort(v->begin(), v->end());
    const char* e = k == 1 ? "" : "_e2";
    std::printf("demarrage%s_ms: %.1f\n", e, jeu[jeu.size() / 2]);
    std::printf("demarrage%s_min_max_ms: %.1f %.1f\n", e, jeu.front(), jeu.back());
    std::printf("demarrage%s_fenetre_nue_ms: %.1f\n", e, nue[nue.size() / 2]);
    std::printf("demarrage%s_essais: %zu\n", e, jeu.size());
    std::printf("demarrage%s_rapport_paires: %.2f\n", e, rapports[rapports.size() / 2]);
}

}  // namespace
}  // namespace vorn::pilote

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage : quelvorn-bench-demarrage <dossier de construction> [essais] [échelle 1|2]\n");
        return 2;
    }
    try {
        vorn::pilote::Mesure(std::filesystem::absolute(argv[1]),
                             argc > 2 ? std::max(1, std::atoi(argv[2])) : 11, argc > 3 && std::atoi(argv[3]) == 2 ? 2 : 1);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quelvorn-bench-demarrage : %s\n", e.what());
        return 1;
    }
    return 0;
}
