// Folders, the single-instance lock, the document opener, pointers and error boxes.
#include "platform/systeme.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/interne.h"

extern char** environ;

namespace plat {

std::string DossierExecutable() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string d = ec ? std::filesystem::current_path().string() : exe.parent_path().string();
    if (d.empty() || d.back() != '/') d += '/';
    return d;
}

std::filesystem::path DossierConfiguration() {
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') return x;
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".config";
    return std::filesystem::temp_directory_path();
}

std::filesystem::path FichierVerrou() {
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r == '/') return std::filesystem::path(r) / "quelvorn.lock";
    return DossierConfiguration() / "zefscore" / "vorn2002" / ".quelvorn.lock";
}

VerrouInstance::VerrouInstance(const std::filesystem::path& fichier) {
    std::error_code ec;
    std::filesystem::create_directories(fichier.parent_path(), ec);
    fd_ = ::open(fichier.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

VerrouInstance::~VerrouInstance() {
    if (fd_ >= 0) ::close(fd_);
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

bool LanceProgramme(const std::string& programme, const std::string& argument) {
    if (enregistre) {
        Ouvertures().emplace_back(programme, argument);
        return true;
    }
    // Reap earlier openers so none is left as a zombie.
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    std::string p = programme, a = argument;
    char* argv[] = {p.data(), a.data(), nullptr};
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaut;
    sigemptyset(&defaut);
    sigaddset(&defaut, SIGCHLD);
    sigaddset(&defaut, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaut);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int r = posix_spawn(&pid, p.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    return r == 0;
}

// ---------------------------------------------------------------- pointers

void PointeurEcran(int code) {
    interne::etat().pointeurEcran = code;
    interne::metAJourPointeur();
}

int PointeurEcranActuel() { return interne::etat().pointeurEcran; }

void ChargePointeurJeu(const std::string& chemin, int chaudX, int chaudY) {
    interne::Etat& e = interne::etat();
    SDL_Surface* s = SDL_LoadBMP_RW(SDL_RWFromFile(chemin.c_str(), "rb"), 1);
    if (!s) throw ErreurDonnees(chemin, "image absente ou illisible");
    if (e.curseurJeu) SDL_FreeCursor(e.curseurJeu);
    e.curseurJeu = SDL_CreateColorCursor(s, chaudX, chaudY);
    SDL_FreeSurface(s);
}

// ---------------------------------------------------------------- errors

void AfficheErreur(const std::string& message) {
    std::fprintf(stderr, "QuelVorn : %s\n", message.c_str());
    std::fflush(stderr);
    const char* pilote = std::getenv("SDL_VIDEODRIVER");
    const bool sansEcran = pilote && (std::string(pilote) == "offscreen" || std::string(pilote) == "dummy");
    const bool affichage = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!sansEcran && affichage)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "QuelVorn", message.c_str(), nullptr);
}

}  // namespace plat
