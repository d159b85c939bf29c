// The game's random generator.
#pragma once

#include <functional>

namespace plat {

// Random draws, uniform in [0, 1), from one generator.
double Rnd();
void Randomize();  // seeds from the clock
void Randomize(unsigned long long graine);
// Replaces the generator (a test scripts its draws); an empty function restores the seeded one.
void RemplaceHasard(std::function<double()> tirage);

}  // namespace plat
