// The event pump, interval timers, the clock and the random generator.
#pragma once

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

class Forme;

// Starts SDL's video (and audio when it can). Call once before any window. The display scale is the
// largest the desktop asks for (GDK_SCALE, or Xft.dpi by steps of 96) at which a window of the given size
// still fits the screen's usable area; QUELVORN_ECHELLE overrides the desktop, reduced to what fits.
void Initialise(int largeurMax, int hauteurMax);
void Termine();
// True when windows reach a real screen (false under the offscreen driver).
bool EcranReel();

// Dispatches every pending input event to the window that may receive it, runs each due timer once,
// then presents every window whose content changed. Handlers may call it again.
void DoEvents();
// Blocks in the OS until an input event arrives, a timer falls due, or the clock reaches `jusqua`.
void Bloque(double jusqua = std::numeric_limits<double>::infinity());

// Seconds on a monotonic clock (real or virtual).
double Timer();
// Wall-clock hour and minute, for the board's clock.
struct HeureMinute {
    int heure, minute;
};
HeureMinute HeureLocale();

// An interval timer; ticks run inside DoEvents, never inside themselves.
class Minuterie {
public:
    explicit Minuterie(std::function<void()> tic = {});
    ~Minuterie();
    Minuterie(const Minuterie&) = delete;
    Minuterie& operator=(const Minuterie&) = delete;

    std::function<void()> tic;
    // 0 stops the ticks; any other value restarts the interval from now.
    void setInterval(int millisecondes);
    int interval() const { return interval_; }
    void setEnabled(bool actif);
    bool enabled() const { return actif_; }
    double echeance() const { return echeance_; }
    bool enCours() const { return enCours_; }

private:
    friend void DoEvents();
    int interval_ = 0;
    bool actif_ = true;
    bool enCours_ = false;
    double echeance_ = 0;
};

// Random draws, uniform in [0, 1), from one generator.
double Rnd();
void Randomize();  // seeds from the clock
void Randomize(unsigned long long graine);
// Replaces the generator (a test scripts its draws); an empty function restores the seeded one.
void RemplaceHasard(std::function<double()> tirage);

// --- Headless running, for tests ---
// Virtual clock: Bloque advances time to the next deadline instead of waiting.
void UtiliseHorlogeVirtuelle(double debut = 1000.0, HeureMinute heure = {12, 0});
void UtiliseHorlogeReelle();
bool HorlogeVirtuelle();
void AvanceHorloge(double secondes);
// Called whenever the game would block with no event pending; it may push input events.
void DefinitJoueur(std::function<void()> joueur);
// Called after every input event and every timer tick that DoEvents runs (the soak checks invariants).
void DefinitObservateur(std::function<void()> observateur);
// The virtual clock refuses to run past this many seconds without input (a wait that never ends).
void DefinitLimiteAttente(double secondes);
class Interblocage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// Every Interblocage raised, also those a caller caught, for a test to report.
std::vector<std::string>& Interblocages();
// Names a wait while it lasts, for the report of one that never ends: the description is read only then.
// Nested waits are named innermost first.
class Attente {
  public:
    explicit Attente(std::function<std::string()> description);
    ~Attente();
    Attente(const Attente&) = delete;
    Attente& operator=(const Attente&) = delete;

  private:
    std::function<std::string()> description_;
};

// Real input events, as the window system would send them, at window client pixels.
void PousseDeplacement(const Forme& forme, int x, int y, int boutons = 0);
void PousseAppui(const Forme& forme, int x, int y, int bouton = 1);
void PousseRelache(const Forme& forme, int x, int y, int bouton = 1);
void PousseClic(const Forme& forme, int x, int y, int bouton = 1);
void PousseFermeture(const Forme& forme);

}  // namespace plat
