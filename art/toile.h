// Toile : a floating-point RGBA canvas with the few drawing tools the artwork needs.
// Shapes are given as signed distance functions, which gives clean antialiased edges
// for free and lets one shape serve for a fill, an outline or a glow.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Coul {
    float r = 0, g = 0, b = 0, a = 1;
};

constexpr Coul hex(uint32_t rgb, float a = 1.0f) {
    return Coul{((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}
Coul melange(Coul a, Coul b, float t);
inline Coul eclaircit(Coul c, float t) { return melange(c, Coul{1, 1, 1, c.a}, t); }
inline Coul assombrit(Coul c, float t) { return melange(c, Coul{0, 0, 0, c.a}, t); }
inline Coul alpha(Coul c, float a) { return Coul{c.r, c.g, c.b, c.a * a}; }

inline float borne(float v, float lo = 0.0f, float hi = 1.0f) { return v < lo ? lo : (v > hi ? hi : v); }
float lisse(float e0, float e1, float x);  // smoothstep
inline float couverture(float d) { return borne(0.5f - d); }

// The scale every picture is being drawn at: each logical pixel is echelle() x echelle() physical pixels.
// Drawing code speaks logical pixels (the game's numbers) and is drawn once per scale under a guard.
int echelle();
class AEchelle {
public:
    explicit AEchelle(int e);
    ~AEchelle();
    AEchelle(const AEchelle&) = delete;
    AEchelle& operator=(const AEchelle&) = delete;

private:
    int avant_;
};

// Per-pixel callbacks get a physical pixel's place in logical units, shifted so that x + 0.5 is its centre:
// at scale 1 the whole numbers of the pixel itself. The physical pixel back from that place:
int indice(float x);
// The logical pixel a callback's place lies in.
inline int logique(float x) { return static_cast<int>(std::floor(x + 0.5f)); }

// Deterministic noise: the same seed always gives the same picture.
uint32_t hache(uint32_t a, uint32_t b = 0, uint32_t c = 0);
float alea(int x, int y, uint32_t graine);  // [0,1), one value per physical pixel given by its index
inline float alea(float x, float y, uint32_t graine) { return alea(indice(x), indice(y), graine); }
float bruit(float x, float y, uint32_t graine, int periode = 0, int periodeY = -1);  // smooth value noise
float fbm(float x, float y, uint32_t graine, int octaves, int periode = 0);  // [0,1)

struct Pt {
    float x, y;
};

// Signed distances: negative inside.
float dCercle(float px, float py, float cx, float cy, float r);
float dBoite(float px, float py, float cx, float cy, float dx, float dy, float rayon = 0);
float dSegment(float px, float py, float ax, float ay, float bx, float by);
float dPolygone(float px, float py, const std::vector<Pt>& p);
float dEllipse(float px, float py, float cx, float cy, float rx, float ry);

// A small deterministic generator for scattering things.
struct Hasard {
    uint64_t s;
    explicit Hasard(uint64_t graine) : s(graine * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t suivant();
    float reel() { return (suivant() >> 8) * (1.0f / 16777216.0f); }
    float entre(float a, float b) { return a + (b - a) * reel(); }
};

// A text drawn on a picture, as the table of labels holds it: its ink box in physical pixels, its ink, and the
// least height from baseline to cap top it must have at scale 1 (7, or what its region leaves room for).
struct Etiquette {
    std::string texte;
    int i = 0, j = 0, W = 0, H = 0;
    Coul encre;
    int hauteur = 7;
    // The region it belongs to (a plate, a button, a dial's label strip), physical, and the margin it keeps
    // from the region's edges; a label drawn with no region has its picture's whole area (cW = 0 until saved).
    int ci = 0, cj = 0, cW = 0, cH = 0, marge = 0;
};

// A picture of w x h logical pixels held as (w e) x (h e) physical ones. Shapes, fills, copies and offsets
// are in logical pixels; at(), pose() and dans() index physical pixels. A text mask is physical only: its W x H
// need not be a multiple of e (see police.h).
class Toile {
public:
    int w = 0, h = 0;  // logical
    int e = 1;
    int W = 0, H = 0;  // physical
    std::vector<Coul> px;
    // The labels drawn on it; copies and compositions carry them along to the picture that is saved.
    std::vector<Etiquette> etiquettes;

    Toile() = default;
    Toile(int w, int h, Coul fond = Coul{0, 0, 0, 0});  // at the current scale
    static Toile physique(int W, int H, int e, Coul fond = Coul{0, 0, 0, 0});

    bool dans(int i, int j) const { return i >= 0 && j >= 0 && i < W && j < H; }
    Coul& at(int i, int j) { return px[static_cast<size_t>(j) * W + i]; }
    const Coul& at(int i, int j) const { return px[static_cast<size_t>(j) * W + i]; }
    // The physical pixel under a callback's place (see indice()).
    const Coul& en(float x, float y) const { return at(indice(x), indice(y)); }

    void pose(int i, int j, Coul c, float cov = 1.0f);  // source over, physical
    void remplit(int x, int y, int lw, int lh, Coul c);  // plain replace

    // f(x, y) -> Coul over the logical rectangle, composited (peint) or replacing (remplitF).
    template <class F>
    void peint(int x0, int y0, int lw, int lh, F f) {
        parcourt(x0, y0, lw, lh, [&](int i, int j, float x, float y) { pose(i, j, f(x, y)); });
    }
    template <class F>
    void remplitF(int x0, int y0, int lw, int lh, F f) {
        parcourt(x0, y0, lw, lh, [&](int i, int j, float x, float y) { at(i, j) = f(x, y); });
    }
    template <class F>
    void remplitF(F f) {
        remplitF(0, 0, w, h, f);
    }
    // f(Coul&, x, y) on every physical pixel.
    template <class F>
    void pourChaque(F f) {
        parcourt(0, 0, w, h, [&](int i, int j, float x, float y) { f(at(i, j), x, y); });
    }

    // Antialiased fill of the shape sdf(px, py) <= 0, one colour or a colour per pixel.
    template <class S, class C>
    void formeF(float x0, float y0, float x1, float y1, S sdf, C coul) {
        int ix0 = std::max(0, (static_cast<int>(std::floor(x0)) - 1) * e);
        int iy0 = std::max(0, (static_cast<int>(std::floor(y0)) - 1) * e);
        int ix1 = std::min(W, (static_cast<int>(std::ceil(x1)) + 1) * e);
        int iy1 = std::min(H, (static_cast<int>(std::ceil(y1)) + 1) * e);
        const float k = 1.0f / e;
        for (int j = iy0; j < iy1; ++j)
            for (int i = ix0; i < ix1; ++i) {
                const float x = (i + 0.5f) * k - 0.5f, y = (j + 0.5f) * k - 0.5f;
                float cv = couverture(sdf(x + 0.5f, y + 0.5f) * e);
                if (cv > 0) pose(i, j, coul(x, y), cv);
            }
    }
    template <class S>
    void forme(float x0, float y0, float x1, float y1, S sdf, Coul c) {
        formeF(x0, y0, x1, y1, sdf, [c](float, float) { return c; });
    }

    void cercle(float cx, float cy, float r, Coul c);
    void anneau(float cx, float cy, float r, float epaisseur, Coul c);
    void trait(float ax, float ay, float bx, float by, float epaisseur, Coul c);
    void boite(float x, float y, float lw, float lh, float rayon, Coul c);
    void polygone(const std::vector<Pt>& p, Coul c);

    // Between pictures of one scale, in logical pixels.
    void copie(const Toile& src, int sx, int sy, int lw, int lh, int dx, int dy);
    void copie(const Toile& src, int dx, int dy) { copie(src, 0, 0, src.w, src.h, dx, dy); }
    void compose(const Toile& src, int dx, int dy, float opacite = 1.0f);
    // The whole of src at a physical offset: for text masks and what is cut from them.
    void copieP(const Toile& src, int di, int dj);
    void composeP(const Toile& src, int di, int dj, float opacite = 1.0f);
    Toile extrait(int x, int y, int lw, int lh) const;
    Toile pivote() const;  // a quarter turn anticlockwise: what pointed right points up
    Toile reduit(int nw, int nh) const;  // box filter to nw x nh physical pixels at scale 1, for icons

    // Drop shadow or glow from this picture's alpha; the radius in logical pixels.
    Toile ombre(int rayon, Coul c) const;

    // BMP, for the data folder.
    bool enregistre(const std::string& chemin, bool avecAlpha = false) const;
    // PNG with alpha, for the desktop's icon theme.
    bool enregistrePNG(const std::string& chemin) const;

private:
    void emporte(const Toile& src, int si, int sj, int sW, int sH, int di, int dj);
    template <class F>
    void parcourt(int x0, int y0, int lw, int lh, F f) {
        const float k = 1.0f / e;
        for (int j = std::max(0, y0 * e); j < std::min(H, (y0 + lh) * e); ++j)
            for (int i = std::max(0, x0 * e); i < std::min(W, (x0 + lw) * e); ++i)
                f(i, j, (i + 0.5f) * k - 0.5f, (j + 0.5f) * k - 0.5f);
    }
};

void flouAlpha(Toile& t, int rayon);  // physical pixels

}  // namespace art
