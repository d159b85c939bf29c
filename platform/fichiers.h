// The player's own small files: where they live, a bounded read, an atomic write, setting one aside.
#pragma once

#include <cstddef>
#include <filesystem>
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

// Writes the text to a new temporary file beside chemin, flushes it to the disk and renames it over chemin:
// a reader sees the old content or the new one, never half of it, also after a crash. Missing folders are
// made (0700). On failure the old file is untouched; the reason is in *erreur.
bool EcritFichierAtomique(const std::filesystem::path& chemin, std::string_view texte,
                          std::string* erreur = nullptr);

// Renames whatever lies at chemin to the first free name among chemin.corrompu, chemin.corrompu-1, ...
// chemin.corrompu-99; the new path, or nullopt when it could not be moved.
std::optional<std::filesystem::path> MetDeCote(const std::filesystem::path& chemin);

}  // namespace plat
