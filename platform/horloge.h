// The clock, interval timers, and the virtual clock that runs the game headless in tests.
#pragma once

#include <functional>

namespace plat {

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

// --- Headless running, for tests ---
// Virtual clock: Bloque advances time to the next deadline instead of waiting.
void UtiliseHorlogeVirtuelle(double debut = 1000.0, HeureMinute heure = {12, 0});
void UtiliseHorlogeReelle();
bool HorlogeVirtuelle();
void AvanceHorloge(double secondes);

}  // namespace plat
