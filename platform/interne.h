// Shared state of the platform layer (one process, one thread), and what its files call of one another;
// never included by the game (a test may look inside).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/clavier.h"
#include "platform/forme.h"
#include "platform/horloge.h"

struct SDL_Cursor;
struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace plat::interne {

struct Etat {
    bool initialise = false;
    bool video = false;
    int echelle = 1;
    std::vector<Forme*> formes;
    std::vector<Minuterie*> minuteries;
    std::vector<Forme*> modales;

    Controle* capture = nullptr;
    int boutonsTenus = 0;
    Controle* survol = nullptr;
    Forme* formeSurvol = nullptr;
    double survolDepuis = 0;
    int survolX = 0, survolY = 0;
    bool bulleVisible = false;
    std::shared_ptr<Police> policeBulles;

    bool virtuel = false;
    double tVirtuel = 0, debutVirtuel = 0, derniereEntree = 0;
    HeureMinute heureVirtuelle{12, 0};
    std::function<void()> joueur;
    std::function<void()> observateur;
    bool dansJoueur = false;
    double limiteAttente = 6 * 3600.0;
    int entreesMemeInstant = 0;
    std::vector<const std::function<std::string()>*> attentes;
    // Keys handed back by the game (RemetTouche), with the window they came to; one of them is being handled;
    // the game holds them back (RetientTouches).
    std::deque<std::pair<uint32_t, AppuiTouche>> touchesRemises;
    bool renduEnCours = false;
    int touchesRetenues = 0;

    std::mt19937 generateur{12345};
    std::function<double()> hasard;

    int pointeurEcran = 0;
    SDL_Cursor* curseurJeu = nullptr;
    SDL_Cursor* curseurFleche = nullptr;
    SDL_Cursor* curseurDeplacement = nullptr;
    SDL_Cursor* curseurSablier = nullptr;
    // The window icon in each size drawn (ARGB8888), smallest first: the window system picks.
    std::vector<SDL_Surface*> icones;
};

Etat& etat();
void oublieControle(Controle* c);
void oublieForme(Forme* f);
void metAJourPointeur();
double prochaineEcheance(double jusqua);
// A mouse or window event to the window that takes it (platform/entrees.cpp).
void traiteSouris(const SDL_Event& ev);
void traiteFenetre(const SDL_Event& ev);
// A second copy asked for our windows: to the front, the modal one on top.
void AuPremierPlan(unsigned long temps);
// The window system drags the window by its zoneDeplacement().
void accrocheZoneDeplacement(Forme& f);
// The tooltip of the control under the pointer (platform/bulles.cpp): when it is due (infinity when none
// waits), shown once due, drawn over its window.
double echeanceBulle();
void montreBulleDue();
void dessineBulle(const Forme& f, Image& im);
// A key event to the window that takes it (platform/clavier.cpp).
void traiteClavier(const SDL_Event& ev);
// The keys handed back, in order, each to the window that takes it now, unless the game holds them back.
void rendTouchesRemises();
// Under X11, waits up to that long (-1: no limit) for the server or a second copy's request; false when
// there is no X window to watch.
bool AttendEcranX(int millisecondes);
// SDL's video driver is X11's.
bool PiloteX();
// Gives the window the outline of the mask (w x h, 255 inside), scaled; false where X cannot take it.
bool ContourX(SDL_Window* fenetre, const std::vector<unsigned char>& masque, int w, int h, int echelle);

// A picture file as the platform reads pictures, alpha kept; null if unreadable, and why in *raison. The
// header is checked first (see AttendTailleImage): a wrong one never gets its pixels allocated.
SDL_Surface* ChargeSurface(const std::string& chemin, std::string* raison = nullptr, int facteur = 1);

// A second copy's request to come to the front: the pipe to watch, and the launcher's timestamp once
// a request came (0 when it gave none).
int fdReveil();
std::optional<unsigned long> ReveilDemande();
const std::string& IdDemarrage();
void OublieIdDemarrage();

// The desktop under X11; each does nothing under another video driver.
// Every size of the icon in the window's _NET_WM_ICON, where SDL gives one only; false when not under X.
bool IconesX(SDL_Window* fenetre, const std::vector<SDL_Surface*>& icones);
// The integer scale the desktop asks for through Xft.dpi (96 a unit), 0 when it says nothing.
int EchelleXft();
// A modal window: a dialog in the modal state (SDL only names its owner).
void DecoreModaleX(SDL_Window* fenetre);
// The launcher's startup id on a window about to be shown.
void MarqueDemarrageX(SDL_Window* fenetre, const std::string& id);
// Ends the launcher's startup notification, through this window's connection or one of our own.
void FinDemarrageX(SDL_Window* fenetre, const std::string& id);
// Raises the window and asks the window manager for the focus (restoring it if minimised).
void ActiveX(SDL_Window* fenetre, unsigned long temps);
// A modal window has closed: without a window manager, whose work it is on a desktop, its owner gets the
// keyboard back (X would hand it to the root window, and the keys to nobody).
void RendFocusX(SDL_Window* proprietaire);
// The server time of the player's last press or key in that window, 0 if unknown.
unsigned long TempsUtilisateurX(SDL_Window* fenetre);

// Lets go of the single-instance lock this process holds, if any: an error box is a child that would keep it.
void RelacheVerrouTenu();

// The program a process runs, as /proc/<pid> (or /proc/self) tells it: its file's device, inode and links
// left, and the path it was started from.
struct Executable {
    dev_t dev = 0;
    ino_t ino = 0;
    nlink_t liens = 0;
    std::string chemin;
};
std::optional<Executable> ExecutableDe(const std::string& proc);
// The holder of the lock runs this very program: the same file on the same device, or, once an upgrade has
// replaced the file it runs from, a file deleted from our own path on our device.
bool MemeProgramme(const Executable& lui, const Executable& nous);

// The player's files (fichiers.cpp, ecritures.cpp).
// From now on this thread waits for a file's lock as long as it takes: a writer thread, which nobody waits
// for.
void AttendVerrouSansFin();
// The temporary files being written, which a terminating signal removes: a place in a fixed table (-1 when
// none is free), given back once the file is renamed or gone. Effacer is async-signal-safe.
int SuitTemporaire(const char* chemin);
void OublieTemporaire(int place);
void EffaceTemporairesEnCours();
// In a forked child: the parent's temporary files are not ours to remove.
void OublieTemporairesHerites();
// The handler of SIGTERM, SIGHUP and SIGINT, installed for the life of the writers or for one write; true
// once the writers' is in place for good.
void SurSignalFin(int signal);
bool GardeFinPermanente();

}  // namespace plat::interne
