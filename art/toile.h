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

// Deterministic noise: the same seed always gives the same picture.
uint32_t hache(uint32_t a, uint32_t b = 0, uint32_t c = 0);
float alea(int x, int y, uint32_t graine);                                    // [0,1)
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

class Toile {
public:
    int w = 0, h = 0;
    std::vector<Coul> px;

    Toile() = default;
    Toile(int w, int h, Coul fond = Coul{0, 0, 0, 0});

    bool dans(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Coul& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    const Coul& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }

    void pose(int x, int y, Coul c, float cov = 1.0f);  // source over
    void remplit(int x, int y, int lw, int lh, Coul c);  // plain replace

    // f(x, y) -> Coul, composited over the rectangle.
    template <class F>
    void peint(int x0, int y0, int lw, int lh, F f) {
        for (int y = std::max(0, y0); y < std::min(h, y0 + lh); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x0 + lw); ++x) pose(x, y, f(x, y));
    }

    // Antialiased fill of the shape sdf(px, py) <= 0, one colour or a colour per pixel.
    template <class S, class C>
    void formeF(float x0, float y0, float x1, float y1, S sdf, C coul) {
        int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
        int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
        int ix1 = std::min(w, static_cast<int>(std::ceil(x1)) + 1);
        int iy1 = std::min(h, static_cast<int>(std::ceil(y1)) + 1);
        for (int y = iy0; y < iy1; ++y)
            for (int x = ix0; x < ix1; ++x) {
                float cv = couverture(sdf(x + 0.5f, y + 0.5f));
                if (cv > 0) pose(x, y, coul(x, y), cv);
            }
    }
    template <class S>
    void forme(float x0, float y0, float x1, float y1, S sdf, Coul c) {
        formeF(x0, y0, x1, y1, sdf, [c](int, int) { return c; });
    }

    void cercle(float cx, float cy, float r, Coul c);
    void anneau(float cx, float cy, float r, float epaisseur, Coul c);
    void trait(float ax, float ay, float bx, float by, float epaisseur, Coul c);
    void boite(float x, float y, float lw, float lh, float rayon, Coul c);
    void polygone(const std::vector<Pt>& p, Coul c);

    void copie(const Toile& src, int sx, int sy, int lw, int lh, int dx, int dy);
    void copie(const Toile& src, int dx, int dy) { copie(src, 0, 0, src.w, src.h, dx, dy); }
    void compose(const Toile& src, int dx, int dy, float opacite = 1.0f);
    Toile extrait(int x, int y, int lw, int lh) const;
    Toile pivote() const;  // a quarter turn anticlockwise: what pointed right points up
    Toile reduit(int nw, int nh) const;  // box filter, for icons

    // Drop shadow or glow from this picture's alpha.
    Toile ombre(int rayon, Coul c) const;

    // BMP, for the data folder.
    bool enregistre(const std::string& chemin, bool avecAlpha = false) const;
    // PNG with alpha, for the desktop's icon theme.
    bool enregistrePNG(const std::string& chemin) const;
};

void flouAlpha(Toile& t, int rayon);

}  // namespace art
