// The player's own small files: where they live, a bounded read, an atomic write, setting one aside.
#include "platform/fichiers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

bool EcritFichierAtomique(const fs::path& chemin, std::string_view texte, std::string* erreur) {
    auto echec = [erreur](int e) {
        if (erreur) *erreur = std::strerror(e);
        return false;
    };
    int e = 0;
    if (!CreeDossiers(chemin.parent_path(), e)) return echec(e);
    // A fresh name of our own (O_EXCL): nothing already there, link or not, is ever written through.
    std::string temporaire = chemin.string() + ".XXXXXX";
    Descripteur fd(::mkostemp(temporaire.data(), O_CLOEXEC));
    if (fd.get() < 0) return echec(errno);
    if (!EcritTout(fd.get(), texte) || ::fsync(fd.get()) != 0 || fd.ferme() != 0) {
        e = errno;
        ::unlink(temporaire.c_str());
        return echec(e);
    }
    // Renaming over a link replaces the link, never its target.
    if (::rename(temporaire.c_str(), chemin.c_str()) != 0) {
        e = errno;
        ::unlink(temporaire.c_str());
        return echec(e);
    }
    return true;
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
