// SDL's start-up and shutdown, and whether windows reach a real screen.
#pragma once

namespace plat {

// Starts SDL's video (and audio when it can). Call once before any window. The display scale is the
// largest the desktop asks for (GDK_SCALE, or Xft.dpi by steps of 96) at which a window of the given size
// still fits the screen's usable area; QUELVORN_ECHELLE overrides the desktop, reduced to what fits.
void Initialise(int largeurMax, int hauteurMax);
void Termine();
// True when windows reach a real screen (false under the offscreen driver).
bool EcranReel();

}  // namespace plat
