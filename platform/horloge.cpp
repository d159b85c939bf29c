// The clock, the interval timers and the virtual clock of the tests: every time the game reads comes from
// here, so a test swaps the whole of it at once.
#include "platform/horloge.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "platform/interne.h"

namespace plat {

using interne::etat;

namespace {

double horlogeReelle() {
    using namespace std::chrono;
    // The origin is fixed on the first call; adding 1.0 makes real time start at one second rather
    // than zero.
    static const auto origine = steady_clock::now();
    return duration<double>(steady_clock::now() - origine).count() + 1.0;
}

}  // namespace

double Timer() {
    const interne::Etat& e = etat();
    return e.virtuel ? e.tVirtuel : horlogeReelle();
}

HeureMinute HeureLocale() {
    const interne::Etat& e = etat();
    if (e.virtuel) {
        // Start time in minutes plus the whole minutes of virtual time elapsed: from {12, 0} after
        // 150 s, total is 722, giving 12:02; 1440 wraps to 0:00.
        const long total = long(e.heureVirtuelle.heure) * 60 + e.heureVirtuelle.minute +
                           long((e.tVirtuel - e.debutVirtuel) / 60.0);
        return {int((total / 60) % 24), int(total % 60)};
    }
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_hour, local.tm_min};
}

// Registered here and removed in the destructor, so the shared list never keeps a destroyed timer.
Minuterie::Minuterie(std::function<void()> t) : tic(std::move(t)) { etat().minuteries.push_back(this); }

Minuterie::~Minuterie() { std::erase(etat().minuteries, this); }

void Minuterie::setInterval(int millisecondes) {
    // Negative values become 0; the deadline restarts from now: 250 ms at Timer 1000 gives
    // 1000.25.
    interval_ = std::max(0, millisecondes);
    echeance_ = Timer() + interval_ / 1000.0;
}

void Minuterie::setEnabled(bool actif) {
    // Only the off-to-on change restarts the deadline; re-enabling a running timer keeps its
    // current one.
    if (actif && !actif_) echeance_ = Timer() + interval_ / 1000.0;
    actif_ = actif;
}

void UtiliseHorlogeVirtuelle(double debut, HeureMinute heure) {
    interne::Etat& e = etat();
    e.virtuel = true;
    e.tVirtuel = e.debutVirtuel = e.derniereEntree = debut;
    e.entreesMemeInstant = 0;
    e.heureVirtuelle = heure;
}

void UtiliseHorlogeReelle() { etat().virtuel = false; }
bool HorlogeVirtuelle() { return etat().virtuel; }
// Adds even when the real clock is in use; the value is only read while virtual.
void AvanceHorloge(double secondes) { etat().tVirtuel += secondes; }

}  // namespace plat
