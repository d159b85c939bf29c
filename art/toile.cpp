/*
 * A canvas of straight (not premultiplied) float RGBA pixels whose logical coordinates are
 * multiplied by a process-wide scale, which AEchelle sets and restores. Shapes are drawn by
 * handing a bounding box and a signed-distance function to forme. Copy and blend calls carry the
 * table of labels along with the pixels, shifted to where they land. Deterministic noise comes
 * from hashing coordinates with a seed, and finished pictures leave through an SDL surface as BMP
 * or PNG.
 */
#include "toile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

namespace art {

// Each channel, alpha included, moves linearly from a at t=0 to b at t=1; t is not clamped, so
// values outside [0,1] extrapolate.
Coul melange(Coul a, Coul b, float t) {
    return Coul{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Smoothstep: with e0=0, e1=2 and x=1, t=0.5 gives 0.5; t is clamped by borne before the cubic is
// applied.
float lisse(float e0, float e1, float x) {
    float t = borne((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

namespace {
// Read by every Toile constructor and by indice. AEchelle saves the old value and restores it on
// destruction, so nested guards must end in reverse order.
int echelleCourante = 1;
}

int echelle() { return echelleCourante; }
AEchelle::AEchelle(int e) : avant_(echelleCourante) { echelleCourante = e; }
AEchelle::~AEchelle() { echelleCourante = avant_; }

// Maps a logical coordinate to a physical pixel index: at scale 1 this is lround(x); at scale 2,
// x=3 gives lround(6.5)=7.
int indice(float x) { return static_cast<int>(std::lround((x + 0.5f) * echelleCourante - 0.5f)); }

// Equal inputs always give equal outputs, so noise drawn from it is repeatable across runs.
uint32_t hache(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x8DA6B343u ^ b * 0xD8163841u ^ c * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// Keeps the top 24 bits and divides by 2^24, giving a value in [0,1) in steps of 1/16777216.
float alea(int x, int y, uint32_t graine) {
    return (hache(static_cast<uint32_t>(x), static_cast<uint32_t>(y), graine) >> 8) * (1.0f / 16777216.0f);
}

// Value noise: random corner values at integer points, blended bilinearly with smoothstep weights,
// so the result stays within the corners' range [0,1). A positive period wraps the corner
// coordinates so the pattern tiles. A negative periodeY copies periode.
float bruit(float x, float y, uint32_t graine, int periode, int periodeY) {
    if (periodeY < 0) periodeY = periode;
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto coin = [&](int cx, int cy) {
        // The double modulo keeps negative corners in range: cx=-1 with period 4 gives
        // ((-1%4)+4)%4 = 3.
        if (periode > 0) cx = ((cx % periode) + periode) % periode;
        if (periodeY > 0) cy = ((cy % periodeY) + periodeY) % periodeY;
        return alea(cx, cy, graine);
    };
    float a = coin(ix, iy), b = coin(ix + 1, iy), c = coin(ix, iy + 1), d = coin(ix + 1, iy + 1);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Each octave doubles the frequency and the period, so tiling holds at every octave, and halves
// the amplitude. It offsets the seed so the octaves differ. Dividing by the summed amplitude
// (0.875 for three octaves) keeps the result in bruit's range.
float fbm(float x, float y, uint32_t graine, int octaves, int periode) {
    float somme = 0, amp = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        somme += amp * bruit(x, y, graine + 977u * o, periode);
        total += amp;
        x *= 2;
        y *= 2;
        if (periode > 0) periode *= 2;
        amp *= 0.5f;
    }
    return somme / total;
}

// The d* functions return signed distances: negative inside, zero on the edge, positive outside.
float dCercle(float px, float py, float cx, float cy, float r) { return std::hypot(px - cx, py - cy) - r; }

// Box of half-extents dx, dy with corners rounded by rayon: the box is shrunk by rayon, then rayon
// is subtracted. The centre of a 5x5 half-extent box with rayon 0 gets -5.
float dBoite(float px, float py, float cx, float cy, float dx, float dy, float rayon) {
    float qx = std::fabs(px - cx) - (dx - rayon);
    float qy = std::fabs(py - cy) - (dy - rayon);
    float ext = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return ext + std::min(std::max(qx, qy), 0.0f) - rayon;
}

// Unsigned distance to the segment; t is clamped so points beyond an end measure to that end, and
// a zero-length segment measures to a.
float dSegment(float px, float py, float ax, float ay, float bx, float by) {
    float wx = px - ax, wy = py - ay, ex = bx - ax, ey = by - ay;
    float l2 = ex * ex + ey * ey;
    float t = l2 > 0 ? borne((wx * ex + wy * ey) / l2) : 0.0f;
    return std::hypot(wx - ex * t, wy - ey * t);
}

// v must hold at least one vertex. The code keeps the least squared distance to any edge and flips
// the sign at each edge the point's horizontal crossing test passes, so points inside end
// negative.
float dPolygone(float px, float py, const std::vector<Pt>& v) {
    size_t n = v.size();
    float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = px - v[i].x, wy = py - v[i].y;
        float l2 = ex * ex + ey * ey;
        float t = l2 > 0 ? borne((wx * ex + wy * ey) / l2) : 0.0f;
        float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        bool c1 = py >= v[i].y, c2 = py < v[j].y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Scaled by the smaller radius, it is exact only on the ellipse itself and for circles; at the
// centre it gives -min(rx, ry).
float dEllipse(float px, float py, float cx, float cy, float rx, float ry) {
    float k = std::hypot((px - cx) / rx, (py - cy) / ry);
    return (k - 1.0f) * std::min(rx, ry);
}

// Shifts and xors the 64-bit state, then multiplies it and returns the high 32 bits. The sequence
// depends only on the seed.
uint32_t Hasard::suivant() {
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    return static_cast<uint32_t>((s * 0x2545F4914F6CDD1Dull) >> 32);
}

// The scale is captured at construction, so later scale changes leave this canvas as it is.
Toile::Toile(int lw, int lh, Coul fond)
    : w(lw), h(lh), e(echelleCourante), W(lw * e), H(lh * e), px(static_cast<size_t>(W) * H, fond) {}

// The sizes given are physical and the logical ones are rounded down: 101 pixels wide at scale 2
// gives w=50.
Toile Toile::physique(int lW, int lH, int le, Coul fond) {
    Toile t;
    t.e = le;
    t.W = lW;
    t.H = lH;
    t.w = lW / le;
    t.h = lH / le;
    t.px.assign(static_cast<size_t>(lW) * lH, fond);
    return t;
}

// Source-over blending on straight colours, with cov scaling the source alpha. An opaque red at
// cov 0.5 over opaque blue gives sa=0.5, oa=1, k=0.5, so (0.5, 0, 0.5, 1). Points outside the
// canvas, and zero alpha, change nothing.
void Toile::pose(int x, int y, Coul c, float cov) {
    if (!dans(x, y)) return;
    float sa = c.a * cov;
    if (sa <= 0) return;
    Coul& d = at(x, y);
    float oa = sa + d.a * (1 - sa);
    if (oa <= 0) {
        d = Coul{0, 0, 0, 0};
        return;
    }
    float k = d.a * (1 - sa);
    d.r = (c.r * sa + d.r * k) / oa;
    d.g = (c.g * sa + d.g * k) / oa;
    d.b = (c.b * sa + d.b * k) / oa;
    d.a = oa;
}

// The logical rectangle is scaled, clipped to the canvas and overwritten, not blended.
void Toile::remplit(int x, int y, int lw, int lh, Coul c) {
    for (int j = std::max(0, y * e); j < std::min(H, (y + lh) * e); ++j)
        for (int i = std::max(0, x * e); i < std::min(W, (x + lw) * e); ++i) at(i, j) = c;
}

void Toile::cercle(float cx, float cy, float r, Coul c) {
    forme(cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return dCercle(x, y, cx, cy, r); }, c);
}

// The ring is a band ep wide centred on radius r.
void Toile::anneau(float cx, float cy, float r, float ep, Coul c) {
    float ext = r + ep / 2;
    forme(cx - ext, cy - ext, cx + ext, cy + ext,
          [=](float x, float y) { return std::fabs(dCercle(x, y, cx, cy, r)) - ep / 2; }, c);
}

void Toile::trait(float ax, float ay, float bx, float by, float ep, Coul c) {
    // The half width plus one pixel leaves room for the antialiased fringe at the ends and sides.
    float m = ep / 2 + 1;
    forme(std::min(ax, bx) - m, std::min(ay, by) - m, std::max(ax, bx) + m, std::max(ay, by) + m,
          [=](float x, float y) { return dSegment(x, y, ax, ay, bx, by) - ep / 2; }, c);
}

void Toile::boite(float x, float y, float lw, float lh, float rayon, Coul c) {
    float cx = x + lw / 2, cy = y + lh / 2;
    forme(x, y, x + lw, y + lh, [=](float px_, float py_) { return dBoite(px_, py_, cx, cy, lw / 2, lh / 2, rayon); },
          c);
}

void Toile::polygone(const std::vector<Pt>& p, Coul c) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    forme(x0, y0, x1, y1, [&p](float x, float y) { return dPolygone(x, y, p); }, c);
}

// The labels of src lying wholly in its physical rectangle, moved to where that rectangle lands.
void Toile::emporte(const Toile& src, int si, int sj, int sW, int sH, int di, int dj) {
    for (const Etiquette& et : src.etiquettes)
        if (et.i >= si && et.j >= sj && et.i + et.W <= si + sW && et.j + et.H <= sj + sH) {
            Etiquette copieEt = et;
            copieEt.i += di - si;
            copieEt.j += dj - sj;
            // A label with no region (cW 0) keeps its region fields as they were.
            if (copieEt.cW > 0) {
                copieEt.ci += di - si;
                copieEt.cj += dj - sj;
            }
            etiquettes.push_back(copieEt);
        }
}

// The source offsets are scaled by this canvas's e, so both canvases are taken to share one scale.
// Labels move first, then pixels are overwritten, with clipping on both sides.
void Toile::copie(const Toile& src, int sx, int sy, int lw, int lh, int dx, int dy) {
    const int k = e;
    emporte(src, sx * k, sy * k, lw * k, lh * k, dx * k, dy * k);
    for (int j = 0; j < lh * k; ++j)
        for (int i = 0; i < lw * k; ++i)
            if (src.dans(sx * k + i, sy * k + j) && dans(dx * k + i, dy * k + j))
                at(dx * k + i, dy * k + j) = src.at(sx * k + i, sy * k + j);
}

// The offset is logical and is scaled here; the pixels are blended through pose with the given
// opacity.
void Toile::compose(const Toile& src, int dx, int dy, float opacite) { composeP(src, dx * e, dy * e, opacite); }

// The offsets here are physical and the whole source is copied, overwriting.
void Toile::copieP(const Toile& src, int di, int dj) {
    emporte(src, 0, 0, src.W, src.H, di, dj);
    for (int j = 0; j < src.H; ++j)
        for (int i = 0; i < src.W; ++i)
            if (dans(di + i, dj + j)) at(di + i, dj + j) = src.at(i, j);
}

void Toile::composeP(const Toile& src, int di, int dj, float opacite) {
    emporte(src, 0, 0, src.W, src.H, di, dj);
    for (int j = 0; j < src.H; ++j)
        for (int i = 0; i < src.W; ++i) pose(di + i, dj + j, src.at(i, j), opacite);
}

// A new canvas at this scale holding the logical rectangle, with its labels moved so they start at
// the origin.
Toile Toile::extrait(int x, int y, int lw, int lh) const {
    Toile t = physique(lw * e, lh * e, e);
    t.copie(*this, x, y, lw, lh, 0, 0);
    return t;
}

// Turns the picture a quarter turn counter-clockwise: destination (i, j) reads source (W-1-j, i),
// so the source's top-left corner ends bottom-left.
Toile Toile::pivote() const {
    Toile t = physique(H, W, e);
    for (int j = 0; j < t.H; ++j)
        for (int i = 0; i < t.W; ++i) t.at(i, j) = at(W - 1 - j, i);
    return t;
}

// Area-weighted reduction to nw x nh at scale 1. Colours are weighted by alpha so transparent
// pixels add no dark fringe, and alpha is the coverage-weighted mean. From 4x4 to 2x2, each output
// pixel averages a 2x2 block.
Toile Toile::reduit(int nw, int nh) const {
    Toile t = physique(nw, nh, 1);
    const int w = W, h = H;
    float sx = static_cast<float>(w) / nw, sy = static_cast<float>(h) / nh;
    for (int y = 0; y < nh; ++y)
        for (int x = 0; x < nw; ++x) {
            float ax = x * sx, bx = ax + sx, ay = y * sy, by = ay + sy;
            float r = 0, g = 0, b = 0, a = 0, poids = 0;
            for (int j = static_cast<int>(ay); j < std::min(h, static_cast<int>(std::ceil(by))); ++j)
                for (int i = static_cast<int>(ax); i < std::min(w, static_cast<int>(std::ceil(bx))); ++i) {
                    float wx = std::min(bx, i + 1.0f) - std::max(ax, static_cast<float>(i));
                    float wy = std::min(by, j + 1.0f) - std::max(ay, static_cast<float>(j));
                    float k = wx * wy;
                    const Coul& c = at(i, j);
                    r += c.r * c.a * k;
                    g += c.g * c.a * k;
                    b += c.b * c.a * k;
                    a += c.a * k;
                    poids += k;
                }
            if (a > 0) t.at(x, y) = Coul{r / a, g / a, b / a, a / poids};
        }
    return t;
}

// Blurs alpha only, in separable horizontal then vertical box passes, repeating the border pixels
// at the edges. Each pass costs W*H*(2*rayon+1) reads per direction.
void flouAlpha(Toile& t, int rayon) {
    if (rayon <= 0) return;
    std::vector<float> a(t.px.size()), tmp(t.px.size());
    for (size_t i = 0; i < a.size(); ++i) a[i] = t.px[i].a;
    // Three box passes come close enough to a gaussian.
    const int w = t.W, h = t.H;
    for (int passe = 0; passe < 3; ++passe) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float s = 0;
                for (int k = -rayon; k <= rayon; ++k) {
                    int xx = std::clamp(x + k, 0, w - 1);
                    s += a[static_cast<size_t>(y) * w + xx];
                }
                tmp[static_cast<size_t>(y) * w + x] = s / (2 * rayon + 1);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float s = 0;
                for (int k = -rayon; k <= rayon; ++k) {
                    int yy = std::clamp(y + k, 0, h - 1);
                    s += tmp[static_cast<size_t>(yy) * w + x];
                }
                a[static_cast<size_t>(y) * w + x] = s / (2 * rayon + 1);
            }
    }
    for (size_t i = 0; i < a.size(); ++i) t.px[i].a = a[i];
}

// The colour c is filled under the source's alpha and blurred by a radius given in logical pixels.
// c.a is applied after the blur so that it scales the whole shadow evenly.
Toile Toile::ombre(int rayon, Coul c) const {
    Toile t = physique(W, H, e);
    for (size_t i = 0; i < px.size(); ++i) t.px[i] = Coul{c.r, c.g, c.b, px[i].a};
    flouAlpha(t, rayon * e);
    for (auto& p : t.px) p.a *= c.a;
    return t;
}

// The value is clamped to [0,1], then rounded to a byte.
static uint8_t octet(float v) { return static_cast<uint8_t>(std::lround(borne(v) * 255.0f)); }

namespace {
SDL_Surface* surface(const Toile& t, bool avecAlpha);
}

bool Toile::enregistre(const std::string& chemin, bool avecAlpha) const {
    // BMP, which SDL reads by itself: the game needs no picture library. Always the 32-bit form with an alpha
    // mask, opaque pictures included, and written top row first from a 4-byte boundary (SDL_SaveBMP writes
    // neither): the file's pixels are the very layout of the game's pictures, which it maps and shows as they
    // are, with no read, copy or conversion on the way to the intro.
    SDL_Surface* s = surface(*this, avecAlpha);
    if (!s) return false;
    constexpr uint32_t tailleEntete = 108, debutPixels = 128;  // BITMAPV4HEADER, then padding
    const uint32_t octetsPixels = uint32_t(W) * uint32_t(H) * 4;
    std::string f;
    const auto m16 = [&f](uint32_t v) { f.push_back(char(v & 0xFF)), f.push_back(char(v >> 8 & 0xFF)); };
    const auto m32 = [&m16](uint32_t v) { m16(v & 0xFFFF), m16(v >> 16); };
    f += "BM";
    m32(debutPixels + octetsPixels);
    m32(0);
    m32(debutPixels);
    m32(tailleEntete);
    m32(uint32_t(W));
    m32(uint32_t(-H));  // negative: top row first
    m16(1);
    m16(32);
    m32(3);  // BI_BITFIELDS
    m32(octetsPixels);
    m32(2835);  // 72 dots per inch
    m32(2835);
    m32(0);
    m32(0);
    for (uint32_t masque : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) m32(masque);
    m32(0x73524742);  // 'sRGB'
    // The 14-byte file header plus the 108-byte info header end at 122, so 6 zero bytes pad up to
    // the pixels at 128.
    f.resize(debutPixels, '\0');
    // ARGB in memory order on a little-endian machine: B, G, R, A.
    f.reserve(f.size() + octetsPixels);
    for (int y = 0; y < H; ++y) {
        const auto* ligne = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        for (int x = 0; x < W; ++x) {
            const uint8_t* p = ligne + 4 * x;
            f += {char(p[2]), char(p[1]), char(p[0]), char(p[3])};
        }
    }
    SDL_FreeSurface(s);
    // Written beside and renamed over the old file: a game running meanwhile maps the old file's pages, which a
    // rewrite in place would cut from under it.
    const std::string provisoire = chemin + ".part";
    std::FILE* sortie = std::fopen(provisoire.c_str(), "wb");
    if (!sortie) return false;
    const bool ecrit = std::fwrite(f.data(), 1, f.size(), sortie) == f.size();
    // The rename happens only after a full write and a successful close; on any failure the
    // temporary file is removed and the old file stays.
    if (std::fclose(sortie) != 0 || !ecrit || std::rename(provisoire.c_str(), chemin.c_str()) != 0) {
        std::remove(provisoire.c_str());
        return false;
    }
    return true;
}

bool Toile::enregistrePNG(const std::string& chemin) const {
    SDL_Surface* s = surface(*this, true);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, chemin.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

namespace {
// RGBA32 puts the bytes R, G, B, A in memory order on any machine, which the BMP writer relies on
// when it reorders them.
SDL_Surface* surface(const Toile& t, bool avecAlpha) {
    const int w = t.W, h = t.H;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* base = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < h; ++y) {
        uint8_t* ligne = base + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < w; ++x) {
            const Coul& c = t.at(x, y);
            if (avecAlpha) {
                ligne[4 * x] = octet(c.r);
                ligne[4 * x + 1] = octet(c.g);
                ligne[4 * x + 2] = octet(c.b);
                ligne[4 * x + 3] = octet(c.a);
            } else {
                // An opaque picture shows what lies under any leftover transparency as black.
                ligne[4 * x] = octet(c.r * c.a);
                ligne[4 * x + 1] = octet(c.g * c.a);
                ligne[4 * x + 2] = octet(c.b * c.a);
                ligne[4 * x + 3] = 255;
            }
        }
    }
    return s;
}
}  // namespace

}  // namespace art
