// The system services: folders, single instance, opening documents, pointers, error messages (and the
// sound player, in son.h).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/son.h"

namespace plat {

// The executable's folder, ending with "/".
std::string DossierExecutable();
// $XDG_CONFIG_HOME, or ~/.config.
std::filesystem::path DossierConfiguration();

// An advisory lock held for the life of the object; the kernel drops it if the process dies.
class VerrouInstance {
public:
    explicit VerrouInstance(const std::filesystem::path& fichier);
    ~VerrouInstance();
    VerrouInstance(const VerrouInstance&) = delete;
    VerrouInstance& operator=(const VerrouInstance&) = delete;
    bool acquis() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};
std::filesystem::path FichierVerrou();

// The desktop's opener for a document, if the document exists and an opener is installed.
std::optional<std::string> TrouveOuvreur(const std::string& document);
// Starts the program with one argument, without a shell; returns false if it could not start.
bool LanceProgramme(const std::string& programme, const std::string& argument);
// In tests: record (program, argument) pairs instead of starting anything.
void EnregistreOuvertures(bool oui);
std::vector<std::pair<std::string, std::string>>& Ouvertures();

// The screen-wide mouse pointer: 11 hourglass, 0 default.
void PointeurEcran(int code);
int PointeurEcranActuel();
class Sablier {
public:
    Sablier() { PointeurEcran(11); }
    ~Sablier() { PointeurEcran(0); }
    Sablier(const Sablier&) = delete;
    Sablier& operator=(const Sablier&) = delete;
};
// The game's own pointer over its buttons, from a 32 x 32 picture.
void ChargePointeurJeu(const std::string& chemin, int chaudX, int chaudY);

// On standard error, and in a message box when a screen is there.
void AfficheErreur(const std::string& message);

}  // namespace plat
