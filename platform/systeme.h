// The system services: folders, single instance, opening documents, pointers, error messages (and the
// sound player, in son.h).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/son.h"

namespace plat {

// The executable's folder, ending with "/".
std::string DossierExecutable();
// $XDG_CONFIG_HOME, or ~/.config; nullopt with neither (a shared temporary folder is never ours).
std::optional<std::filesystem::path> DossierConfiguration();

// The folder is ours alone: a folder itself (not a link), owned by us, writable by nobody else. Otherwise
// false, and why in *raison.
bool DossierANous(const std::filesystem::path& dossier, std::string* raison = nullptr);

// Where the single-instance lock lives: one path per user (see FichierVerrou), its folder made only when
// it is the game's own. An empty fichier: no folder of ours to put it in (refus says why).
struct CheminVerrou {
    std::filesystem::path fichier;
    bool dossierDuJeu = false;
    std::string refus;
};
CheminVerrou FichierVerrou();

// An advisory lock held for the life of the object; the kernel drops it if the process dies. The holder
// writes its pid in the file, so that a second copy can ask it to come to the front.
class VerrouInstance {
  public:
    enum class Etat { Acquis, TenuAilleurs, Indisponible };
    // What a failed flock means: only "held by another" is another copy.
    static Etat EtatSelonErreur(int erreur);
    explicit VerrouInstance(const CheminVerrou& chemin);
    ~VerrouInstance();
    VerrouInstance(const VerrouInstance&) = delete;
    VerrouInstance& operator=(const VerrouInstance&) = delete;
    Etat etat() const { return etat_; }
    bool acquis() const { return etat_ == Etat::Acquis; }
    // Why the lock could not be taken (Indisponible), for a line on standard error.
    const std::string& raison() const { return raison_; }
    // Asks the copy holding the lock to bring its windows to the front; false if the holder is not a
    // running copy of this very program or cannot be reached.
    bool ReveilleDetenteur() const;
    // Held elsewhere: tries again for that long (real time); true once taken.
    bool Attend(double secondes);
    // Lets go of the lock now (before an error box, whose process inherits our descriptors).
    void Relache();

  private:
    void Prend();
    int fd_ = -1;
    Etat etat_ = Etat::Indisponible;
    std::string raison_;
};
// Called before the lock is taken: from then on a second copy's request brings our windows to the front.
void AccepteReveil();

// The launcher's startup notification: taken from the environment at once, so that nothing we start
// inherits it, and ended when the first window shows (or by a second copy that shows none).
void PrendNotificationDemarrage();
void FinNotificationDemarrage();

// The desktop's opener for a document, if the document exists and an opener is installed.
std::optional<std::string> TrouveOuvreur(const std::string& document);
// Starts the program with one argument, without a shell and with none of our descriptors; it is reaped as
// soon as it ends, however many run. False if it could not start, or if it ended with a failure status
// within attente seconds (real time; an opener that fails does so at once, one that runs a browser may
// run for long and counts as started).
bool LanceProgramme(const std::string& programme, const std::string& argument, double attente = 0);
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

// On standard error, and in a message box when a screen is there. The instance lock is let go first: the
// box's own process would otherwise keep it.
void AfficheErreur(const std::string& message);
// In tests: the box's text goes here instead of to SDL (an empty function restores SDL).
void DefinitBoiteErreur(std::function<void(const std::string&)> boite);

}  // namespace plat
