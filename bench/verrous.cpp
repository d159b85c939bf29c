// quelvorn-bench-verrous: the kept files under another copy of the game. Copies that hold the records' lock
// longer than the others wait (a slow flush, a stopped process): how many of the other's wins are lost; six
// copies counting 200 games each: how many of the 1,200 the file keeps; and three steps on the campaign map
// of the real game, in a private Xvfb, while another process holds the campaign's lock.
// Usage: quelvorn-bench-verrous <build folder> [trials, default 5]
// Prints "key: value" lines. Built against a tree without the background writers, it measures that tree.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/fichiers.h"
#include "shell/palmares.h"
#include "tests/x11/partie.h"
#if __has_include("platform/ecritures.h")
#include "platform/ecritures.h"
#define AVEC_ECRIVAINS 1
#endif

namespace vorn::pilote {
namespace {

namespace fs = std::filesystem;

// A copy of the game counting one game as the game does, then ending as the game ends.
void CompteCommeLeJeu(bool gagne) {
#ifdef AVEC_ECRIVAINS
    EnregistreCombatEnFond(gagne, 10);
#else
    EnregistreCombat(gagne, 10);
#endif
}
void FinitCommeLeJeu() {
#ifdef AVEC_ECRIVAINS
    plat::FinitEcritures();
#endif
}

fs::path DossierNeuf(const char* nom) {
    std::string modele = (fs::temp_directory_path() / (std::string(nom) + "-XXXXXX")).string();
    if (!mkdtemp(modele.data())) throw Echec("dossier temporaire impossible");
    setenv("XDG_DATA_HOME", modele.c_str(), 1);
    return modele;
}

std::string Contenu(const fs::path& p) {
    const plat::Contenu c = plat::LitFichierBorne(p, 1 << 20);
    return c.texte;
}

// One copy counts a loss and keeps the lock `tenu` seconds in the middle of its write (slow: its flush takes
// that long; stopped: SIGSTOP, then SIGCONT); another copy counts a win meanwhile. Lost when the file ends
// without that win.
bool GainPerdu(double tenu, bool arrete) {
    const fs::path dossier = DossierNeuf("quelvorn-verrous");
    const fs::path palmares = *FichierPalmares();
    EnregistreCombat(false, 0);
    int tient[2];
    if (pipe(tient) != 0) throw Echec("pipe");
    const pid_t lent = fork();
    if (lent == 0) {
        plat::DefinitTemoinEcriture([&](std::string_view e, const fs::path&) {
            if (e != "sync fichier") return;
            [[maybe_unused]] const ssize_t n = write(tient[1], "1", 1);
            if (arrete)
                raise(SIGSTOP);
            else
                usleep(static_cast<useconds_t>(tenu * 1e6));
        });
        EnregistreCombat(false, 0);
        _exit(0);
    }
    char c = 0;
    if (read(tient[0], &c, 1) != 1) throw Echec("la copie lente n'a pas écrit");
    close(tient[0]);
    close(tient[1]);
    const pid_t autre = fork();
    if (autre == 0) {
        CompteCommeLeJeu(true);
        FinitCommeLeJeu();
        _exit(0);
    }
    if (arrete) {
        Dors(tenu);
        kill(lent, SIGCONT);
    }
    waitpid(lent, nullptr, 0);
    waitpid(autre, nullptr, 0);
    const auto p = DecodePalmares(Contenu(palmares));
    fs::remove_all(dossier);
    return !p || p->combatsGagnes != 1 || p->combatsPerdus != 2;
}

void Copies(int copies, int parCopie) {
    const fs::path dossier = DossierNeuf("quelvorn-copies");
    const double debut = Maintenant();
    std::vector<pid_t> pids;
    for (int k = 0; k < copies; ++k) {
        const pid_t pid = fork();
        if (pid == 0) {
            for (int i = 0; i < parCopie; ++i) CompteCommeLeJeu(false);
            FinitCommeLeJeu();
            _exit(0);
        }
        pids.push_back(pid);
    }
    for (const pid_t pid : pids) waitpid(pid, nullptr, 0);
    const auto p = DecodePalmares(Contenu(*FichierPalmares()));
    std::printf("copies_comptes_gardes: %u\ncopies_comptes: %d\ncopies_s: %.2f\n", p ? p->combatsPerdus : 0,
                copies * parCopie, Maintenant() - debut);
    fs::remove_all(dossier);
}

// Three steps on the map, back and forth beside the start, then three more while another process holds
// campagne.verrou: each from the click to the fleet on its square, the square left as open water and the
// status line cleared.
void PasSurLaCarte(const fs::path& construction) {
    constexpr unsigned long long graine = 2;
    const ServeurX serveur;
    Jeu jeu(construction, graine);
    Compte compte(false);
    const Menu menu{jeu.Donnee("menu")};
    const plat::Image& planche = jeu.Planche();
    const MissionRejouee rejeu = RejoueMission(graine, construction / "VornData");
    const Point depart{rejeu.place.flotteX, rejeu.place.flotteY};
    const std::vector<Point> chemin = CheminVersEscadre(rejeu.carte, depart);
    if (chemin.size() < 2) throw Echec("pas de mer libre à côté du départ");
    const fs::path verrou = jeu.dossier() / "donnees" / "quelvorn" / "campagne.verrou";
    ChoisitAuMenu(jeu, compte, menu, 1, "MISSION");
    jeu.Deplace({5, 5});
    jeu.Attend("« DEPLACEZ VOTRE FLOTTE »", 10,
               [&](const plat::Image& e) { return LigneMontre(e, planche, "DEPLACEZ VOTRE FLOTTE"); });
    LaisseFinirLeTexte();
    Point ici = depart;
    const auto troisPas = [&](const char* cle) {
        double total = 0;
        for (int k = 0; k < 3; ++k) {
            const Point p = ici.x == depart.x && ici.y == depart.y ? chemin[0] : depart;
            const Point de = ici;
            const double t = Maintenant();
            jeu.Obtient(
                "un pas", 12, [&] { jeu.Clic(Case(ecranDroit, p.x, p.y)); },
                [&](const plat::Image& e) {
                    return MemeZone(e, {ecranDroit.x + 9 + 32 * p.x, ecranDroit.y + 4 + 32 * p.y}, planche, 191,
                                    320, 31, 31) &&
                           CaseMontre(e, ecranDroit, {de.x, de.y}, planche, 128, 278) &&
                           LigneMontre(e, planche, "");
                });
            total += Maintenant() - t;
            ici = p;
        }
        std::printf("%s: %.0f\n", cle, 1000 * total);
        std::fflush(stdout);
    };
    troisPas("trois_pas_ms");
    Dors(1);
    const int fd = open(verrou.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) throw Echec("verrou");
    troisPas("trois_pas_verrou_tenu_ms");
    close(fd);
    kill(jeu.pid(), SIGKILL);
}

}  // namespace
}  // namespace vorn::pilote

int main(int argc, char** argv) {
    using namespace vorn::pilote;
    if (argc < 2) {
        std::fprintf(stderr, "usage : quelvorn-bench-verrous <dossier de construction> [essais]\n");
        return 2;
    }
    const int essais = argc > 2 ? std::atoi(argv[2]) : 5;
    try {
        for (const bool arrete : {false, true}) {
            int perdus = 0;
            for (int i = 0; i < essais; ++i) perdus += GainPerdu(3.0, arrete);
            std::printf("%s: %d\n%s_essais: %d\n", arrete ? "gains_perdus_copie_arretee_3s" : "gains_perdus_ecriture_lente_3s",
                        perdus, arrete ? "gains_perdus_copie_arretee_3s" : "gains_perdus_ecriture_lente_3s", essais);
            std::fflush(stdout);
        }
        Copies(6, 200);
        std::fflush(stdout);
        PasSurLaCarte(std::filesystem::absolute(argv[1]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quelvorn-bench-verrous : %s\n", e.what());
        return 1;
    }
    return 0;
}
