// A stand-in for xdg-open: writes down its argument, the descriptors it was given besides 0, 1 and 2, and
// whether the launcher's startup id reached it, then ends at once.
// The file it writes is named by OUVREUR_FACTICE_JOURNAL; it appears whole (written aside, then renamed).
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    const char* journal = std::getenv("OUVREUR_FACTICE_JOURNAL");
    if (!journal) return 2;
    const std::string provisoire = std::string(journal) + ".part";
    {
        std::ofstream sortie(provisoire);
        sortie << "argument " << (argc > 1 ? argv[1] : "") << "\n";
        sortie << "demarrage " << (std::getenv("DESKTOP_STARTUP_ID") ? "oui" : "non") << "\n";
        DIR* d = opendir("/proc/self/fd");
        if (!d) return 2;
        while (const dirent* e = readdir(d)) {
            const int fd = std::atoi(e->d_name);
            if (e->d_name[0] == '.' || fd <= 2 || fd == dirfd(d)) continue;
            char cible[4096] = {};
            const std::string lien = std::string("/proc/self/fd/") + e->d_name;
            const ssize_t n = readlink(lien.c_str(), cible, sizeof cible - 1);
            // The file being written is our own.
            if (n > 0 && std::string(cible, size_t(n)) == provisoire) continue;
            sortie << "descripteur " << fd << " " << (n > 0 ? std::string(cible, size_t(n)) : "?") << "\n";
        }
        closedir(d);
    }
    return std::rename(provisoire.c_str(), journal) == 0 ? 0 : 2;
}
