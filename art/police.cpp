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
    for (int y = 0; y < c->h && y < dst.h; ++y)
        for (int x = 0; x < c->w; ++x) {
            float a = base[static_cast<size_t>(y) * c->pitch + 4 * x + 3] / 255.0f;
            if (a > 0 && dst.dans(dx + x, y)) dst.at(dx + x, y).a = std::max(dst.at(dx + x, y).a, a);
        }
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
}

}  // namespace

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
    TTF_Font* f = fonte(p, taille);
    const SDL_Color blanc{255, 255, 255, 255};
    int largeur = 0, hauteur = 0;
    TTF_SizeUTF8(f, s.c_str(), &largeur, &hauteur);
    int nb = 0;
    for (size_t i = 0; i < s.size(); i += longueurUtf8(static_cast<unsigned char>(s[i]))) ++nb;
    int marge = 4;
    Toile brut(largeur + static_cast<int>(std::ceil(espacement * nb)) + 2 * marge, hauteur,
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
    int x0 = brut.w, y0 = brut.h, x1 = -1, y1 = -1;
    for (int y = 0; y < brut.h; ++y)
        for (int x = 0; x < brut.w; ++x)
            if (brut.at(x, y).a > 0.02f) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return Toile(1, 1, Coul{1, 1, 1, 0});
    return brut.extrait(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

Pt placeMasque(const Toile& m, float x, float cy, Ancre a) {
    float px = x;
    if (a == Ancre::Centre) px = x - m.w / 2.0f;
    if (a == Ancre::Droite) px = x - m.w;
    return Pt{std::round(px), std::round(cy - m.h / 2.0f)};
}

void ecrit(Toile& dst, Police p, int taille, const std::string& s, float x, float cy, Coul c, Ancre a,
           float espacement) {
    Toile m = masqueTexte(p, taille, s, espacement);
    Pt o = placeMasque(m, x, cy, a);
    imprime(dst, m, static_cast<int>(o.x), static_cast<int>(o.y), [c](int, int) { return c; });
}

void ecritGrave(Toile& dst, Police p, int taille, const std::string& s, float x, float cy, Coul c, Ancre a,
                float espacement, float relief) {
    Toile m = masqueTexte(p, taille, s, espacement);
    Pt o = placeMasque(m, x, cy, a);
    int ox = static_cast<int>(o.x), oy = static_cast<int>(o.y);
    imprime(dst, m, ox, oy + 1, [relief](int, int) { return Coul{1, 1, 1, relief * 0.6f}; });
    imprime(dst, m, ox, oy - 1, [relief](int, int) { return Coul{0, 0, 0, relief}; });
    imprime(dst, m, ox, oy, [c](int, int) { return c; });
}

void ecritLueur(Toile& dst, Police p, int taille, const std::string& s, float x, float cy, Coul c, Coul halo,
                int rayon, Ancre a, float espacement) {
    Toile m = masqueTexte(p, taille, s, espacement);
    Pt o = placeMasque(m, x, cy, a);
    int ox = static_cast<int>(o.x), oy = static_cast<int>(o.y);
    int marge = 3 * rayon;
    Toile grand(m.w + 2 * marge, m.h + 2 * marge, Coul{1, 1, 1, 0});
    grand.copie(m, marge, marge);
    Toile g = grand.ombre(rayon, halo);
    dst.compose(g, ox - marge, oy - marge);
    imprime(dst, m, ox, oy, [c](int, int) { return c; });
}

}  // namespace art
