// The event pump and its blocking waits.
#pragma once

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

// Dispatches every pending input event to the window that may receive it, runs each due timer once,
// then presents every window whose content changed. Handlers may call it again.
void DoEvents();
// Blocks in the OS until an input event arrives, a timer falls due, or the clock reaches `jusqua`.
void Bloque(double jusqua = std::numeric_limits<double>::infinity());

// --- Headless running, for tests ---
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

}  // namespace plat
