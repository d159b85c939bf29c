// Text through SDL2_ttf, turned into ink masks that the artwork colours as it likes.
#pragma once

#include <string>

#include "toile.h"

namespace art {

enum class Police { Sans, SansGras, Serif, SerifGras, Mono, MonoGras };
enum class Ancre { Gauche, Centre, Droite };

bool ouvrePolices(const std::string& dossier);
void fermePolices();
std::string fichierPolice(const std::string& dossier, Police p);

// White ink cropped to its visible pixels; espacement adds that many pixels between letters. Size and spacing
// in logical pixels; the mask is physical, rendered at the current scale (its W x H, with e set).
Toile masqueTexte(Police p, int taille, const std::string& s, float espacement = 0);

// Puts a mask with its ink box aligned on x (by the anchor) and vertically centred on cy, both logical.
// Returns the top-left corner used, in physical pixels.
Pt placeMasque(const Toile& m, float x, float cy, Ancre a);

// The mask's ink at a physical corner; coul gets physical coordinates.
template <class C>
void imprime(Toile& dst, const Toile& m, int x0, int y0, C coul) {
    for (int y = 0; y < m.H; ++y)
        for (int x = 0; x < m.W; ++x) {
            float a = m.at(x, y).a;
            if (a > 0) dst.pose(x0 + x, y0 + y, coul(x0 + x, y0 + y), a);
        }
}

// The texts drawn by ecrit, ecritGrave and ecritLueur go in the picture's table of labels, each required to
// stand 7 pixels from baseline to cap top at scale 1; a guard lowers that for a region with less room.
class AHauteurLimitee {
public:
    explicit AHauteurLimitee(int hauteur);
    ~AHauteurLimitee();
    AHauteurLimitee(const AHauteurLimitee&) = delete;
    AHauteurLimitee& operator=(const AHauteurLimitee&) = delete;

private:
    int avant_;
};

// The region the labels drawn under it belong to, in logical pixels, and the margin they keep from its edges.
// A label too wide for it is drawn tighter (less letter spacing, then a smaller size down to what its least
// cap height allows) and moved within it; the table of labels records the region.
class ACadre {
public:
    ACadre(float x, float y, float w, float h, float marge = 2);
    ~ACadre();
    ACadre(const ACadre&) = delete;
    ACadre& operator=(const ACadre&) = delete;

private:
    bool avant_;
    float x_, y_, w_, h_, marge_;
};

void ecrit(Toile& dst, Police p, int taille, const std::string& s, float x, float cy, Coul c,
           Ancre a = Ancre::Gauche, float espacement = 0);

// Letters cut into metal: a dark edge above, a light edge below.
void ecritGrave(Toile& dst, Police p, int taille, const std::string& s, float x, float cy, Coul c,
                Ancre a = Ancre::Centre, float espacement = 0, float relief = 0.55f);

// Lit letters with a soft halo.
void ecritLueur(Toile& dst, Police p, int taille, const std::string& s, float x, float cy, Coul c, Coul halo,
                int rayon, Ancre a = Ancre::Centre, float espacement = 0);

}  // namespace art
