// The game's random generator: one seeded stream that a test can reseed or replace by a script of draws.
#include "platform/hasard.h"

#include <chrono>

#include "platform/interne.h"

namespace plat {

using interne::etat;

double Rnd() {
    interne::Etat& e = etat();
    if (e.hasard) return e.hasard();
    // 24 bits, like a single-precision draw: never 1.0.
    return double(e.generateur() >> 8) * (1.0 / 16777216.0);
}

void Randomize() {
    const auto graine = std::chrono::system_clock::now().time_since_epoch().count();
    Randomize(static_cast<unsigned long long>(graine));
}

void Randomize(unsigned long long graine) {
    etat().generateur.seed(static_cast<std::mt19937::result_type>(graine ^ (graine >> 32)));
}

void RemplaceHasard(std::function<double()> tirage) { etat().hasard = std::move(tirage); }

}  // namespace plat
