// quelvorn-bench-partie: the game's CPU while it waits at the menu and for the player's shot, the shared
// objects it has mapped once the menu shows, and its peak resident memory over a whole combat played to
// victory, in a private Xvfb with real clicks. A bare SDL window runs beside it all along, out of the game's
// way, and is measured at the same moments: the reference under the same load.
// Usage: quelvorn-bench-partie <build folder> [seconds per idle measure, default 20]
// Prints "key: value" lines; "_nue" for the bare window.
#include "tests/x11/partie.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vorn::pilote {
namespace {

// A seed whose battle the player wins with one shot per enemy ship cell.
constexpr unsigned long long graine = 12;

// Percent of one core used by the game and by the bare window over the same seconds.
void ChargeSur(pid_t jeu, pid_t nue, double secondes, const char* cle) {
    const double j0 = TempsProcesseur(jeu), n0 = TempsProcesseur(nue), m0 = Maintenant();
    Dors(secondes);
    const double duree = Maintenant() - m0;
    std::printf("%s: %.2f\n%s_nue: %.2f\n", cle, 100.0 * (TempsProcesseur(jeu) - j0) / duree, cle,
                100.0 * (TempsProcesseur(nue) - n0) / duree);
    std::fflush(stdout);
}

// The bare window, in the screen's bottom-right corner, clear of every window of the game.
class FenetreNue {
  public:
    explicit FenetreNue(const std::filesystem::path& construction)
        : pid(Lance({(construction / "quelvorn-bench-fenetre-nue").string(), "1100", "900"})) {}
    ~FenetreNue() {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    FenetreNue(const FenetreNue&) = delete;
    FenetreNue& operator=(const FenetreNue&) = delete;
    const pid_t pid;
};

void Mesure(const std::filesystem::path& construction, double secondes) {
    const ServeurX serveur;
    const FenetreNue nue(construction);
    Jeu jeu(construction, graine);
    Compte compte(false);
    const Menu menu{jeu.Donnee("menu")};
    const plat::Image& planche = jeu.Planche();
    CombatRejoue rejeu = RejoueCombat(graine);
    Grille joueur = GrilleFlotte();

    jeu.Attend("le menu", 15, [&](const plat::Image& e) { return menu.affiche(e); });
    std::printf("objets_partages: %d\nobjets_partages_nue: %d\n", ObjetsPartages(jeu.pid()),
                ObjetsPartages(nue.pid));
    ChargeSur(jeu.pid(), nue.pid, secondes, "cpu_menu");

    const double debut = Maintenant();
    ChoisitAuMenu(jeu, compte, menu, 0, "COMBAT");
    PlaceFlotte(jeu, compte);
    jeu.Clic(boutonAlerte);
    // Each enemy salvo waited for on what stays once it is over: the counter and "A VOUS".
    int compteur = 0;
    const auto aVous = [&](const std::string& quoi) {
        rejeu.TirEnnemi(joueur);
        if (FlotteDetruite(joueur))
            throw Echec("avec cette graine l'ennemi gagne : la partie ne va pas au bout");
        compteur += compteur == 0 ? 1 : 2;
        jeu.Attend(quoi + " : « A VOUS »", 20, [&](const plat::Image& e) {
            return CompteurMontre(e, planche, compteur) && LigneMontre(e, planche, "A VOUS");
        });
        LaisseFinirLeTexte();
    };
    aVous("première salve");
    // The radar sweep and the two animations run while the game waits for the shot.
    ChargeSur(jeu.pid(), nue.pid, secondes, "cpu_bataille");

    int tirs = 0, restants = 0;
    for (int32_t x = 0; x <= 8; ++x)
        for (int32_t y = 0; y <= 8; ++y) restants += rejeu.grilleEnnemi[x][y] > 0;
    for (int32_t y = 0; y <= 8; ++y)
        for (int32_t x = 0; x <= 8; ++x) {
            if (rejeu.grilleEnnemi[x][y] <= 0) continue;
            const Cellule c{x, y};
            const std::string quoi = "tir " + std::to_string(++tirs);
            jeu.Obtient(
                quoi, 7, [&] { jeu.Clic(Case(ecranDroit, x, y)); },
                [&](const plat::Image& e) { return CaseMontre(e, ecranDroit, c, planche, 448, 54); });
            if (--restants > 0) aVous(quoi);
        }
    jeu.Attend("la victoire", 40,
               [&](const plat::Image& e) { return LigneMontre(e, planche, "                   VICTOIRE"); });
    std::printf("vmhwm_ko: %ld\nvmhwm_nue_ko: %ld\n", jeu.MemoireKo("VmHWM"), MemoireKo(nue.pid, "VmHWM"));
    std::printf("partie: %d tirs, %.0f s\n", tirs, Maintenant() - debut);
    QuitteParLaQuestion(jeu, compte, menu, false);
    if (compte.echec()) throw Echec("la partie ne s'est pas terminée proprement");
}

}  // namespace
}  // namespace vorn::pilote

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage : quelvorn-bench-partie <dossier de construction> [secondes]\n");
        return 2;
    }
    try {
        vorn::pilote::Mesure(std::filesystem::absolute(argv[1]), argc > 2 ? std::atof(argv[2]) : 20.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quelvorn-bench-partie : %s\n", e.what());
        return 1;
    }
    return 0;
}
