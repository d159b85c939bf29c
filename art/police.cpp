/*
 * Renders text as alpha masks with SDL_ttf, opening fonts lazily from the folder given to
 * ouvrePolices and keeping them in a cache keyed by font and size until fermePolices. masqueTexte
 * rasterizes a string at the physical scale, either whole or glyph by glyph when extra spacing is
 * asked for, then crops it to its ink. ecrit, ecritGrave and ecritLueur all go through Ajuste,
 * which, while an ACadre is alive, shrinks size and spacing until the mask fits the region and
 * clamps its position inside it. Each of them then prints the mask and records a label through
 * inscrit. AHauteurLimitee and ACadre save the file-wide state when built and restore it when
 * destroyed, so they nest.
 */
#include "police.h"

#include <SDL_ttf.h>

#include "langue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>
#include <cstdlib>
#include <map>
#include <utility>

namespace art {

namespace {

std::string dossierPolices;
// Keyed by (Police as int, physical size); fonts stay open until fermePolices closes them.
std::map<std::pair<int, int>, TTF_Font*> cache;

// Returns the cached font or opens it. A font that cannot be opened ends the process with status
// 1, so callers never receive null.
TTF_Font* fonte(Police p, int taille) {
    auto cle = std::make_pair(static_cast<int>(p), taille);
    auto it = cache.find(cle);
    if (it != cache.end()) return it->second;
    std::string chemin = fichierPolice(dossierPolices, p);
    TTF_Font* f = TTF_OpenFont(chemin.c_str(), taille);
    if (!f) {
        std::fprintf(stderr, "quelvorn-art: police illisible %s (%s)\n", chemin.c_str(), TTF_GetError());
        std::exit(1);
    }
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    cache[cle] = f;
    return f;
}

// Length in bytes of the UTF-8 character that starts with c.
size_t longueurUtf8(unsigned char c) {
    if (c < 0x80) return 1;
    // A lead byte 110xxxxx gives 2 and 1110xxxx gives 3; any other byte from 0x80 up, continuation
    // bytes included, counts as 4. For example, 0xC3 >> 5 is 6, so it gives 2.
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    return 4;
}

// Only the alpha channel is merged, at column dx and row 0, keeping the larger of the old and new
// values so that overlapping glyphs never erase each other's ink; rows past dst.H are dropped.
void colle(Toile& dst, SDL_Surface* s, int dx) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_LockSurface(c);
    auto* base = static_cast<uint8_t*>(c->pixels);
    for (int y = 0; y < c->h && y < dst.H; ++y)
        for (int x = 0; x < c->w; ++x) {
            float a = base[static_cast<size_t>(y) * c->pitch + 4 * x + 3] / 255.0f;
            if (a > 0 && dst.dans(dx + x, y)) dst.at(dx + x, y).a = std::max(dst.at(dx + x, y).a, a);
        }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
}

// The first column of a rendered glyph that holds ink.
int PremiereColonne(SDL_Surface* s) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!c) return 0;
    SDL_LockSurface(c);
    const auto* base = static_cast<const uint8_t*>(c->pixels);
    int premiere = c->w;
    // Each inked pixel lowers the bound of the inner loop, so later rows scan only to the left of
    // the best column found so far.
    for (int y = 0; y < c->h; ++y)
        for (int x = 0; x < std::min(premiere, c->w); ++x)
            if (base[static_cast<size_t>(y) * c->pitch + 4 * x + 3] > 0) premiere = x;
    const int largeur = c->w;
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    // A glyph with no ink gives 0, so no shift is applied to it.
    return premiere == largeur ? 0 : premiere;
}

int hauteurExigee = 7;

// Held in logical units; inactive until an ACadre sets it.
struct Cadre {
    bool actif = false;
    float x = 0, y = 0, w = 0, h = 0, marge = 0;
};
Cadre cadre;

void inscrit(Toile& dst, const std::string& s, const Toile& m, int ox, int oy, Coul c) {
    Etiquette et{s, ox, oy, m.W, m.H, c, hauteurExigee};
    if (cadre.actif) {
        const float e = static_cast<float>(m.e);
        // The region is converted to physical pixels and rounded: with cadre.x 10.3 and scale 2,
        // ci is 21.
        et.ci = static_cast<int>(std::lround(cadre.x * e));
        et.cj = static_cast<int>(std::lround(cadre.y * e));
        et.cW = static_cast<int>(std::lround(cadre.w * e));
        et.cH = static_cast<int>(std::lround(cadre.h * e));
        et.marge = static_cast<int>(std::lround(cadre.marge * e));
    }
    dst.etiquettes.push_back(et);
}

// The Unicode code points of a UTF-8 text.
std::vector<uint32_t> PointsDeCode(const std::string& s) {
    std::vector<uint32_t> v;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = longueurUtf8(c);
        // The lead byte keeps 7, 5, 4 or 3 payload bits, and each continuation byte adds 6. For
        // "é" (C3 A9): (0x03 << 6) | 0x29 = 0xE9.
        uint32_t p = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        // Stops at the end of the string, so a truncated sequence yields a partial value; i then
        // passes size() and the loop ends.
        for (size_t k = 1; k < n && i + k < s.size(); ++k) p = (p << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        v.push_back(p);
        i += n;
    }
    return v;
}

// Cap height of Liberation Sans against its size: the smallest size that keeps a label's required height.
int TailleMinimale(int taille) {
    if (DessinFactice()) return std::max(6, static_cast<int>(taille * 0.6f));
    // Capped at the requested size: with the default required height of 7, a size of 8 stays 8
    // because 7 / 0.7 is above it.
    return std::min(taille, static_cast<int>(std::ceil(hauteurExigee / 0.7f)));
}

// The label's mask, tightened to fit the current region, and where it goes (physical), kept inside it.
std::pair<Toile, Pt> Ajuste(Police p, int taille, const std::string& s, float x, float cy, Ancre a,
                            float espacement) {
    // A label's anchor outside the region in force is a guard left open by mistake: it would drag the label away.
    if (cadre.actif && (x < cadre.x || x > cadre.x + cadre.w || cy < cadre.y || cy > cadre.y + cadre.h)) {
        std::fprintf(stderr, "quelvorn-art: \"%s\" en (%g, %g), hors de sa région (%g, %g, %g, %g)\n", s.c_str(), x, cy,
                     cadre.x, cadre.y, cadre.w, cadre.h);
        std::exit(1);
    }
    Toile m = masqueTexte(p, taille, s, espacement);
    if (cadre.actif) {
        // Room available in physical pixels, inset by the margin on each side.
        const float large = (cadre.w - 2 * cadre.marge) * m.e, haut = (cadre.h - 2 * cadre.marge) * m.e;
        const int minimale = TailleMinimale(taille);
        // Shrinks in order: size first, but only while the mask is too tall; then positive spacing
        // toward 0 in steps of 0.2; then negative spacing down to about -0.8; then size for width;
        // then it gives up and leaves the mask overflowing. Each step renders the mask again.
        while (m.W > large || m.H > haut) {
            if (m.H > haut && taille > minimale)
                --taille;
            else if (espacement > 0)
                espacement = std::max(0.0f, espacement - 0.2f);
            else if (espacement > -0.8f)
                espacement -= 0.2f;
            else if (taille > minimale)
                --taille;
            else
                break;
            m = masqueTexte(p, taille, s, espacement);
        }
    }
    Pt o = placeMasque(m, x, cy, a);
    if (cadre.actif) {
        const float e = static_cast<float>(m.e);
        // Clamping applies on an axis only where the mask fits; otherwise the anchored position
        // stands.
        const float gauche = (cadre.x + cadre.marge) * e, droite = (cadre.x + cadre.w - cadre.marge) * e - m.W;
        const float haut = (cadre.y + cadre.marge) * e, bas = (cadre.y + cadre.h - cadre.marge) * e - m.H;
        if (droite >= gauche) o.x = std::round(std::clamp(o.x, gauche, droite));
        if (bas >= haut) o.y = std::round(std::clamp(o.y, haut, bas));
    }
    return {std::move(m), o};
}

}  // namespace

// The destructor restores the saved height, so nested guards unwind in reverse order.
AHauteurLimitee::AHauteurLimitee(int hauteur) : avant_(hauteurExigee) { hauteurExigee = hauteur; }
AHauteurLimitee::~AHauteurLimitee() { hauteurExigee = avant_; }

ACadre::ACadre(float x, float y, float w, float h, float marge)
    : avant_(cadre.actif), x_(cadre.x), y_(cadre.y), w_(cadre.w), h_(cadre.h), marge_(cadre.marge) {
    cadre = Cadre{true, x, y, w, h, marge};
}
ACadre::~ACadre() { cadre = Cadre{avant_, x_, y_, w_, h_, marge_}; }

std::string fichierPolice(const std::string& dossier, Police p) {
    static const char* noms[] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                 "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf",
                                 "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"};
    // Indexed by the enum value, so the order of the table must follow Police's enumerators.
    return dossier + "/" + noms[static_cast<int>(p)];
}

bool ouvrePolices(const std::string& dossier) {
    dossierPolices = dossier;
    // Only records the folder, since fonts open on first use; returns whether TTF_Init succeeded.
    return TTF_Init() == 0;
}

void fermePolices() {
    for (auto& [cle, f] : cache) TTF_CloseFont(f);
    cache.clear();
    TTF_Quit();
}

Toile masqueTexte(Police p, int taille, const std::string& s, float espacement) {
    // Rendered at the scale's own size: letters drawn at twice the resolution, never enlarged.
    const int e = echelle();
    // Size and spacing are scaled to physical pixels, so size 12 at scale 2 is cached under 24.
    taille *= e;
    espacement *= e;
    TTF_Font* f = fonte(p, taille);
    const SDL_Color blanc{255, 255, 255, 255};
    int largeur = 0, hauteur = 0;
    TTF_SizeUTF8(f, s.c_str(), &largeur, &hauteur);
    int nb = 0;
    for (size_t i = 0; i < s.size(); i += longueurUtf8(static_cast<unsigned char>(s[i]))) ++nb;
    int marge = 4;
    // Width is the text width, plus |spacing| per character, plus the margin on both sides, plus
    // 2e. Example: width 50, spacing 2 physical, 5 characters, e=2 gives 50+10+8+4 = 72.
    Toile brut = Toile::physique(largeur + static_cast<int>(std::ceil(std::fabs(espacement) * nb)) + 2 * marge + 2 * e, hauteur, e,
                                 Coul{1, 1, 1, 0});
    // Exactly zero spacing renders the whole string at once, with the font's own kerning.
    if (espacement == 0) {
        if (SDL_Surface* r = TTF_RenderUTF8_Blended(f, s.c_str(), blanc)) {
            colle(brut, r, marge);
            SDL_FreeSurface(r);
        }
    } else {
        // Letter by letter: each glyph's ink where the font's own advances and kerning put it, plus the extra
        // spacing; a glyph rendered alone starts at its ink, which is moved back to its bearing.
        int plume = 0, k = 0;
        uint32_t precedent = 0;
        for (const uint32_t c : PointsDeCode(s)) {
            if (precedent) plume += TTF_GetFontKerningSizeGlyphs32(f, precedent, c);
            int minx = 0, maxx = 0, miny = 0, maxy = 0, avance = 0;
            TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &avance);
            // Spaces draw nothing, but their advance still moves the pen.
            if (c != ' ')
                if (SDL_Surface* r = TTF_RenderGlyph32_Blended(f, c, blanc)) {
                    // Pen position plus the glyph's bearing, minus the blank columns at the left
                    // of its surface, plus k times the spacing.
                    colle(brut, r, marge + plume + minx - PremiereColonne(r) +
                                       static_cast<int>(std::lround(espacement * k)));
                    SDL_FreeSurface(r);
                }
            plume += avance;
            precedent = c;
            ++k;
        }
    }
    // Crops to pixels whose alpha is above 0.02, so the faint fringes of anti-aliasing do not
    // widen the box.
    int x0 = brut.W, y0 = brut.H, x1 = -1, y1 = -1;
    for (int y = 0; y < brut.H; ++y)
        for (int x = 0; x < brut.W; ++x)
            if (brut.at(x, y).a > 0.02f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // A string without ink yields a 1×1 transparent mask, and the copy is skipped.
    Toile m = Toile::physique(std::max(1, x1 - x0 + 1), std::max(1, y1 - y0 + 1), e, Coul{1, 1, 1, 0});
    if (x1 >= 0) m.copieP(brut, -x0, -y0);
    return m;
}

Pt placeMasque(const Toile& m, float x, float cy, Ancre a) {
    const float e = static_cast<float>(m.e);
    float px = x * e;
    if (a == Ancre::Centre) px = x * e - m.W / 2.0f;
    if (a == Ancre::Droite) px = x * e - m.W;
    // x is the left edge unless the anchor is Centre or Droite; cy is the vertical centre.
    // Example: x=10, e=2, W=30 with Centre gives 20-15 = 5.
    return Pt{std::round(px), std::round(cy * e - m.H / 2.0f)};
}

void ecrit(Toile& dst, Police p, int taille, const std::string& s, float x, float cy, Coul c, Ancre a,
           float espacement) {
    auto [m, o] = Ajuste(p, taille, s, x, cy, a, espacement);
    imprime(dst, m, static_cast<int>(o.x), static_cast<int>(o.y), [c](int, int) { return c; });
    inscrit(dst, s, m, static_cast<int>(o.x), static_cast<int>(o.y), c);
}

void ecritGrave(Toile& dst, Police p, int taille, const std::string& s, float x, float cy, Coul c, Ancre a,
                float espacement, float relief) {
    auto [m, o] = Ajuste(p, taille, s, x, cy, a, espacement);
    int ox = static_cast<int>(o.x), oy = static_cast<int>(o.y);
    // A light copy one scale step lower at 0.6×relief, then a dark copy one step higher at relief,
    // then the text itself, drawn in that order so the text comes last.
    imprime(dst, m, ox, oy + m.e, [relief](int, int) { return Coul{1, 1, 1, relief * 0.6f}; });
    imprime(dst, m, ox, oy - m.e, [relief](int, int) { return Coul{0, 0, 0, relief}; });
    imprime(dst, m, ox, oy, [c](int, int) { return c; });
    inscrit(dst, s, m, ox, oy, c);
}

void ecritLueur(Toile& dst, Police p, int taille, const std::string& s, float x, float cy, Coul c, Coul halo,
                int rayon, Ancre a, float espacement) {
    auto [m, o] = Ajuste(p, taille, s, x, cy, a, espacement);
    int ox = static_cast<int>(o.x), oy = static_cast<int>(o.y);
    // The canvas is padded by three radii in physical pixels so the blur has room: rayon 2 at
    // scale 2 gives 12 pixels on each side.
    int marge = 3 * rayon * m.e;
    Toile grand = Toile::physique(m.W + 2 * marge, m.H + 2 * marge, m.e, Coul{1, 1, 1, 0});
    grand.copieP(m, marge, marge);
    Toile g = grand.ombre(rayon, halo);
    // Shifted back by the padding so the halo lines up under the text printed next.
    dst.composeP(g, ox - marge, oy - marge);
    imprime(dst, m, ox, oy, [c](int, int) { return c; });
    inscrit(dst, s, m, ox, oy, c);
}

}  // namespace art
