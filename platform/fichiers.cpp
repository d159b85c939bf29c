// The player's own small files: where they live, a bounded read, an atomic write, setting one aside.
#include "platform/fichiers.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/interne.h"
#include "platform/langue.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

class Descripteur {
  public:
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    int get() const { return fd_; }
    // Closes now, for the write path that must know whether the close worked.
    int ferme() {
        const int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

  private:
    int fd_;
};

bool EcritTout(int fd, std::string_view texte) {
    while (!texte.empty()) {
        const ssize_t n = ::write(fd, texte.data(), texte.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        texte.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool CreeDossiers(const fs::path& dossier, int& erreur) {
    fs::path p;
    for (const fs::path& morceau : dossier) {
        p /= morceau;
        if (::mkdir(p.c_str(), 0700) != 0 && errno != EEXIST) {
            erreur = errno;
            return false;
        }
    }
    return true;
}

std::optional<fs::path> DossierUtilisateur(const char* variableXdg, const char* sousHome) {
    if (const char* x = std::getenv(variableXdg); x && *x == '/') return fs::path(x);
    if (const char* h = std::getenv("HOME"); h && *h == '/') return fs::path(h) / sousHome;
    return std::nullopt;
}

Contenu LitFichierBorne(const fs::path& chemin, std::size_t octetsMax) {
    Contenu c;
    // Non-blocking: a fifo in the file's place must not hold the game up.
    Descripteur fd(::open(chemin.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        c.etat = errno == ENOENT ? Lecture::absent : Lecture::erreur;
        c.erreur = errno;
        return c;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        c.etat = Lecture::erreur;
        c.erreur = errno;
        return c;
    }
    if (!S_ISREG(st.st_mode)) {
        c.etat = Lecture::pasUnFichier;
        return c;
    }
    if (st.st_size < 0 || static_cast<std::size_t>(st.st_size) > octetsMax) {
        c.etat = Lecture::tropGrand;
        return c;
    }
    // The size may change under us: read one byte past the bound to know.
    std::string texte(octetsMax + 1, '\0');
    std::size_t lus = 0;
    while (lus < texte.size()) {
        const ssize_t n = ::read(fd.get(), texte.data() + lus, texte.size() - lus);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            c.etat = Lecture::erreur;
            c.erreur = errno;
            return c;
        }
        if (n == 0) break;
        lus += static_cast<std::size_t>(n);
    }
    if (lus > octetsMax) {
        c.etat = Lecture::tropGrand;
        return c;
    }
    texte.resize(lus);
    c.etat = Lecture::lu;
    c.texte = std::move(texte);
    return c;
}

namespace {

// Never destroyed: a writer thread may still write while the program's statics go.
auto* const temoinEcriture = new std::function<void(std::string_view, const fs::path&)>;

void Temoin(std::string_view etape, const fs::path& temporaire) {
    if (*temoinEcriture) (*temoinEcriture)(etape, temporaire);
}

// The temporary files being written, for a signal handler: plain atomics and fixed buffers.
struct TemporaireEnCours {
    std::atomic<bool> pris{false};
    std::atomic<bool> actif{false};
    char chemin[4096];
};
TemporaireEnCours temporairesEnCours[8];

constexpr int signauxFin[] = {SIGTERM, SIGINT, SIGHUP};

// For the length of a write by a caller of its own, the signals that would end the process without a word
// remove our temporary file first; a handler already in place (SDL's, which turns them into a quit request,
// or the writers' own) is left alone.
class GardeTemporaire {
  public:
    GardeTemporaire() {
        for (std::size_t i = 0; i < std::size(signauxFin); ++i) {
            struct sigaction ancien {};
            if (::sigaction(signauxFin[i], nullptr, &ancien) != 0 || ancien.sa_handler != SIG_DFL ||
                (ancien.sa_flags & SA_SIGINFO))
                continue;
            struct sigaction sa {};
            sa.sa_handler = interne::SurSignalFin;
            sigemptyset(&sa.sa_mask);
            remplace_[i] = ::sigaction(signauxFin[i], &sa, nullptr) == 0;
        }
    }
    ~GardeTemporaire() {
        oublie();
        for (std::size_t i = 0; i < std::size(signauxFin); ++i) {
            // Put back only what is still ours: the writers may have taken the signal for good meanwhile.
            struct sigaction actuel {};
            if (remplace_[i] && !interne::GardeFinPermanente() &&
                ::sigaction(signauxFin[i], nullptr, &actuel) == 0 &&
                actuel.sa_handler == interne::SurSignalFin)
                ::signal(signauxFin[i], SIG_DFL);
        }
    }
    GardeTemporaire(const GardeTemporaire&) = delete;
    GardeTemporaire& operator=(const GardeTemporaire&) = delete;
    // From now on a terminating signal removes this file.
    void suit(const std::string& temporaire) { place_ = interne::SuitTemporaire(temporaire.c_str()); }
    // Renamed or removed: nothing left to remove.
    void oublie() {
        interne::OublieTemporaire(place_);
        place_ = -1;
    }

  private:
    bool remplace_[std::size(signauxFin)] = {};
    int place_ = -1;
};

// How long a caller waits for another process's lock; a writer thread (attenteSansFin) as long as it takes.
std::atomic<double> attenteVerrou{2.0};
thread_local bool attenteSansFin = false;

// Blocks in flock until the lock is ours or the deadline passes, without polling: the blocking call runs in a
// thread of its own on a second descriptor of the same open file; given up, that thread lets the lock go as
// soon as it gets it.
bool AttendVerrou(int fd) {
    if (attenteSansFin) {
        int r = 0;
        while ((r = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        return r == 0;
    }
    struct Attente {
        std::mutex m;
        std::condition_variable fin;
        bool finie = false, prise = false, abandonnee = false;
        int fd = -1;
    };
    auto a = std::make_shared<Attente>();
    a->fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (a->fd < 0) return false;
    try {
        std::thread([a] {
            int r = 0;
            while ((r = ::flock(a->fd, LOCK_EX)) != 0 && errno == EINTR) {
            }
            const std::lock_guard l(a->m);
            a->finie = true;
            a->prise = r == 0;
            if (a->abandonnee) ::close(a->fd);
            a->fin.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        ::close(a->fd);
        return false;
    }
    std::unique_lock l(a->m);
    if (!a->fin.wait_for(l, std::chrono::duration<double>(attenteVerrou.load()), [&] { return a->finie; })) {
        a->abandonnee = true;
        return false;
    }
    // The lock belongs to the open file, which fd still holds.
    ::close(a->fd);
    return a->prise;
}

// The advisory lock on chemin.verrou while the object lives. A file system without locks (or a lock file that
// cannot be made) has no other copy to fear: the write goes on without. Held by another process past the
// wait: tenuAilleurs, and nothing may be written.
class VerrouFichier {
  public:
    explicit VerrouFichier(const fs::path& chemin) {
        fs::path nom = chemin;
        nom += ".verrou";
        fd_ = ::open(nom.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
        if (fd_ < 0) return;
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
        tenuAilleurs_ = !AttendVerrou(fd_);
    }
    ~VerrouFichier() {
        if (fd_ >= 0) ::close(fd_);
    }
    VerrouFichier(const VerrouFichier&) = delete;
    VerrouFichier& operator=(const VerrouFichier&) = delete;
    bool tenuAilleurs() const { return tenuAilleurs_; }

  private:
    int fd_ = -1;
    bool tenuAilleurs_ = false;
};

// The reason given beside the file not written, after its name.
const char* TexteTenuAilleurs() { return Tr("verrou tenu par un autre processus"); }

bool EcritSousVerrou(const fs::path& chemin, std::string_view texte, std::string* erreur,
                     const AuRenommage& au = {}) {
    auto echec = [erreur](int e) {
        if (erreur) *erreur = std::strerror(e);
        return false;
    };
    // A fresh name of our own (O_EXCL): nothing already there, link or not, is ever written through.
    std::string temporaire = chemin.string() + ".tmp-XXXXXX";
    GardeTemporaire garde;
    Descripteur fd(::mkostemp(temporaire.data(), O_CLOEXEC));
    if (fd.get() < 0) return echec(errno);
    garde.suit(temporaire);
    Temoin("ecrit", temporaire);
    bool ecrit = EcritTout(fd.get(), texte);
    if (ecrit) {
        Temoin("sync fichier", temporaire);
        ecrit = ::fsync(fd.get()) == 0;
    }
    if (!ecrit || fd.ferme() != 0) {
        const int e = errno;
        ::unlink(temporaire.c_str());
        return echec(e);
    }
    // Renaming over a link replaces the link, never its target.
    Temoin("renomme", temporaire);
    {
        std::unique_lock<std::mutex> l;
        if (au.garde) l = std::unique_lock(*au.garde);
        if (::rename(temporaire.c_str(), chemin.c_str()) != 0) {
            const int e = errno;
            ::unlink(temporaire.c_str());
            return echec(e);
        }
        garde.oublie();
        if (au.renomme) au.renomme();
    }
    // The new name is on the disk only once the folder is: a power cut would bring the old file back.
    Temoin("sync dossier", temporaire);
    const fs::path dossier = chemin.has_parent_path() ? chemin.parent_path() : fs::path(".");
    const Descripteur d(::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() >= 0) ::fsync(d.get());
    return true;
}

}  // namespace

void DefinitTemoinEcriture(std::function<void(std::string_view, const fs::path&)> temoin) {
    *temoinEcriture = std::move(temoin);
}

void DefinitAttenteVerrou(double secondes) {
    attenteVerrou = secondes;
}

void interne::AttendVerrouSansFin() {
    attenteSansFin = true;
}

int interne::SuitTemporaire(const char* chemin) {
    const std::size_t n = std::strlen(chemin);
    if (n >= sizeof temporairesEnCours[0].chemin) return -1;
    for (int i = 0; i < int(std::size(temporairesEnCours)); ++i) {
        bool libre = false;
        TemporaireEnCours& t = temporairesEnCours[i];
        if (!t.pris.compare_exchange_strong(libre, true)) continue;
        std::memcpy(t.chemin, chemin, n + 1);
        t.actif.store(true);
        return i;
    }
    return -1;
}

void interne::OublieTemporaire(int place) {
    if (place < 0) return;
    temporairesEnCours[place].actif.store(false);
    temporairesEnCours[place].pris.store(false);
}

void interne::EffaceTemporairesEnCours() {
    for (TemporaireEnCours& t : temporairesEnCours)
        if (t.actif.load()) ::unlink(t.chemin);
}

void interne::OublieTemporairesHerites() {
    for (TemporaireEnCours& t : temporairesEnCours) {
        t.actif.store(false);
        t.pris.store(false);
    }
}

void BalaieTemporaires(const fs::path& chemin) {
    const std::string prefixe = chemin.filename().string() + ".tmp-";
    const fs::path dossier = chemin.parent_path();
    DIR* d = ::opendir(dossier.c_str());
    if (!d) return;
    const time_t limite = ::time(nullptr) - 60;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view nom = e->d_name;
        if (nom.size() != prefixe.size() + 6 || !nom.starts_with(prefixe)) continue;
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::getuid() && st.st_mtime < limite)
            ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

bool EcritFichierAtomique(const fs::path& chemin, std::string_view texte, std::string* erreur) {
    int e = 0;
    if (!CreeDossiers(chemin.parent_path(), e)) {
        if (erreur) *erreur = std::strerror(e);
        return false;
    }
    const VerrouFichier verrou(chemin);
    if (verrou.tenuAilleurs()) {
        if (erreur) *erreur = TexteTenuAilleurs();
        return false;
    }
    BalaieTemporaires(chemin);
    return EcritSousVerrou(chemin, texte, erreur);
}

bool ModifieFichierAtomique(const fs::path& chemin, std::size_t octetsMax,
                            const std::function<std::optional<std::string>(const Contenu&)>& nouveau,
                            std::string* erreur, const AuRenommage& au) {
    int e = 0;
    if (!CreeDossiers(chemin.parent_path(), e)) {
        if (erreur) *erreur = std::strerror(e);
        return false;
    }
    // Without the lock another copy may rename what it read before our change over it: nothing is written.
    const VerrouFichier verrou(chemin);
    if (verrou.tenuAilleurs()) {
        if (erreur) *erreur = TexteTenuAilleurs();
        return false;
    }
    BalaieTemporaires(chemin);
    const std::optional<std::string> texte = nouveau(LitFichierBorne(chemin, octetsMax));
    return !texte || EcritSousVerrou(chemin, *texte, erreur, au);
}

std::optional<MiseDeCote> MetDeCote(const fs::path& chemin) {
    const auto nom = [&chemin](int n) {
        fs::path cote = chemin;
        cote += n == 0 ? std::string(".corrompu") : ".corrompu-" + std::to_string(n);
        return cote;
    };
    constexpr int places = 100;
    for (int n = 0; n < places; ++n) {
        const fs::path cote = nom(n);
        if (::renameat2(AT_FDCWD, chemin.c_str(), AT_FDCWD, cote.c_str(), RENAME_NOREPLACE) == 0)
            return MiseDeCote{cote};
        if (errno == EEXIST) continue;
        if (errno != EINVAL) return std::nullopt;
        // A file system without the flag: look first, then rename.
        struct stat st {};
        if (::lstat(cote.c_str(), &st) == 0) continue;
        if (errno == ENOENT && ::rename(chemin.c_str(), cote.c_str()) == 0) return MiseDeCote{cote};
        return std::nullopt;
    }
    // Every name taken: the one set aside longest ago (its change time is the rename's) gives its place.
    std::vector<std::pair<struct timespec, int>> anciens;
    for (int n = 0; n < places; ++n) {
        struct stat st {};
        if (::lstat(nom(n).c_str(), &st) == 0) anciens.emplace_back(st.st_ctim, n);
    }
    std::sort(anciens.begin(), anciens.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first.tv_sec, a.first.tv_nsec, a.second) <
               std::tie(b.first.tv_sec, b.first.tv_nsec, b.second);
    });
    // A folder set aside cannot be replaced by a file, nor the other way round: the next oldest then.
    for (const auto& [quand, n] : anciens)
        if (::rename(chemin.c_str(), nom(n).c_str()) == 0) return MiseDeCote{nom(n), true};
    return std::nullopt;
}

}  // namespace plat
