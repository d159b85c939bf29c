// Gestures a test pushes: real input events, as the window system would send them.
#pragma once

namespace plat {

class Forme;

// Real input events, as the window system would send them, at window client pixels.
void PousseDeplacement(const Forme& forme, int x, int y, int boutons = 0);
void PousseAppui(const Forme& forme, int x, int y, int bouton = 1);
void PousseRelache(const Forme& forme, int x, int y, int bouton = 1);
void PousseClic(const Forme& forme, int x, int y, int bouton = 1);
void PousseFermeture(const Forme& forme);

}  // namespace plat
