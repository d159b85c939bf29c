// quelvorn-bench-partie: the game's CPU while it waits at the menu and for the player's shot, and its peak
// resident memory over a whole combat played to victory, in a private Xvfb with real clicks.
// Usage: quelvorn-bench-partie <build folder> [seconds per idle measure, default 20]
// Prints "key: value" lines.
#include "tests/x11/partie.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vorn::pilote {
namespace {

// A seed whose battle the player wins with one shot per enemy ship cell.
constexpr unsigned long long graine = 12;

double ChargeSur(Jeu& jeu, double secondes) {
    const double t0 = jeu.TempsProcesseur(), m0 = Maintenant();
    Dors(secondes);
    return 100.0 * (jeu.TempsProcesseur() - t0) / (Maintenant() - m0);
}

void Mesure(const std::filesystem::path& construction, double secondes) {
    const ServeurX serveur;
    Jeu jeu(construction, graine);
    Compte compte(false);
    const Menu menu{jeu.Donnee("menu")};
    const plat::Image& planche = jeu.Planche();
    CombatRejoue rejeu = RejoueCombat(graine);
    Grille joueur = GrilleFlotte();

    jeu.Attend("le menu", 15, [&](const plat::Image& e) { return menu.affiche(e); });
    std::printf("cpu_menu: %.2f\n", ChargeSur(jeu, secondes));
    std::fflush(stdout);

    const double debut = Maintenant();
    ChoisitAuMenu(jeu, compte, menu, 0, "COMBAT");
    PlaceFlotte(jeu, compte);
    jeu.Clic(boutonAlerte);
    const auto aVous = [&](const std::string& quoi) {
        jeu.Attend(quoi + " : « TIR ADVERSE »", 20,
                   [&](const plat::Image& e) { return LigneMontre(e, planche, "TIR ADVERSE"); });
        rejeu.TirEnnemi(joueur);
        if (FlotteDetruite(joueur))
            throw Echec("avec cette graine l'ennemi gagne : la partie ne va pas au bout");
        jeu.Attend(quoi + " : « A VOUS »", 20,
                   [&](const plat::Image& e) { return LigneMontre(e, planche, "A VOUS"); });
        LaisseFinirLeTexte();
    };
    aVous("première salve");
    // The radar sweep and the two animations run while the game waits for the shot.
    std::printf("cpu_bataille: %.2f\n", ChargeSur(jeu, secondes));
    std::fflush(stdout);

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
    std::printf("vmhwm_ko: %ld\n", jeu.MemoireKo("VmHWM"));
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
