#include "police.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace art {

namespace {

std::string dossierPolices;
std::map<std::pair<int, int>, TTF_Font*> cache;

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
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    return 4;
}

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

int hauteurExigee = 7;

void inscrit(Toile& dst, const std::string& s, const Toile& m, int ox, int oy, Coul c) {
    dst.etiquettes.push_back(Etiquette{s, ox, oy, m.W, m.H, c, hauteurExigee});
}

}  // namespace

AHauteurLimitee::AHauteurLimitee(int hauteur) : avant_(hauteurExigee) { hauteurExigee = hauteur; }
AHauteurLimitee::~AHauteurLimitee() { hauteurExigee = avant_; }

std::string fichierPolice(const std::string& dossier, Police p) {
    static const char* noms[] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                 "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf",
                                 "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"};
    return dossier + "/" + noms[static_cast<int>(p)];
}

bool ouvrePolices(const std::string& dossier) {
    dossierPolices = dossier;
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
    taille *= e;
    espacement *= e;
    TTF_Font* f = fonte(p, taille);
    const SDL_Color blanc{255, 255, 255, 255};
    int largeur = 0, hauteur = 0;
    TTF_SizeUTF8(f, s.c_str(), &largeur, &hauteur);
    int nb = 0;
    for (size_t i = 0; i < s.size(); i += longueurUtf8(static_cast<unsigned char>(s[i]))) ++nb;
    int marge = 4;
    Toile brut = Toile::physique(largeur + static_cast<int>(std::ceil(espacement * nb)) + 2 * marge, hauteur, e,
                                 Coul{1, 1, 1, 0});
    if (espacement == 0) {
        if (SDL_Surface* r = TTF_RenderUTF8_Blended(f, s.c_str(), blanc)) {
            colle(brut, r, marge);
            SDL_FreeSurface(r);
        }
    } else {
        // Letter by letter, each at the pen position of its prefix plus the extra spacing.
        int k = 0;
        for (size_t i = 0; i < s.size(); ++k) {
            size_t n = longueurUtf8(static_cast<unsigned char>(s[i]));
            int avance = 0, hh = 0;
            std::string prefixe = s.substr(0, i);
            if (!prefixe.empty()) TTF_SizeUTF8(f, prefixe.c_str(), &avance, &hh);
            std::string lettre = s.substr(i, n);
            if (lettre != " ")
                if (SDL_Surface* r = TTF_RenderUTF8_Blended(f, lettre.c_str(), blanc)) {
                    colle(brut, r, marge + avance + static_cast<int>(std::lround(espacement * k)));
                    SDL_FreeSurface(r);
                }
            i += n;
        }
    }
    int x0 = brut.W, y0 = brut.H, x1 = -1, y1 = -1;
    for (int y = 0; y < brut.H; ++y)
        for (int x = 0; x < brut.W; ++x)
            if (brut.at(x, y).a > 0.02f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    Toile m = Toile::physique(std::max(1, x1 - x0 + 1), std::max(1, y1 - y0 + 1), e, Coul{1, 1, 1, 0});
    if (x1 >= 0) m.copieP(brut, -x0, -y0);
    return m;
}

Pt placeMasque(const Toile& m, float x, float cy, Ancre a) {
    const float e = static_cast<float>(m.e);
    float px = x * e;
    if (a == Ancre::Centre) px = x * e - m.W / 2.0f;
    if (a == Ancre::Droite) px = x * e - m.W;
    return Pt{std::round(px), std::round(cy * e - m.H / 2.0f)};
}

void ecrit(Toile& dst, Police p, int taille, const std::string& s, float x, float cy, Coul c, Ancre a,
           float espacement) {
    Toile m = masqueTexte(p, taille, s, espacement);
    Pt o = placeMasque(m, x, cy, a);
    imprime(dst, m, static_cast<int>(o.x), static_cast<int>(o.y), [c](int, int) { return c; });
    inscrit(dst, s, m, static_cast<int>(o.x), static_cast<int>(o.y), c);
}

void ecritGrave(Toile& dst, Police p, int taille, const std::string& s, float x, float cy, Coul c, Ancre a,
                float espacement, float relief) {
    Toile m = masqueTexte(p, taille, s, espacement);
    Pt o = placeMasque(m, x, cy, a);
    int ox = static_cast<int>(o.x), oy = static_cast<int>(o.y);
    imprime(dst, m, ox, oy + m.e, [relief](int, int) { return Coul{1, 1, 1, relief * 0.6f}; });
    imprime(dst, m, ox, oy - m.e, [relief](int, int) { return Coul{0, 0, 0, relief}; });
    imprime(dst, m, ox, oy, [c](int, int) { return c; });
    inscrit(dst, s, m, ox, oy, c);
}

void ecritLueur(Toile& dst, Police p, int taille, const std::string& s, float x, float cy, Coul c, Coul halo,
                int rayon, Ancre a, float espacement) {
    Toile m = masqueTexte(p, taille, s, espacement);
    Pt o = placeMasque(m, x, cy, a);
    int ox = static_cast<int>(o.x), oy = static_cast<int>(o.y);
    int marge = 3 * rayon * m.e;
    Toile grand = Toile::physique(m.W + 2 * marge, m.H + 2 * marge, m.e, Coul{1, 1, 1, 0});
    grand.copieP(m, marge, marge);
    Toile g = grand.ombre(rayon, halo);
    dst.composeP(g, ox - marge, oy - marge);
    imprime(dst, m, ox, oy, [c](int, int) { return c; });
    inscrit(dst, s, m, ox, oy, c);
}

}  // namespace art
