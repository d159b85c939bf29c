// The single-instance lock and the wake-up of the running copy: what a second launch does, apart from the
// folders and the opener it shares a header with.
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

namespace plat {

CheminVerrou FichierVerrou() {
    // The session's runtime folder, whose usual place is /run/user/<uid>: a copy started without the
    // variable finds the same lock as one started from the session. A relative value is no value.
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r == '/') {
        CheminVerrou c{std::filesystem::path(r) / "quelvorn.lock", false, {}};
        // A missing folder is left to the open, which says so.
        struct stat s {};
        if (::lstat(r, &s) == 0 && !DossierANous(r, &c.refus)) c.fichier.clear();
        return c;
    }
    const std::filesystem::path session = "/run/user/" + std::to_string(::getuid());
    if (DossierANous(session)) return {session / "quelvorn.lock", false, {}};
    const auto config = DossierConfiguration();
    if (!config) return {{}, false, Tr("ni XDG_RUNTIME_DIR, ni XDG_CONFIG_HOME, ni HOME")};
    return {*config / "zefscore" / "vorn2002" / ".quelvorn.lock", true, {}};
}

namespace {

// The second copy's request: a signal carrying the launcher's timestamp, turned into a byte on a pipe that
// the waits watch with the X connection.
int tuyauReveil[2] = {-1, -1};
volatile sig_atomic_t tempsReveil = 0;

void surReveil(int, siginfo_t* info, void*) {
    const int sauve = errno;
    tempsReveil = info && info->si_code == SI_QUEUE ? info->si_value.sival_int : 0;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(tuyauReveil[1], &c, 1);
    errno = sauve;
}

std::string idDemarrage;

// The launch time the launcher wrote at the end of its startup id ("..._TIME<n>"), 0 if none.
unsigned long TempsDemarrage() {
    const auto t = idDemarrage.rfind("_TIME");
    if (t == std::string::npos) return 0;
    return std::strtoul(idDemarrage.c_str() + t + 5, nullptr, 10);
}

}  // namespace

void AccepteReveil() {
    if (tuyauReveil[0] >= 0) return;
    if (::pipe2(tuyauReveil, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction sa {};
    sa.sa_sigaction = surReveil;
    // Other threads' calls restart: the pipe, not the interruption, is what wakes our wait.
    sa.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGUSR1, &sa, nullptr);
}

namespace interne {

int fdReveil() {
    return tuyauReveil[0];
}

std::optional<unsigned long> ReveilDemande() {
    if (tuyauReveil[0] < 0) return std::nullopt;
    char tampon[16];
    bool demande = false;
    while (::read(tuyauReveil[0], tampon, sizeof tampon) > 0) demande = true;
    if (!demande) return std::nullopt;
    return static_cast<unsigned long>(static_cast<unsigned int>(tempsReveil));
}

const std::string& IdDemarrage() {
    return idDemarrage;
}
void OublieIdDemarrage() {
    idDemarrage.clear();
}

}  // namespace interne

void PrendNotificationDemarrage() {
    if (const char* id = std::getenv("DESKTOP_STARTUP_ID")) idDemarrage = id;
    ::unsetenv("DESKTOP_STARTUP_ID");
}

void FinNotificationDemarrage() {
    if (idDemarrage.empty()) return;
    interne::FinDemarrageX(nullptr, idDemarrage);
    idDemarrage.clear();
}

namespace {
// The lock this process holds, let go before an error box.
VerrouInstance* verrouTenu = nullptr;
}  // namespace

void interne::RelacheVerrouTenu() {
    if (verrouTenu) verrouTenu->Relache();
}

VerrouInstance::Etat VerrouInstance::EtatSelonErreur(int erreur) {
    return erreur == EWOULDBLOCK ? Etat::TenuAilleurs : Etat::Indisponible;
}

VerrouInstance::VerrouInstance(const CheminVerrou& chemin) {
    const auto echec = [this](const std::string& quoi) {
        raison_ = quoi + " : " + std::strerror(errno);
        etat_ = Etat::Indisponible;
    };
    if (chemin.fichier.empty()) {
        raison_ = chemin.refus;
        return;
    }
    const std::filesystem::path dossier = chemin.fichier.parent_path();
    if (int erreur = 0; chemin.dossierDuJeu && !CreeDossiers(dossier, erreur)) {
        errno = erreur;
        echec(dossier.string());
        return;
    }
    // A folder someone else can write to lets them hold our lock, or swap the file under us.
    if (struct stat s {}; ::lstat(dossier.c_str(), &s) == 0 && !DossierANous(dossier, &raison_)) return;
    // Never through a link, never a fifo that would block us.
    fd_ = ::open(chemin.fichier.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd_ < 0) {
        echec(chemin.fichier.string());
        return;
    }
    struct stat s {};
    if (::fstat(fd_, &s) != 0 || !S_ISREG(s.st_mode)) {
        errno = EINVAL;
        echec(chemin.fichier.string());
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        etat_ = EtatSelonErreur(errno);
        if (etat_ == Etat::Indisponible) echec(chemin.fichier.string());
        return;
    }
    Prend();
}

void VerrouInstance::Prend() {
    etat_ = Etat::Acquis;
    verrouTenu = this;
    // Without the pid the lock still holds: only a second copy's request could not reach us.
    const std::string pid = std::to_string(::getpid()) + "\n";
    [[maybe_unused]] const bool ecrit =
        ::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, pid.data(), pid.size(), 0) == ssize_t(pid.size());
}

bool VerrouInstance::Attend(double secondes) {
    if (etat_ != Etat::TenuAilleurs) return etat_ == Etat::Acquis;
    for (int attente = 0; attente < secondes * 50; ++attente) {
        ::usleep(20000);
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            Prend();
            return true;
        }
    }
    return false;
}

void VerrouInstance::Relache() {
    if (fd_ < 0) return;
    // No pid left behind for a later copy to signal.
    if (etat_ == Etat::Acquis) {
        [[maybe_unused]] const int r = ::ftruncate(fd_, 0);
    }
    ::close(fd_);
    fd_ = -1;
    if (verrouTenu == this) verrouTenu = nullptr;
    etat_ = Etat::Indisponible;
    raison_ = "relâché";
}

VerrouInstance::~VerrouInstance() { Relache(); }

namespace {

// Through syscall: the C library's own declarations are not usable from C++ on every system.
int OuvrePidfd(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }
int SignalPidfd(int fd, int signal, siginfo_t* info) {
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, fd, signal, info, 0));
}

}  // namespace

std::optional<interne::Executable> interne::ExecutableDe(const std::string& proc) {
    struct stat s {};
    if (::stat((proc + "/exe").c_str(), &s) != 0) return std::nullopt;
    char chemin[4096];
    const ssize_t n = ::readlink((proc + "/exe").c_str(), chemin, sizeof chemin - 1);
    if (n <= 0) return std::nullopt;
    return Executable{s.st_dev, s.st_ino, s.st_nlink, std::string(chemin, static_cast<std::size_t>(n))};
}

bool interne::MemeProgramme(const Executable& lui, const Executable& nous) {
    // A file replaced after its process started is named by /proc with this after its path.
    constexpr std::string_view efface = " (deleted)";
    const auto chemin = [&](const Executable& e) {
        std::string_view c = e.chemin;
        if (e.liens == 0 && c.ends_with(efface)) c.remove_suffix(efface.size());
        return c;
    };
    if (lui.dev != nous.dev) return false;
    if (lui.ino == nous.ino) return true;
    // An upgrade put a new file at the path it runs from, ours: a file of the game's own folder, which a
    // process that is not the game cannot have run from.
    return lui.liens == 0 && chemin(lui) == chemin(nous) && chemin(lui) != lui.chemin;
}

bool VerrouInstance::ReveilleDetenteur() const {
    if (etat_ != Etat::TenuAilleurs) return false;
    // The holder writes its pid just after taking the lock: give it that moment.
    long pid = 0;
    for (int essai = 0; essai < 50 && pid <= 0; ++essai) {
        char tampon[32] = {};
        const ssize_t n = ::pread(fd_, tampon, sizeof tampon - 1, 0);
        char* fin = nullptr;
        errno = 0;
        if (n > 0) pid = std::strtol(tampon, &fin, 10);
        if (errno != 0 || (fin && *fin != '\n' && *fin != '\0') || pid > std::numeric_limits<pid_t>::max())
            return false;
        if (pid <= 0) ::usleep(2000);
    }
    if (pid <= 1 || pid == ::getpid()) return false;
    // The pidfd holds on to this very process: a pid reused after we looked cannot receive the signal.
    const int fd = OuvrePidfd(static_cast<pid_t>(pid));
    if (fd < 0) return false;
    const std::string proc = "/proc/" + std::to_string(pid);
    struct stat s {};
    const auto lui = interne::ExecutableDe(proc), nous = interne::ExecutableDe("/proc/self");
    bool reveille = false;
    // Still alive after we looked at /proc: what we saw there was this process, not a successor.
    if (::stat(proc.c_str(), &s) == 0 && s.st_uid == ::getuid() && lui && nous &&
        interne::MemeProgramme(*lui, *nous) && SignalPidfd(fd, 0, nullptr) == 0) {
        siginfo_t info{};
        info.si_signo = SIGUSR1;
        info.si_code = SI_QUEUE;
        info.si_pid = ::getpid();
        info.si_uid = ::getuid();
        info.si_value.sival_int = static_cast<int>(static_cast<unsigned int>(TempsDemarrage()));
        reveille = SignalPidfd(fd, SIGUSR1, &info) == 0;
    }
    ::close(fd);
    return reveille;
}

}  // namespace plat
