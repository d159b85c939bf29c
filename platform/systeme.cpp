// Folders, the document opener, pointers and error boxes.
#include "platform/systeme.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <fstream>
#include <thread>
#include <limits>

#include "platform/fichiers.h"
#include "platform/interne.h"
#include "platform/langue.h"

extern char** environ;

namespace plat {

std::string DossierExecutable() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string d = ec ? std::filesystem::current_path().string() : exe.parent_path().string();
    if (d.empty() || d.back() != '/') d += '/';
    return d;
}

std::optional<std::filesystem::path> DossierConfiguration() {
    return DossierUtilisateur("XDG_CONFIG_HOME", ".config");
}

bool DossierANous(const std::filesystem::path& dossier, std::string* raison) {
    struct stat s {};
    const char* pourquoi = nullptr;
    if (::lstat(dossier.c_str(), &s) != 0)
        pourquoi = std::strerror(errno);
    else if (!S_ISDIR(s.st_mode))
        pourquoi = Tr("pas un dossier");
    else if (s.st_uid != ::getuid())
        pourquoi = Tr("dossier d'un autre utilisateur");
    else if (s.st_mode & (S_IWGRP | S_IWOTH))
        pourquoi = Tr("dossier modifiable par d'autres");
    if (pourquoi && raison) *raison = dossier.string() + " : " + pourquoi;
    return !pourquoi;
}

// ---------------------------------------------------------------- documents

namespace {
bool enregistre = false;
}

void EnregistreOuvertures(bool oui) { enregistre = oui; }

std::vector<std::pair<std::string, std::string>>& Ouvertures() {
    static std::vector<std::pair<std::string, std::string>> v;
    return v;
}

std::optional<std::string> TrouveOuvreur(const std::string& document) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(document, ec)) return std::nullopt;
    const char* chemin = std::getenv("PATH");
    std::string p = chemin ? chemin : "/usr/local/bin:/usr/bin:/bin";
    size_t debut = 0;
    while (debut <= p.size()) {
        size_t fin = p.find(':', debut);
        if (fin == std::string::npos) fin = p.size();
        const std::string dossier = p.substr(debut, fin - debut);
        if (!dossier.empty()) {
            const std::string candidat = dossier + "/xdg-open";
            if (::access(candidat.c_str(), X_OK) == 0) return candidat;
        }
        debut = fin + 1;
    }
    return std::nullopt;
}

namespace {

// The openers we started, reaped by the signal handler as soon as they end (whichever thread takes it).
// Other children of the process (a library's) are left to whoever started them. A slot holds the pid of a
// child running, minus its pid once it ended (its status beside it), or 0.
struct Suivi {
    std::atomic<pid_t> pid{0};
    std::atomic<int> statut{0};
};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the slots are read in a signal handler");
constexpr int maxEnfants = 16;
Suivi enfants[maxEnfants];

void RecolteEnfants() {
    for (Suivi& s : enfants) {
        const pid_t p = s.pid.load();
        int statut = 0;
        if (p > 0 && ::waitpid(p, &statut, WNOHANG) == p) {
            s.statut.store(statut);
            s.pid.store(-p);
        }
    }
}

void surFinEnfant(int) {
    const int sauve = errno;
    RecolteEnfants();
    errno = sauve;
}

// The slot that follows the child, or null when all are taken: a thread of its own then waits for it.
Suivi* SuitEnfant(pid_t pid) {
    static bool installe = false;
    if (!installe) {
        struct sigaction sa {};
        sa.sa_handler = surFinEnfant;
        sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
        sigemptyset(&sa.sa_mask);
        ::sigaction(SIGCHLD, &sa, nullptr);
        installe = true;
    }
    Suivi* suivi = nullptr;
    for (Suivi& s : enfants) {
        pid_t libre = s.pid.load();
        if (libre <= 0 && s.pid.compare_exchange_strong(libre, pid)) {
            suivi = &s;
            break;
        }
    }
    if (!suivi) std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    // It may have ended before it was in the table: its signal then found nothing to reap.
    RecolteEnfants();
    return suivi;
}

}  // namespace

bool LanceProgramme(const std::string& programme, const std::string& argument, double attente) {
    if (enregistre) {
        Ouvertures().emplace_back(programme, argument);
        return true;
    }
    std::string p = programme, a = argument;
    char* argv[] = {p.data(), a.data(), nullptr};
    // Nothing of ours stays open in it: fonts, the lock, the X connection.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaut, vide;
    sigemptyset(&defaut);
    sigaddset(&defaut, SIGCHLD);
    sigaddset(&defaut, SIGPIPE);
    sigemptyset(&vide);
    posix_spawnattr_setsigdefault(&attr, &defaut);
    posix_spawnattr_setsigmask(&attr, &vide);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    // The player's own LANGUAGE, not the one the game set for its catalogue: the browser keeps its languages.
    std::vector<std::string> variables;
    std::vector<char*> envp;
    for (char** v = environ; *v; ++v)
        if (!LanguageChange() || std::strncmp(*v, "LANGUAGE=", 9) != 0) envp.push_back(*v);
    if (const char* l = LanguageDuJoueur(); l && LanguageChange()) {
        variables.push_back(std::string("LANGUAGE=") + l);
        envp.push_back(variables.back().data());
    }
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int r = posix_spawn(&pid, p.c_str(), &actions, &attr, argv, envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (r != 0) return false;
    Suivi* suivi = SuitEnfant(pid);
    for (int fois = 0; suivi && fois < attente * 100; ++fois) {
        if (suivi->pid.load() == -pid) {
            const int statut = suivi->statut.load();
            return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
        }
        ::usleep(10000);
        RecolteEnfants();
    }
    return true;
}

// ---------------------------------------------------------------- pointers

void PointeurEcran(int code) {
    interne::etat().pointeurEcran = code;
    interne::metAJourPointeur();
}

int PointeurEcranActuel() { return interne::etat().pointeurEcran; }

void ChargePointeurJeu(const std::string& chemin, int chaudX, int chaudY) {
    interne::Etat& e = interne::etat();
    // The pointer drawn at the pictures' scale, its hot spot with it.
    const std::string fichier = CheminALEchelle(chemin);
    const int k = fichier == chemin ? 1 : EchelleImages();
    std::string raison;
    SDL_Surface* s = interne::ChargeSurface(fichier, &raison, k);
    if (!s) throw ErreurDonnees(fichier, raison);
    if (e.curseurJeu) SDL_FreeCursor(e.curseurJeu);
    e.curseurJeu = SDL_CreateColorCursor(s, chaudX * k, chaudY * k);
    SDL_FreeSurface(s);
}

// ---------------------------------------------------------------- errors

namespace {
std::function<void(const std::string&)> boiteErreur;
}

void DefinitBoiteErreur(std::function<void(const std::string&)> boite) { boiteErreur = std::move(boite); }

void AfficheErreur(const std::string& message) {
    std::fprintf(stderr, "QuelVorn : %s\n", message.c_str());
    std::fflush(stderr);
    // SDL shows the box from a forked process, which would keep holding the lock after we are gone and
    // stop every later launch.
    interne::RelacheVerrouTenu();
    if (boiteErreur) return boiteErreur(message);
    const char* pilote = std::getenv("SDL_VIDEODRIVER");
    const bool sansEcran = pilote && (std::string(pilote) == "offscreen" || std::string(pilote) == "dummy");
    const bool affichage = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!sansEcran && affichage)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "QuelVorn", message.c_str(), nullptr);
}

}  // namespace plat
