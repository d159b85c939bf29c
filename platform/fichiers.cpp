// The player's own small files: where they live, a bounded read, an atomic write, setting one aside.
#include "platform/fichiers.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

std::function<void(std::string_view, const fs::path&)> temoinEcriture;

void Temoin(std::string_view etape, const fs::path& temporaire) {
    if (temoinEcriture) temoinEcriture(etape, temporaire);
}

// The temporary file being written, removed by a signal that ends the process in the middle of a write.
char temporaireEnCours[4096];
volatile sig_atomic_t temporaireActif = 0;

void surSignalFin(int signal) {
    if (temporaireActif) ::unlink(temporaireEnCours);
    // SA_RESETHAND put the default back: the signal, raised again, ends the process once we return.
    ::raise(signal);
}

// For the length of a write, the signals that would end the process without a word remove our temporary
// file first; a handler already in place (SDL's, which turns them into a quit request) is left alone.
class GardeTemporaire {
  public:
    GardeTemporaire() {
        for (std::size_t i = 0; i < std::size(signaux); ++i) {
            struct sigaction ancien {};
            if (::sigaction(signaux[i], nullptr, &ancien) != 0 || ancien.sa_handler != SIG_DFL ||
                (ancien.sa_flags & SA_SIGINFO))
                continue;
            struct sigaction sa {};
            sa.sa_handler = surSignalFin;
            sa.sa_flags = SA_RESETHAND;
            sigemptyset(&sa.sa_mask);
            remplace_[i] = ::sigaction(signaux[i], &sa, nullptr) == 0;
        }
    }
    ~GardeTemporaire() {
        for (std::size_t i = 0; i < std::size(signaux); ++i)
            if (remplace_[i]) ::signal(signaux[i], SIG_DFL);
        temporaireActif = 0;
    }
    GardeTemporaire(const GardeTemporaire&) = delete;
    GardeTemporaire& operator=(const GardeTemporaire&) = delete;
    // From now on the signal removes this file.
    void suit(const std::string& temporaire) {
        if (temporaire.size() >= sizeof temporaireEnCours) return;
        std::memcpy(temporaireEnCours, temporaire.c_str(), temporaire.size() + 1);
        temporaireActif = 1;
    }

  private:
    static constexpr int signaux[] = {SIGTERM, SIGINT, SIGHUP};
    bool remplace_[std::size(signaux)] = {};
};

// The advisory lock on chemin.verrou while the object lives. Another copy holds it for a few milliseconds:
// after two seconds it is taken as stuck and the write goes on without it rather than be lost.
class VerrouFichier {
  public:
    explicit VerrouFichier(const fs::path& chemin) {
        fs::path nom = chemin;
        nom += ".verrou";
        fd_ = ::open(nom.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
        if (fd_ < 0) return;
        for (int essai = 0; essai < 400; ++essai) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
            ::usleep(5000);
        }
    }
    ~VerrouFichier() {
        if (fd_ >= 0) ::close(fd_);
    }
    VerrouFichier(const VerrouFichier&) = delete;
    VerrouFichier& operator=(const VerrouFichier&) = delete;

  private:
    int fd_ = -1;
};

bool EcritSousVerrou(const fs::path& chemin, std::string_view texte, std::string* erreur) {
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
    if (::rename(temporaire.c_str(), chemin.c_str()) != 0) {
        const int e = errno;
        ::unlink(temporaire.c_str());
        return echec(e);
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
    temoinEcriture = std::move(temoin);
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
    BalaieTemporaires(chemin);
    return EcritSousVerrou(chemin, texte, erreur);
}

bool ModifieFichierAtomique(const fs::path& chemin, std::size_t octetsMax,
                            const std::function<std::optional<std::string>(const Contenu&)>& nouveau,
                            std::string* erreur) {
    int e = 0;
    if (!CreeDossiers(chemin.parent_path(), e)) {
        if (erreur) *erreur = std::strerror(e);
        return false;
    }
    const VerrouFichier verrou(chemin);
    BalaieTemporaires(chemin);
    const std::optional<std::string> texte = nouveau(LitFichierBorne(chemin, octetsMax));
    return !texte || EcritSousVerrou(chemin, *texte, erreur);
}

std::optional<fs::path> MetDeCote(const fs::path& chemin) {
    for (int n = 0; n < 100; ++n) {
        fs::path cote = chemin;
        cote += n == 0 ? std::string(".corrompu") : ".corrompu-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, chemin.c_str(), AT_FDCWD, cote.c_str(), RENAME_NOREPLACE) == 0) return cote;
        if (errno == EEXIST) continue;
        if (errno != EINVAL) return std::nullopt;
        // A file system without the flag: look first, then rename.
        struct stat st {};
        if (::lstat(cote.c_str(), &st) == 0) continue;
        if (errno == ENOENT && ::rename(chemin.c_str(), cote.c_str()) == 0) return cote;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace plat
