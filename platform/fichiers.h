// The player's own small files: where they live, a bounded read, an atomic write, setting one aside.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// $variableXdg when it holds an absolute path, else $HOME/sousHome; nullopt without either (nothing is
// then kept: a shared temporary folder is no place for one player's files).
std::optional<std::filesystem::path> DossierUtilisateur(const char* variableXdg, const char* sousHome);

// Makes the missing folders of the path, each readable by its owner only; errno in erreur on failure.
bool CreeDossiers(const std::filesystem::path& dossier, int& erreur);

enum class Lecture {
    lu,
    absent,
    tropGrand,     // more than the bound: not read
    pasUnFichier,  // a folder, a fifo, a device...
    erreur,        // could not be opened or read (permissions, a file where a folder should be...)
};
struct Contenu {
    Lecture etat = Lecture::absent;
    std::string texte;  // when lu
    int erreur = 0;     // errno, when erreur
};
// Reads a plain file of at most octetsMax bytes. Never blocks on a fifo, never reads more than the bound.
Contenu LitFichierBorne(const std::filesystem::path& chemin, std::size_t octetsMax);

// Writes the text to a new temporary file beside chemin (chemin.tmp-XXXXXX), flushes it to the disk,
// renames it over chemin and flushes the folder: a reader sees the old content or the new one, never half of
// it, also after a power cut. A link at chemin is replaced by the plain file, its target left alone. Missing
// folders are made (0700). On failure the old file is untouched; the reason is in *erreur. The write holds
// the advisory lock on chemin.verrou (see ModifieFichierAtomique). A signal that ends the process during the
// write removes the temporary file first.
bool EcritFichierAtomique(const std::filesystem::path& chemin, std::string_view texte,
                          std::string* erreur = nullptr);

// For a caller that shows changes not yet written (the records): garde, when given, is held around the rename
// and the call of renomme, which runs only once the new file is in place. A reader holding garde sees the
// file and what the caller keeps pending in step.
struct AuRenommage {
    std::mutex* garde = nullptr;
    std::function<void()> renomme;
};

// Read, change, write as one step for every process that goes through here: an advisory lock on the
// companion file chemin.verrou is held from the read (LitFichierBorne with octetsMax) to the rename, so two
// copies of the game never lose each other's counts. nouveau gets what was read and returns the new text,
// or nullopt to write nothing (then true). The lock is waited for, blocked, never polled: by a writer thread
// of ecritures.h as long as it takes, by any other caller two seconds (then false, nothing written: a change
// is never written without the lock while another process holds it).
bool ModifieFichierAtomique(const std::filesystem::path& chemin, std::size_t octetsMax,
                            const std::function<std::optional<std::string>(const Contenu&)>& nouveau,
                            std::string* erreur = nullptr, const AuRenommage& au = {});

// Removes the temporary files of chemin left by a write that never ended (ours, older than a minute).
void BalaieTemporaires(const std::filesystem::path& chemin);

// In tests: told of each step of a write ("ecrit", "sync fichier", "renomme", "sync dossier") with the
// temporary file's path; an empty function stops it.
void DefinitTemoinEcriture(std::function<void(std::string_view etape, const std::filesystem::path&)> temoin);

// Renames whatever lies at chemin to the first free name among chemin.corrompu, chemin.corrompu-1, ...
// chemin.corrompu-99; when all are taken, over the one set aside longest ago (remplace then true): a damaged
// file never stops the game from keeping the player's files. nullopt when it could not be moved.
struct MiseDeCote {
    std::filesystem::path cote;
    bool remplace = false;
};
std::optional<MiseDeCote> MetDeCote(const std::filesystem::path& chemin);

// In tests: how long a caller other than a writer thread waits for a file's lock (two seconds otherwise).
void DefinitAttenteVerrou(double secondes);

}  // namespace plat
