// Driving the built game in a real X server: Xvfb, real input through xdotool, screenshots through import,
// and the replay of a seeded run's random draws to know where the enemy lies.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/placementCarte.h"
#include "core/cibleEnnemi.h"
#include "platform/image.h"

namespace vorn::pilote {

// A wait that timed out or a step that cannot go on: the run stops there.
class Echec : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Starts a program with an argument vector (no shell), its output thrown away unless `sortie` is given.
pid_t Lance(const std::vector<std::string>& argv, const std::string& sortie = "");
// Runs a program to its end; its exit status, or -1.
int Execute(const std::vector<std::string>& argv);
double Maintenant();
void Dors(double secondes);
// A deadline as long as it would be on an idle machine, stretched by how busy the machine is now: the load
// average per core, at least 1, at most 8 (QUELVORN_LENTEUR sets the factor, for a run under valgrind).
double Delai(double secondes);
// Of any process: a line of /proc/<pid>/status in kB ("VmHWM"), its user and system time so far in seconds,
// and the shared objects it has mapped (/proc/<pid>/maps), each counted once.
long MemoireKo(pid_t pid, std::string_view champ);
double TempsProcesseur(pid_t pid);
int ObjetsPartages(pid_t pid);

// A private Xvfb on a display nobody else uses (1280 x 1024 unless told, magenta root), and DISPLAY pointing
// at it.
class ServeurX {
  public:
    explicit ServeurX(const std::string& taille = "1280x1024");
    ~ServeurX();
    ServeurX(const ServeurX&) = delete;
    ServeurX& operator=(const ServeurX&) = delete;
    int numero() const { return numero_; }

  private:
    pid_t pid_ = -1;
    int numero_ = -1;
};

// A window manager (openbox) on the private X server, as every player's desktop has one: it gives the
// keyboard to the window shown, and back to the game window when a dialog closes.
class GestionnaireFenetres {
  public:
    GestionnaireFenetres();
    ~GestionnaireFenetres();
    GestionnaireFenetres(const GestionnaireFenetres&) = delete;
    GestionnaireFenetres& operator=(const GestionnaireFenetres&) = delete;

  private:
    pid_t pid_ = -1;
};

// Screen positions of the windows: each is centred on the 1280 x 1024 screen or on the game window.
struct Point {
    int x, y;
};
inline constexpr Point fenetreJeu{240, 212};
inline constexpr Point fenetreMenu{480, 282};
inline constexpr Point fenetreMess{480, 442};
inline constexpr Point ecranGauche{fenetreJeu.x + 52, fenetreJeu.y + 268};
inline constexpr Point ecranDroit{fenetreJeu.x + 438, fenetreJeu.y + 268};
inline constexpr Point ligneEtat{fenetreJeu.x + 102, fenetreJeu.y + 171};
inline constexpr Point barreHaute{fenetreJeu.x + 171, fenetreJeu.y + 203};
// The centre of cell (x, y) of a screen; the ship cursor snaps by Int(px / 32), which the centre satisfies.
Point Case(Point ecran, int x, int y);

// The game under the private X server, with its own settings and lock folders and a fixed seed.
class Jeu {
  public:
    // `environnement` adds to or replaces the game's own variables; an empty value removes one.
    Jeu(const std::filesystem::path& construction, unsigned long long graine,
        const std::vector<std::pair<std::string, std::string>>& environnement = {});
    ~Jeu();
    Jeu(const Jeu&) = delete;
    Jeu& operator=(const Jeu&) = delete;

    pid_t pid() const { return pid_; }
    bool enVie();
    // The exit status once the program has ended within the delay; nullopt if it is still running.
    std::optional<int> AttendFin(double secondes);
    // A line of /proc/<pid>/status, in kB ("VmHWM", "VmRSS").
    long MemoireKo(std::string_view champ) const;
    // User and system time used so far, in seconds.
    double TempsProcesseur() const;

    // Real X input at screen positions.
    void Deplace(Point p);
    void Clic(Point p, int bouton = 1);
    // A key (xdotool's names: "Escape", "Return", "ctrl+q") to the window that has the keyboard.
    void Touche(const std::string& touche);
    // The whole screen as the X server shows it.
    const plat::Image& Capture();
    const plat::Image& DerniereCapture() const { return ecran_; }
    using Condition = std::function<bool(const plat::Image&)>;
    // Captures until the condition holds; false after the delay (stretched by Delai).
    bool Guette(double secondes, const Condition& condition);
    // The same, throwing Echec with the description after the delay.
    void Attend(const std::string& quoi, double secondes, const Condition& condition);
    // Acts, then waits for the condition, up to three times: a click that reaches the game while it types a
    // text is dropped, as a player's would be. The action must do no harm when played again.
    void Obtient(const std::string& quoi, double secondes, const std::function<void()>& action,
                 const Condition& condition);
    // Keeps the last capture for a post-mortem.
    void GardeCapture(const std::filesystem::path& fichier) const;
    // What the game wrote on its standard output and error.
    std::string Sortie() const;
    // Every status text the game began to show so far, in order: its own trace (QUELVORN_JOURNAL), which no
    // screenshot taken too late can miss.
    std::vector<std::string> Textes() const;
    // The game's own temporary folder (its settings and lock live there).
    const std::filesystem::path& dossier() const { return dossier_; }

    // The data folder's pictures, as the game loads them.
    const plat::Image& Planche() const { return planche_; }
    plat::Image Donnee(const std::string& nom) const;

  private:
    std::filesystem::path dossier_, donnees_, captureFichier_;
    pid_t pid_ = -1;
    int statut_ = -1;
    plat::Image ecran_, planche_;
};

// Screen checks.
bool MemeZone(const plat::Image& ecran, Point a, const plat::Image& ref, int rx, int ry, int w, int h);
// The status line as it stands once the text is typed: glyphs 13 pixels apart from x = -1.
plat::Image LigneEtat(const plat::Image& planche, std::string_view texte);
// The whole line shows the text (and nothing after it).
bool LigneMontre(const plat::Image& ecran, const plat::Image& planche, std::string_view texte);
// The line starts with the text: true while a longer text is still being typed.
bool LigneCommencePar(const plat::Image& ecran, const plat::Image& planche, std::string_view debut);

// What a seeded run will draw. The first draw of a fresh run is the settings file's digit.
struct CombatRejoue {
    Grille grilleEnnemi{};
    int32_t strategieRecherche = 0;
    MemoireTir memoire{};
    int32_t modeTir = 0;
    // The enemy's next shot against the player's grid: the cell and what it held (0 water, else the ship).
    // The cell is then marked fired on (-1), as the game does.
    struct Tir {
        Cellule c;
        int32_t navire;
    };
    Tir TirEnnemi(Grille& grilleJoueur);
};
// The draws of a combat from a fresh run: the enemy fleet, then the enemy's shots on demand.
CombatRejoue RejoueCombat(unsigned long long graine);

struct MissionRejouee {
    int32_t numero = 0;  // map 1..5
    Carte carte{};
    PlacementCarte place{};
};
MissionRejouee RejoueMission(unsigned long long graine, const std::filesystem::path& donnees);
// Squares from the fleet's neighbour to the nearest square whose code `cible` accepts (the last square),
// through open sea only. Empty when none can be reached.
std::vector<Point> CheminVers(const Carte& carte, Point depart, const std::function<bool(int32_t)>& cible);
// The same to the nearest squadron: no forbidden zone, no port, no other squadron on the way.
std::vector<Point> CheminVersEscadre(const Carte& carte, Point depart);

// Report lines in the style of the shell tests.
class Compte {
  public:
    // Quiet: only the failures are printed.
    explicit Compte(bool bavard = true) : bavard_(bavard) {}
    void Verifie(const std::string& quoi, bool vrai);
    bool echec() const { return echec_; }

  private:
    bool bavard_;
    bool echec_ = false;
};

}  // namespace vorn::pilote
