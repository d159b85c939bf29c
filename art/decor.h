// The console's shared pieces: palette, sea, screens, displays, metal, lamps.
#pragma once

#include "toile.h"

namespace art {

namespace pal {
constexpr Coul acierSombre = hex(0x1B232C);
constexpr Coul acierMoyen = hex(0x36424F);
constexpr Coul acierClair = hex(0x6E7D8C);
constexpr Coul laiton = hex(0xB08D3C);
constexpr Coul laitonClair = hex(0xE2C26B);
constexpr Coul laitonSombre = hex(0x5E4717);
constexpr Coul merProfonde = hex(0x08203F);
constexpr Coul merClaire = hex(0x0E3A66);
constexpr Coul grille = hex(0x2C5E8C);
constexpr Coul phosphore = hex(0x00C000);
constexpr Coul phosphoreVif = hex(0x6CFF8C);
constexpr Coul statut = hex(0x214D4B);
constexpr Coul feu = hex(0xFF5A1F);
constexpr Coul feuClair = hex(0xFFD23F);
constexpr Coul ecume = hex(0xE8F4FF);
constexpr Coul lampeRouge = hex(0xFF3B30);
constexpr Coul lampeEteinte = hex(0x4A1410);
constexpr Coul vitre = hex(0x040B14);
constexpr Coul noir = hex(0x000000);
constexpr Coul blanc = hex(0xFFFFFF);
}  // namespace pal

// Grid geometry shared by both screens and the maps.
constexpr int kGrilleX = 8, kGrilleY = 3, kCase = 32;

// The open-water cell: every sea square of every screen and map is exactly this picture,
// grid line included (top row and left column), so a tile copied anywhere leaves no seam.
Coul merCase(float x, float y);
Toile caseMer();
Coul couleurGrille();  // the closing lines on the right and bottom of the grid
Toile ecran();         // 308 x 294 bare screen: glass margin and the 9 x 9 sea grid

// Lit displays: the clock and the shot counter.
Coul fondAfficheur(float x, float y);
Toile chiffre(int d);  // 16 x 16

// Status line font: 14 x 16 cells on the status colour, last column left plain.
Toile glyphe(char c);  // '\x01' gives the cursor block
constexpr char kCurseur = '\x01';

// Metal.
void acier(Toile& t, int x, int y, int w, int h, Coul base, uint32_t graine, float grain = 1.0f);
void relief(Toile& t, float x, float y, float w, float h, float ep, float force, bool enfonce);
void rivet(Toile& t, float cx, float cy, float r = 2.6f);
void cadreLaiton(Toile& t, float x, float y, float w, float h, float ep);
void lampe(Toile& t, float cx, float cy, float r, Coul teinte, bool allumee);
void visPlate(Toile& t, float cx, float cy, float r, float angle);

// Colour along a brass profile, t in [0, 1] from shadow to highlight.
Coul laitonProfil(float t);

}  // namespace art
