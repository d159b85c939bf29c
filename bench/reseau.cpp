// quelvorn-bench-reseau: network play measured.
// - A shot's round trip between two games on the loopback: two processes, each running the game's own network
//   (the link, the session, the battle kept on disk, the pump's wait), play the longest battle there is
//   without its animations; each times its shots from the moment it fires to the answer's arrival.
// - The bytes of that whole battle, both ways, and of one played in real time by a real game (its keep-alives
//   included).
// - The CPU of a real game under Xvfb while it waits for a friend to join, while it waits for the friend's
// shot,
//   and, as the reference in the same run, while it waits for its own player's shot (radar and animations in
//   both).
// Usage: quelvorn-bench-reseau <build folder> [seconds per idle measure, default 20]
// Prints "key: value" lines.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "core/ami.h"
#include "platform/affichage.h"
#include "platform/pompe.h"
#include "tests/pair.h"
#include "tests/x11/partie.h"

namespace vorn::pilote {
namespace {

const Disposition flotte = test::FlotteDe({"11111....", ".........", "2222.....", ".........", "333......",
                                           ".........", "44.......", ".........", "55......."});

// One of the two games: its network alone, the battle played as fast as the answers come. Prints its
// round trips in microseconds, then its bytes.
int Partenaire(bool hote, uint16_t port) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::Initialise(800, 600);
    auto a = hote ? Ami::Attend(port) : Ami::Rejoint({"127.0.0.1", port});
    const Seance& s = a->seance();
    // Water first, ships last: the battle lasts as long as a battle can.
    std::vector<Cellule> cibles = test::CasesEau(flotte);
    for (const Cellule c : test::CasesNavires(flotte)) cibles.push_back(c);
    size_t suivante = 0;
    double depart = -1;  // when the shot waiting for its answer left
    std::vector<double> allers;
    const double fin = plat::Timer() + 60;
    while (plat::Timer() < fin && a->etat() != Ami::Etat::finie) {
        plat::DoEvents();
        if (a->etat() == Ami::Etat::enLigne) {
            if (s.phase() == Seance::Phase::preparation && !s.notrePret()) a->Pret(flotte);
            if (depart >= 0 && !s.tirEnVol()) {
                allers.push_back((plat::Timer() - depart) * 1e6);
                depart = -1;
            }
            if (s.NotreTour() && suivante < cibles.size()) {
                depart = plat::Timer();
                a->Tire(cibles[suivante++]);
            }
            if (s.phase() == Seance::Phase::finie) break;
        }
        plat::Bloque(plat::Timer() + 1);
    }
    for (double us : allers) std::printf("aller_retour_us: %.1f\n", us);
    std::printf("octets: %llu\n", static_cast<unsigned long long>(a->octetsEnvoyes() + a->octetsRecus()));
    std::printf("tirs: %zu\n", s.nosTirs().size() + s.leursTirs().size());
    std::fflush(stdout);
    a->Quitte();
    plat::Termine();
    return s.phase() == Seance::Phase::finie ? 0 : 1;
}

// Runs a partner with its own folders; its output goes to the file.
pid_t LancePartenaire(const std::filesystem::path& construction, bool hote, uint16_t port,
                      const std::filesystem::path& dossier) {
    std::filesystem::create_directories(dossier);
    setenv("XDG_DATA_HOME", dossier.c_str(), 1);
    setenv("XDG_CONFIG_HOME", dossier.c_str(), 1);
    return Lance({(construction / "quelvorn-bench-reseau").string(), "partenaire", hote ? "hote" : "invite",
                  std::to_string(port)},
                 (dossier / "sortie").string());
}

std::vector<std::string> Lignes(const std::filesystem::path& f, const std::string& cle) {
    std::vector<std::string> v;
    std::ifstream in(f);
    for (std::string l; std::getline(in, l);)
        if (l.starts_with(cle + ": ")) v.push_back(l.substr(cle.size() + 2));
    return v;
}

void AllerRetour(const std::filesystem::path& construction) {
    std::string modele = (std::filesystem::temp_directory_path() / "quelvorn-bench-reseau-XXXXXX").string();
    if (!mkdtemp(modele.data())) throw Echec("dossier temporaire impossible");
    const std::filesystem::path dossier = modele;
    const uint16_t port = 62110;
    const pid_t h = LancePartenaire(construction, true, port, dossier / "hote");
    Dors(0.5);
    const pid_t i = LancePartenaire(construction, false, port, dossier / "invite");
    int sh = 0, si = 0;
    waitpid(h, &sh, 0);
    waitpid(i, &si, 0);
    std::vector<double> allers;
    uint64_t octets = 0;
    for (const char* qui : {"hote", "invite"}) {
        for (const std::string& v : Lignes(dossier / qui / "sortie", "aller_retour_us"))
            allers.push_back(std::stod(v));
        const auto o = Lignes(dossier / qui / "sortie", "octets");
        // Each counts what it sent and received: the two agree, one is the battle's.
        if (!o.empty()) octets = std::max<uint64_t>(octets, std::stoull(o[0]));
    }
    const auto tirs = Lignes(dossier / "hote" / "sortie", "tirs");
    std::error_code ec;
    std::filesystem::remove_all(dossier, ec);
    if (allers.empty()) throw Echec("aucun aller-retour mesuré");
    std::sort(allers.begin(), allers.end());
    const auto rang = [&](double p) {
        return allers[std::min(allers.size() - 1, size_t(p * double(allers.size())))];
    };
    std::printf("allers_retours: %zu\naller_retour_median_ms: %.3f\naller_retour_p99_ms: %.3f\n",
                allers.size(), rang(0.5) / 1000, rang(0.99) / 1000);
    std::printf("octets_bataille_rapide: %llu\ntirs_bataille_rapide: %s\n",
                static_cast<unsigned long long>(octets), tirs.empty() ? "?" : tirs[0].c_str());
    std::fflush(stdout);
}

double Charge(pid_t pid, double secondes) {
    const double t0 = TempsProcesseur(pid), m0 = Maintenant();
    Dors(secondes);
    return 100.0 * (TempsProcesseur(pid) - t0) / (Maintenant() - m0);
}

// The scripted friend in a thread of its own.
class EnFond {
  public:
    explicit EnFond(test::Pair& p)
        : p_(p), t_([this] {
              while (!fin_) {
                  {
                      const std::lock_guard verrou(m_);
                      p_.Tourne(Maintenant());
                  }
                  Dors(0.005);
              }
          }) {}
    ~EnFond() {
        fin_ = true;
        t_.join();
    }
    template <class F>
    auto Avec(F f) {
        const std::lock_guard verrou(m_);
        return f(p_);
    }

  private:
    test::Pair& p_;
    std::mutex m_;
    std::atomic<bool> fin_{false};
    std::thread t_;
};

void Attentes(const std::filesystem::path& construction, double secondes) {
    const ServeurX serveur;
    const GestionnaireFenetres gestionnaire;
    {
        // Waiting for a friend to join: listening, announced, the dialog open.
        Jeu jeu(construction, 21, {}, {"--attendre", "62111"});
        jeu.Attend("l'attente", 20, [&](const plat::Image&) {
            return jeu.Sortie().find("en attente d'un ami") != std::string::npos;
        });
        Dors(1);
        std::printf("cpu_attente_ami: %.2f\n", Charge(jeu.pid(), secondes));
    }
    test::Pair pair(Role::hote, flotte);
    EnFond ami(pair);
    Jeu jeu(construction, 22, {}, {"--rejoindre", "127.0.0.1:" + std::to_string(pair.port())});
    const plat::Image& planche = jeu.Planche();
    jeu.Attend("DISPOSEZ VOS NAVIRES", 60,
               [&](const plat::Image& e) { return LigneMontre(e, planche, "DISPOSEZ VOS NAVIRES"); });
    LaisseFinirLeTexte();
    jeu.Obtient(
        "la flotte au hasard", 10, [&] { jeu.Touche("h"); },
        [&](const plat::Image& e) {
            return LigneMontre(e, planche, "APPUYEZ SUR ALERTE POUR COMMENCER LE COMBAT");
        });
    LaisseFinirLeTexte();
    jeu.Touche("a");
    // The friend's turn comes: it waits, then fires once; the game's player waits in turn.
    const double fin = Maintenant() + 60;
    while (!ami.Avec([](test::Pair& p) { return p.seance.phase() == Seance::Phase::bataille; }) &&
           Maintenant() < fin)
        Dors(0.05);
    if (ami.Avec([](test::Pair& p) { return !p.seance.NotreTour(); })) {
        // The game fires first: one shot, and the friend's turn is here.
        jeu.Attend("A VOUS", 30, [&](const plat::Image& e) { return LigneMontre(e, planche, "A VOUS"); });
        LaisseFinirLeTexte();
        jeu.Clic(Case(ecranDroit, 4, 4));
    }
    jeu.Attend("VOTRE AMI VISE", 30,
               [&](const plat::Image& e) { return LigneMontre(e, planche, "VOTRE AMI VISE"); });
    Dors(1);
    std::printf("cpu_attente_tir_ami: %.2f\n", Charge(jeu.pid(), secondes));
    ami.Avec([](test::Pair& p) {
        p.tirs.push_back({0, 0});
        return 0;
    });
    jeu.Attend("A VOUS", 30, [&](const plat::Image& e) { return LigneMontre(e, planche, "A VOUS"); });
    Dors(1);
    std::printf("cpu_attente_tir_joueur: %.2f\n", Charge(jeu.pid(), secondes));
    std::fflush(stdout);
}

}  // namespace
}  // namespace vorn::pilote

int main(int argc, char** argv) {
    using namespace vorn::pilote;
    if (argc == 4 && std::string(argv[1]) == "partenaire")
        // Its parent keeps it off the desktop's Avahi daemon.
        return Partenaire(std::string(argv[2]) == "hote", uint16_t(std::atoi(argv[3])));
    if (argc < 2) {
        std::fprintf(stderr, "usage : quelvorn-bench-reseau <dossier de construction> [secondes]\n");
        return 2;
    }
    const std::filesystem::path construction = std::filesystem::absolute(argv[1]);
    // Nothing announced beyond this machine while the games wait.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/quelvorn-bench", 1);
    const double secondes = argc > 2 ? std::atof(argv[2]) : 20;
    try {
        AllerRetour(construction);
        Attentes(construction, secondes);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mesure impossible : %s\n", e.what());
        return 1;
    }
    return 0;
}
