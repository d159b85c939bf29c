// The generated data folder: names, sizes, and the pixel contracts the board relies on
// (tiles that leave no seam, glyph cells, masks, maps that agree with their codes).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/zones.h"

namespace {

std::string dossierDonnees() {
    if (const char* env = std::getenv("VORN_DATA_DIR")) return env;
#ifdef VORN_DATA_DIR
    return VORN_DATA_DIR;
#else
    return "VornData";
#endif
}

struct Image {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s{nullptr, SDL_FreeSurface};
    int w() const { return s->w; }
    int h() const { return s->h; }
    uint32_t rgb(int x, int y) const {
        auto* p = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch + 4 * x;
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    uint8_t alpha(int x, int y) const {
        return static_cast<const uint8_t*>(s->pixels)[static_cast<size_t>(y) * s->pitch + 4 * x + 3];
    }
};

Image charge(const std::string& nom) {
    Image im;
    if (nom.empty()) return im;
    std::string chemin = dossierDonnees() + "/" + nom;
    // With SDL alone, as the game reads them.
    SDL_Surface* brut = SDL_LoadBMP(chemin.c_str());
    if (!brut) {
        ADD_FAILURE() << "image illisible: " << chemin << " (" << SDL_GetError() << ")";
        return im;
    }
    im.s.reset(SDL_ConvertSurfaceFormat(brut, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(brut);
    return im;
}

// First differing pixel between two equal-sized areas, or an empty string.
std::string compare(const Image& a, int ax, int ay, const Image& b, int bx, int by, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (a.rgb(ax + x, ay + y) != b.rgb(bx + x, by + y)) {
                std::ostringstream m;
                m << "pixel (" << x << "," << y << ") differs: " << std::hex << a.rgb(ax + x, ay + y) << " vs "
                  << b.rgb(bx + x, by + y);
                return m.str();
            }
    return "";
}

std::array<int, 81> codesCarte(int n) {
    std::ifstream f(dossierDonnees() + "/data01" + std::to_string(n) + "1");
    std::string texte((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    for (char& c : texte)
        if (c == ',') c = ' ';
    std::istringstream in(texte);
    std::array<int, 81> codes{};
    for (int& v : codes) in >> v;
    EXPECT_TRUE(in) << "carte " << n << " : moins de 81 nombres";
    return codes;
}

// Every picture of the data folder that is drawn once per scale (the icons come in sizes of their own).
std::vector<std::string> imagesDessinees() {
    std::vector<std::string> noms = {"data0200", "data0201", "data0202", "data0203", "data0204", "data0205",
                                     "data0206", "data0400", "data0401", "menu",     "intro",    "mess",
                                     "bouton0",  "bouton1",  "ferme",    "palmares", "heure",    "radar",
                                     "pointeur", "niveaux"};
    for (int k = 0; k < 5; ++k)
        for (int d = 0; d < 2; ++d) noms.push_back("data03" + std::to_string(k) + std::to_string(d));
    for (int n = 1; n <= 5; ++n) noms.push_back("data01" + std::to_string(n) + "0");
    return noms;
}

// A scale-2 picture reduced to scale 1: each 2 x 2 block averaged (alpha-weighted, as the eye sees it).
struct Reduite {
    std::vector<std::array<double, 4>> px;  // r, g, b in 0..255, alpha 0..255
    int w = 0, h = 0;
};
Reduite reduit(const Image& im) {
    Reduite r;
    r.w = im.w() / 2;
    r.h = im.h() / 2;
    r.px.resize(static_cast<size_t>(r.w) * r.h);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x) {
            std::array<double, 4> somme{};
            for (int k = 0; k < 4; ++k) {
                const int i = 2 * x + (k & 1), j = 2 * y + (k >> 1);
                const uint32_t c = im.rgb(i, j);
                const double a = im.alpha(i, j);
                somme[0] += (c >> 16) * a;
                somme[1] += ((c >> 8) & 0xFF) * a;
                somme[2] += (c & 0xFF) * a;
                somme[3] += a;
            }
            auto& p = r.px[static_cast<size_t>(y) * r.w + x];
            for (int c = 0; c < 3; ++c) p[c] = somme[3] > 0 ? somme[c] / somme[3] : 0;
            p[3] = somme[3] / 4;
        }
    return r;
}

// Drawn at twice the resolution, not enlarged: most of its 2 x 2 blocks hold more than one colour (an enlarged
// picture has none), and averaged back to scale 1 it is the scale-1 picture but for the finest detail (grain,
// letter edges, hairlines placed on half pixels).
TEST(Art, ScaleTwoPicturesAreDrawnAnewAndReduceToTheScaleOnePicture) {
    for (const std::string& nom : imagesDessinees()) {
        SCOPED_TRACE(nom);
        Image un = charge(nom), deux = charge("x2/" + nom);
        if (!un.s || !deux.s) continue;
        ASSERT_EQ(deux.w(), 2 * un.w());
        ASSERT_EQ(deux.h(), 2 * un.h());
        int melanges = 0;
        for (int y = 0; y < un.h(); ++y)
            for (int x = 0; x < un.w(); ++x) {
                const uint32_t c = deux.rgb(2 * x, 2 * y);
                const uint8_t a = deux.alpha(2 * x, 2 * y);
                bool uni = true;
                for (int k = 1; k < 4; ++k)
                    uni = uni && deux.rgb(2 * x + (k & 1), 2 * y + (k >> 1)) == c &&
                          deux.alpha(2 * x + (k & 1), 2 * y + (k >> 1)) == a;
                melanges += !uni;
            }
        const double partMelangee = static_cast<double>(melanges) / (un.w() * un.h());
        const Reduite r = reduit(deux);
        double ecartTotal = 0;
        int loin = 0;
        for (int y = 0; y < un.h(); ++y)
            for (int x = 0; x < un.w(); ++x) {
                const auto& p = r.px[static_cast<size_t>(y) * r.w + x];
                const uint32_t c = un.rgb(x, y);
                const double a = un.alpha(x, y);
                // Colours weighed by their alpha, so that nothing counts where both are transparent.
                const double attendu[4] = {(c >> 16) * a / 255, ((c >> 8) & 0xFF) * a / 255, (c & 0xFF) * a / 255, a};
                double pire = 0;
                for (int k = 0; k < 4; ++k) {
                    const double vu = k < 3 ? p[k] * p[3] / 255 : p[3];
                    const double ecart = std::abs(vu - attendu[k]);
                    ecartTotal += ecart / 4;
                    pire = std::max(pire, ecart);
                }
                loin += pire > 64;
            }
        const double ecartMoyen = ecartTotal / (un.w() * un.h());
        const double partLoin = static_cast<double>(loin) / (un.w() * un.h());
        // The flattest picture (the report's plain phosphor page) has a quarter of its blocks mixed.
        EXPECT_GT(partMelangee, 0.25) << "scale 2 looks enlarged";
        EXPECT_LT(ecartMoyen, 6.0) << "scale 2 strays from scale 1";
        EXPECT_LT(partLoin, 0.04) << "scale 2 strays from scale 1";
    }
}

// WCAG relative luminance of an sRGB colour.
double luminance(uint32_t c) {
    auto lineaire = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineaire(c >> 16) + 0.7152 * lineaire((c >> 8) & 0xFF) + 0.0722 * lineaire(c & 0xFF);
}
double contraste(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

struct Lue {
    std::string image, texte;
    int x, y, w, h, hauteur;
    uint32_t encre;
};

// The table art/ writes beside the pictures of one scale.
std::vector<Lue> tableEtiquettes(const std::string& dossier) {
    std::vector<Lue> table;
    std::ifstream f(dossierDonnees() + "/" + dossier + "etiquettes");
    std::string ligne;
    while (std::getline(f, ligne)) {
        std::istringstream in(ligne);
        Lue e;
        std::string encre;
        in >> e.image >> e.x >> e.y >> e.w >> e.h >> encre >> e.hauteur;
        std::getline(in >> std::ws, e.texte);
        e.encre = static_cast<uint32_t>(std::stoul(encre, nullptr, 16));
        table.push_back(e);
    }
    return table;
}

struct Mesure {
    int encre = 0;            // pixels of the ink's own colour
    double contraste = 0;     // ink against the median of the pixels around
    double hauteur = 0;       // baseline to cap top, logical pixels
};

// Ink: the pixels of the label's box within a few levels of its ink. Around: a ring 1 to 3 logical pixels out
// of the box (the relief and the halo of engraved and lit letters lie closer). Height: from the top inked row
// down to the baseline, the lowest row holding an eighth of the fullest row's ink (descenders, commas and the
// tail of a Q hold less).
Mesure mesure(const Image& im, const Lue& e, int k) {
    Mesure m;
    std::vector<double> autour;
    for (int y = e.y - 3 * k; y < e.y + e.h + 3 * k; ++y)
        for (int x = e.x - 3 * k; x < e.x + e.w + 3 * k; ++x) {
            if (x < 0 || y < 0 || x >= im.w() || y >= im.h()) continue;
            const bool pres = x >= e.x - k && x < e.x + e.w + k && y >= e.y - k && y < e.y + e.h + k;
            if (pres) continue;
            autour.push_back(luminance(im.rgb(x, y)));
        }
    const double lEncre = luminance(e.encre);
    auto proche = [](uint32_t a, uint32_t b) {
        for (int s : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > 24) return false;
        return true;
    };
    for (int y = e.y; y < e.y + e.h; ++y)
        for (int x = e.x; x < e.x + e.w; ++x) m.encre += proche(im.rgb(x, y), e.encre);
    if (autour.empty()) return m;
    std::vector<double> tri = autour;
    std::nth_element(tri.begin(), tri.begin() + tri.size() / 2, tri.end());
    const double lFond = tri[tri.size() / 2];
    m.contraste = contraste(lEncre, lFond);
    // Inked pixels: at least half covered, which is half way from the surroundings to the ink in the gamma
    // space the letters are blended in.
    auto clarte = [](double l) { return std::pow(l, 1 / 2.2); };
    const double seuil = (clarte(lEncre) + clarte(lFond)) / 2;
    auto encre = [&](int x, int y) {
        const double l = clarte(luminance(im.rgb(x, y)));
        return lEncre > lFond ? l >= seuil : l <= seuil;
    };
    std::vector<int> parLigne(static_cast<size_t>(e.h), 0);
    for (int y = e.y; y < e.y + e.h; ++y)
        for (int x = e.x; x < e.x + e.w; ++x) parLigne[static_cast<size_t>(y - e.y)] += encre(x, y);
    const int plein = *std::max_element(parLigne.begin(), parLigne.end());
    int haut = -1, ligne = -1;
    for (int r = 0; r < e.h; ++r) {
        if (parLigne[static_cast<size_t>(r)] > 0 && haut < 0) haut = r;
        if (8 * parLigne[static_cast<size_t>(r)] >= plein && plein > 0) ligne = r;
    }
    if (haut >= 0) m.hauteur = static_cast<double>(ligne - haut + 1) / k;
    return m;
}

// Every text drawn into the artwork, from the table art/ writes as it draws: at both scales, its ink stands out
// 4.5:1 (WCAG) from the pixels around it, and at scale 1 it stands 7 pixels from baseline to cap top, or what
// the table says its region leaves room for.
TEST(Art, EveryLabelReadsAgainstWhatSurroundsIt) {
    for (int k : {1, 2}) {
        const std::string dossier = k == 1 ? "" : "x2/";
        const std::vector<Lue> table = tableEtiquettes(dossier);
        EXPECT_GT(table.size(), 80u) << "table of labels at scale " << k;
        std::map<std::string, Image> images;
        for (const Lue& e : table) {
            SCOPED_TRACE(dossier + e.image + " \"" + e.texte + "\"");
            auto [it, nouvelle] = images.try_emplace(e.image);
            if (nouvelle) it->second = charge(dossier + e.image);
            if (!it->second.s) continue;
            const Mesure m = mesure(it->second, e, k);
            EXPECT_GT(m.encre, 2 * k * k) << "its ink is not on the picture";
            EXPECT_GE(m.contraste, 4.5);
            if (k == 1) {
                EXPECT_GE(m.hauteur, e.hauteur);
            }
        }
    }
}

// A marker as the player sees it on one sea cell, in a 38 x 38 frame with the cell at (3, 3): the opaque
// markers are whole cells, the fire and the keyboard cursor are drawn where their masks are black.
struct Vue {
    std::array<std::array<double, 3>, 38 * 38> px{};  // linear RGB
};
double lineaire(int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}
Vue vueMarqueur(const Image& p, const vorn::zones::Zone& image, const vorn::zones::Zone* masque) {
    namespace P = vorn::zones::planche;
    Vue v;
    for (int y = 0; y < 38; ++y)
        for (int x = 0; x < 38; ++x) {
            uint32_t c = 0x040B14;  // the screen's glass around the cell
            const bool cellule = x >= 3 && y >= 3 && x < 35 && y < 35;
            if (cellule) c = p.rgb(P::eauGrille.x + x - 3, P::eauGrille.y + y - 3);
            const int ox = image.w == 38 ? 0 : 3;
            const int ix = x - ox, iy = y - ox;
            if (ix >= 0 && iy >= 0 && ix < image.w && iy < image.h &&
                (!masque || p.rgb(masque->x + ix, masque->y + iy) == 0))
                c = p.rgb(image.x + ix, image.y + iy);
            v.px[static_cast<size_t>(y) * 38 + x] = {lineaire(c >> 16), lineaire((c >> 8) & 0xFF), lineaire(c & 0xFF)};
        }
    return v;
}

// How far apart two linear colours look through a filter: RMS of the gamma-encoded channels, 0 to 1.
template <class F>
double distance(const std::array<double, 3>& a, const std::array<double, 3>& b, F filtre) {
    const auto ca = filtre(a), cb = filtre(b);
    double d2 = 0;
    for (int k = 0; k < 3; ++k) {
        const double d =
            std::pow(std::clamp(ca[k], 0.0, 1.0), 1 / 2.2) - std::pow(std::clamp(cb[k], 0.0, 1.0), 1 / 2.2);
        d2 += d * d;
    }
    return std::sqrt(d2 / 3);
}

// Two markers through a filter: their mean difference, and how far apart their shapes are (the pixels where
// each stands out from the bare cell, 1 - intersection over union).
struct Ecart {
    double moyen = 0, forme = 0;
};
template <class F>
Ecart ecart(const Vue& a, const Vue& b, const Vue& nu, F filtre) {
    Ecart e;
    int inter = 0, uni = 0;
    for (size_t i = 0; i < a.px.size(); ++i) {
        e.moyen += distance(a.px[i], b.px[i], filtre);
        const bool sa = distance(a.px[i], nu.px[i], filtre) > 0.1, sb = distance(b.px[i], nu.px[i], filtre) > 0.1;
        inter += sa && sb;
        uni += sa || sb;
    }
    e.moyen /= a.px.size();
    e.forme = uni ? 1.0 - static_cast<double>(inter) / uni : 0.0;
    return e;
}

// The markers differ in shape, not only in colour: seen in grey, or through a simulation of the two red-green
// colour blindnesses (Machado, Oliveira and Fernandes 2009, full severity), every two of them still differ by
// a tenth of the scale on average, and the pixels where each stands out overlap by less than half (the
// closest pair, the hit's X and the fire's flame seen by a protanope, is 0.59 apart; a recoloured copy of one
// shape would be 0).
TEST(Art, MarkersDifferInShapeWithoutColour) {
    namespace P = vorn::zones::planche;
    Image p = charge("data0200");
    ASSERT_TRUE(p.s);
    const struct {
        const char* nom;
        Vue vue;
    } marqueurs[] = {{"miss", vueMarqueur(p, P::rate, nullptr)},
                     {"hit", vueMarqueur(p, P::touche, nullptr)},
                     {"contact", vueMarqueur(p, P::contactRadar, nullptr)},
                     {"fire", vueMarqueur(p, P::feu, &P::masqueFeu)},
                     {"cursor", vueMarqueur(p, P::curseurClavier, &P::masqueCurseurClavier)}};
    const Vue nu = vueMarqueur(p, P::eauGrille, nullptr);
    using Rgb = std::array<double, 3>;
    auto matrice = [](const double m[3][3]) {
        return [m](const Rgb& c) {
            Rgb r{};
            for (int i = 0; i < 3; ++i) r[i] = m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2];
            return r;
        };
    };
    static const double protan[3][3] = {
        {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
    static const double deutan[3][3] = {
        {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
    auto gris = [](const Rgb& c) {
        const double l = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
        return Rgb{l, l, l};
    };
    const struct {
        const char* nom;
        std::function<Rgb(const Rgb&)> f;
    } filtres[] = {{"grey", gris}, {"protanopia", matrice(protan)}, {"deuteranopia", matrice(deutan)}};
    for (const auto& f : filtres)
        for (size_t i = 0; i < std::size(marqueurs); ++i)
            for (size_t j = i + 1; j < std::size(marqueurs); ++j) {
                const Ecart d = ecart(marqueurs[i].vue, marqueurs[j].vue, nu, f.f);
                EXPECT_GT(d.moyen, 0.08) << f.nom << ": " << marqueurs[i].nom << " vs " << marqueurs[j].nom;
                EXPECT_GT(d.forme, 0.5) << f.nom << ": " << marqueurs[i].nom << " vs " << marqueurs[j].nom;
            }
}

TEST(Art, EveryFileHasItsNameAndSize) {
    struct Attendu {
        std::string nom;
        int w, h;
    };
    std::vector<Attendu> images = {{"data0201", 800, 600}, {"data0202", 308, 294}, {"data0203", 308, 294},
                                   {"data0204", 800, 143}, {"data0205", 800, 143}, {"data0206", 640, 480},
                                   {"menu", 640, 460},     {"intro", 640, 480},    {"mess", 320, 140},
                                   {"bouton0", 112, 38},   {"bouton1", 112, 38},   {"ferme", 20, 20},
                                   {"heure", 80, 16},      {"radar", 3, 288},      {"pointeur", 32, 32},
                                   {"icone", 256, 256},    {"icone128", 128, 128}, {"icone64", 64, 64},
                                   {"icone48", 48, 48},    {"icone32", 32, 32},    {"icone16", 16, 16},
                                   {"palmares", 360, 236}};
    const int longueurs[] = {5, 4, 3, 2, 2};
    for (int k = 0; k < 5; ++k) {
        images.push_back({"data03" + std::to_string(k) + "0", 32, 32 * longueurs[k]});
        images.push_back({"data03" + std::to_string(k) + "1", 32 * longueurs[k], 32});
    }
    for (int n = 1; n <= 5; ++n) images.push_back({"data01" + std::to_string(n) + "0", 308, 294});
    for (const auto& a : images) {
        Image im = charge(a.nom);
        if (!im.s) continue;
        EXPECT_EQ(im.w(), a.w) << a.nom;
        EXPECT_EQ(im.h(), a.h) << a.nom;
    }
    Image planche = charge("data0200");
    ASSERT_TRUE(planche.s);
    EXPECT_GE(planche.w(), 620);
    EXPECT_GE(planche.h(), 716);
    // Strips: whole frames only, so the animation control counts them exactly.
    Image a1 = charge("data0400"), a2 = charge("data0401");
    ASSERT_TRUE(a1.s && a2.s);
    EXPECT_EQ(a1.h(), 32);
    EXPECT_EQ(a1.w() % 66, 0);
    EXPECT_GE(a1.w() / 66, 2);
    EXPECT_EQ(a2.h(), 34);
    EXPECT_EQ(a2.w() % 67, 0);
    EXPECT_GE(a2.w() / 67, 2);
}

// The table of regions is the one both art/ and the board read: the files must hold every region, and the
// sheet must be drawn exactly where the table names a piece.
TEST(Art, EveryRegionOfTheTableLiesInsideItsPictureFile) {
    std::map<std::string, Image> images;
    int regions = 0;
    vorn::zones::PourChaqueZone([&](const vorn::zones::Source& source, const vorn::zones::Zone& z) {
        auto [it, nouvelle] = images.try_emplace(source.nom);
        if (nouvelle) {
            it->second = charge(source.nom);
            if (it->second.s) {
                EXPECT_EQ(it->second.w(), source.largeur) << source.nom;
                EXPECT_EQ(it->second.h(), source.hauteur) << source.nom;
            }
        }
        const Image& im = it->second;
        if (!im.s) return;
        ++regions;
        EXPECT_TRUE(z.x >= 0 && z.y >= 0 && z.x + z.w <= im.w() && z.y + z.h <= im.h())
            << source.nom << " (" << z.x << "," << z.y << ") " << z.w << " x " << z.h;
    });
    EXPECT_EQ(images.size(), 9u);
    EXPECT_GT(regions, 100);
}

TEST(Art, TheSheetIsDrawnInEveryNamedRegionAndNowhereElse) {
    Image p = charge("data0200");
    ASSERT_TRUE(p.s);
    const uint32_t nu = 0x101418;  // the sheet's bare ground
    std::vector<char> couvert(static_cast<size_t>(p.w()) * p.h(), 0);
    vorn::zones::PourChaqueZone([&](const vorn::zones::Source& source, const vorn::zones::Zone& z) {
        if (std::string(source.nom) != "data0200") return;
        int encre = 0;
        for (int y = z.y; y < z.y + z.h; ++y)
            for (int x = z.x; x < z.x + z.w; ++x) {
                couvert[static_cast<size_t>(y) * p.w() + x] = 1;
                encre += p.rgb(x, y) != nu;
            }
        EXPECT_GT(encre, 0) << "nothing drawn at (" << z.x << "," << z.y << ") " << z.w << " x " << z.h;
    });
    int horsTable = 0;
    for (int y = 0; y < p.h(); ++y)
        for (int x = 0; x < p.w(); ++x)
            if (!couvert[static_cast<size_t>(y) * p.w() + x] && p.rgb(x, y) != nu) ++horsTable;
    EXPECT_EQ(horsTable, 0) << "pixels drawn outside every region of the table";
}

TEST(Art, ThePointerAndTheIconsKeepTheirTransparency) {
    for (const char* nom : {"pointeur", "icone", "icone128", "icone64", "icone48", "icone32", "icone16"}) {
        Image im = charge(nom);
        if (!im.s) continue;
        int transparents = 0, opaques = 0, entre = 0;
        for (int y = 0; y < im.h(); ++y)
            for (int x = 0; x < im.w(); ++x) {
                const uint8_t a = im.alpha(x, y);
                transparents += a == 0;
                opaques += a == 255;
                entre += a != 0 && a != 255;
            }
        // The smallest icons keep only their rounded corners clear.
        EXPECT_GE(transparents, std::min(im.w(), 4 * im.w() / 16)) << nom;
        EXPECT_GT(opaques, im.w()) << nom;
        EXPECT_GT(entre, 0) << nom << ": antialiased edges";
    }
    // The tip of the arrow is the hot spot (0, 0): it must be seen.
    Image p = charge("pointeur");
    ASSERT_TRUE(p.s);
    EXPECT_GT(p.alpha(0, 0), 128);
    EXPECT_EQ(p.alpha(31, 31), 0);
}

TEST(Art, SoundsAreShortMonoPcm) {
    for (int k = 0; k <= 10; ++k) {
        char nom[16];
        std::snprintf(nom, sizeof nom, "data%04d", k);
        std::string chemin = dossierDonnees() + "/" + nom;
        SDL_AudioSpec lu;
        Uint8* tampon = nullptr;
        Uint32 octets = 0;
        ASSERT_NE(SDL_LoadWAV(chemin.c_str(), &lu, &tampon, &octets), nullptr) << nom << ": " << SDL_GetError();
        EXPECT_EQ(lu.channels, 1) << nom;
        EXPECT_EQ(lu.format, AUDIO_S16LSB) << nom;
        double secondes = octets / 2.0 / lu.freq;
        EXPECT_GT(secondes, 0.03) << nom;
        EXPECT_LE(secondes, 2.1) << nom;
        SDL_FreeWAV(tampon);
    }
    for (const char* police : {"police", "policegras"}) {
        std::ifstream f(dossierDonnees() + "/" + police, std::ios::binary | std::ios::ate);
        EXPECT_GT(static_cast<long>(f.tellg()), 10000) << police;
    }
}

TEST(Art, GlyphCellsKeepTheirLastColumnPlain) {
    Image p = charge("data0200");
    ASSERT_TRUE(p.s);
    const uint32_t fondStatut = 0x214D4B;
    for (int g = 0; g <= 546 / 14; ++g) {
        int x0 = 14 * g;
        for (int y = 0; y < 16; ++y) EXPECT_EQ(p.rgb(x0 + 13, 412 + y), fondStatut) << "glyph at x " << x0;
        int encre = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 14; ++x) encre += p.rgb(x0 + x, 412 + y) != fondStatut;
        if (x0 == 546)
            EXPECT_EQ(encre, 0) << "the blank must be plain";
        else
            EXPECT_GT(encre, 8) << "glyph at x " << x0 << " is empty";
    }
}

TEST(Art, WaterTilesMatchTheScreensAndEachOther) {
    Image p = charge("data0200"), fond = charge("data0201");
    ASSERT_TRUE(p.s && fond.s);
    EXPECT_EQ(compare(p, 32, 374, p, 128, 278, 32, 32), "") << "placement tile vs vacated-square tile";
    for (int ecranX : {52, 438})
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                ASSERT_EQ(compare(p, 32, 374, fond, ecranX + 8 + 32 * c, 268 + 3 + 32 * r, 32, 32), "")
                    << "screen at x " << ecranX << ", cell " << c << "," << r;
    // The bare screens are one picture: the game blanks either from the other.
    EXPECT_EQ(compare(fond, 52, 268, fond, 438, 268, 308, 294), "");
}

TEST(Art, ReportKeepsTheBareScreenAroundTheGridArea) {
    // The battle and map views bring back the grid area only: the rest must already be the bare screen.
    Image rapport = charge("data0203"), fond = charge("data0201");
    ASSERT_TRUE(rapport.s && fond.s);
    const struct {
        const char* bord;
        int x, y, w, h;
    } bords[] = {{"top", 0, 0, 308, 3},
                 {"bottom", 0, 291, 308, 3},
                 {"left", 0, 3, 8, 288},
                 {"right", 296, 3, 12, 288}};
    for (const auto& b : bords)
        EXPECT_EQ(compare(rapport, b.x, b.y, fond, 438 + b.x, 268 + b.y, b.w, b.h), "") << b.bord;
}

TEST(Art, EnemyPanelFrameIsWholeOnThePanel) {
    // The panel (600, 60) 200 x 70 reaches the window's right edge: its brass frame is drawn on it, and every
    // picture shown there (the empty slot, the panel of 1 to 5 ships, an explosion over the first ship)
    // brings the same frame pixels.
    Image p = charge("data0200"), fond = charge("data0201");
    ASSERT_TRUE(p.s && fond.s);
    const auto laiton = [](uint32_t c) {
        const int r = c >> 16, g = (c >> 8) & 0xFF, b = c & 0xFF;
        return r > b + 40 && g > b + 20;
    };
    for (int y = 2; y < 68; ++y) {
        EXPECT_TRUE(laiton(fond.rgb(601, 60 + y))) << "left side, row " << y;
        EXPECT_TRUE(laiton(fond.rgb(798, 60 + y))) << "right side, row " << y;
    }
    for (int x = 2; x < 198; ++x) {
        EXPECT_TRUE(laiton(fond.rgb(600 + x, 61))) << "top, column " << x;
        EXPECT_TRUE(laiton(fond.rgb(600 + x, 128))) << "bottom, column " << x;
    }
    const struct {
        const char* bord;
        int x, y, w, h;
    } bords[] = {
        {"top", 0, 0, 200, 3}, {"bottom", 0, 67, 200, 3}, {"left", 0, 3, 3, 64}, {"right", 197, 3, 3, 64}};
    for (const auto& b : bords) {
        EXPECT_EQ(compare(p, 372 + b.x, 172 + b.y, fond, 600 + b.x, 60 + b.y, b.w, b.h), "")
            << "panel, " << b.bord;
        if (b.x >= 40) continue;
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(
                compare(p, 372 + 40 * k + b.x, 242 + b.y, fond, 600 + b.x, 60 + b.y, std::min(b.w, 40), b.h),
                "")
                << "explosion " << k << ", " << b.bord;
    }
}

// Each piece drawn masked (AND with the mask, OR with the image): the mask black and white only, the image black
// wherever the mask lets the cell show, at both scales. The port marker and the keyboard cursor are centred on
// their cell: what the mask lets through lies as far from each edge of its region as from the opposite one.
TEST(Art, MasksSplitImageAndBackgroundCleanly) {
    namespace P = vorn::zones::planche;
    struct Paire {
        const char* quoi;
        vorn::zones::Zone image, masque;
        bool centre;
    };
    const Paire paires[] = {{"port", P::port, P::masquePort, true},
                            {"fire", P::feu, P::masqueFeu, false},
                            {"keyboard cursor", P::curseurClavier, P::masqueCurseurClavier, true}};
    for (const int k : {1, 2}) {
        Image p = charge(k == 1 ? "data0200" : "x2/data0200");
        ASSERT_TRUE(p.s);
        for (const Paire& m : paires) {
            SCOPED_TRACE(std::string(m.quoi) + " at scale " + std::to_string(k));
            int noirs = 0, gauche = m.masque.w * k, droite = -1, haut = m.masque.h * k, bas = -1;
            for (int y = 0; y < m.masque.h * k; ++y)
                for (int x = 0; x < m.masque.w * k; ++x) {
                    const uint32_t masque = p.rgb(k * m.masque.x + x, k * m.masque.y + y);
                    ASSERT_TRUE(masque == 0 || masque == 0xFFFFFF) << "mask not black and white at " << x << "," << y;
                    if (masque == 0xFFFFFF) {
                        ASSERT_EQ(p.rgb(k * m.image.x + x, k * m.image.y + y), 0u)
                            << "image shows outside its mask at " << x << "," << y;
                        continue;
                    }
                    ++noirs;
                    gauche = std::min(gauche, x), droite = std::max(droite, x);
                    haut = std::min(haut, y), bas = std::max(bas, y);
                }
            EXPECT_GT(noirs, 60 * k * k);
            if (m.centre) {
                EXPECT_TRUE(gauche == m.masque.w * k - 1 - droite && haut == m.masque.h * k - 1 - bas)
                    << "drawn from (" << gauche << "," << haut << ") to (" << droite << "," << bas << ")";
            }
        }
    }
}

TEST(Art, MapPicturesAgreeWithTheirCodes) {
    Image p = charge("data0200");
    ASSERT_TRUE(p.s);
    for (int n = 1; n <= 5; ++n) {
        auto codes = codesCarte(n);
        Image carte = charge("data01" + std::to_string(n) + "0");
        ASSERT_TRUE(carte.s);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                int code = codes[9 * y + x];
                ASSERT_TRUE(code == 0 || code == 1 || code == 5) << "map " << n;
                std::string ecart = compare(p, 128, 278, carte, 8 + 32 * x, 3 + 32 * y, 32, 32);
                if (code == 0)
                    EXPECT_NE(ecart, "") << "map " << n << ": forbidden square " << x << "," << y << " looks like sea";
                else
                    EXPECT_EQ(ecart, "") << "map " << n << ": sea square " << x << "," << y;
            }
    }
}

TEST(Art, MapsCanBeCrossedFromTopToBottom) {
    for (int n = 1; n <= 5; ++n) {
        auto codes = codesCarte(n);
        auto mer = [&](int x, int y) { return x >= 0 && y >= 0 && x < 9 && y < 9 && codes[9 * y + x] == 1; };
        int premiere = -1;
        int nbMer = 0, nbPorts = 0;
        for (int i = 0; i < 81; ++i) {
            nbMer += codes[i] == 1;
            nbPorts += codes[i] == 5;
            if (codes[i] == 1 && premiere < 0) premiere = i;
        }
        EXPECT_GE(nbMer, 40) << "map " << n;
        EXPECT_GE(nbPorts, 1) << "map " << n;
        EXPECT_LE(nbPorts, 3) << "map " << n;
        ASSERT_GE(premiere, 0);
        EXPECT_LT(premiere, 9) << "map " << n << ": no open sea in the top row";
        // The fleet moves one square in eight directions.
        std::array<bool, 81> vu{};
        std::vector<int> pile = {premiere};
        vu[premiere] = true;
        while (!pile.empty()) {
            int q = pile.back();
            pile.pop_back();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int x = q % 9 + dx, y = q / 9 + dy;
                    if (mer(x, y) && !vu[9 * y + x]) {
                        vu[9 * y + x] = true;
                        pile.push_back(9 * y + x);
                    }
                }
        }
        bool bas = false;
        for (int i = 0; i < 81; ++i) {
            if (codes[i] == 1) {
                EXPECT_TRUE(vu[i]) << "map " << n << ": sea square " << i % 9 << "," << i / 9 << " cut off";
            }
            if (codes[i] == 1 && i >= 72) bas = true;
            if (codes[i] == 5) {
                bool abordable = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int x = i % 9 + dx, y = i / 9 + dy;
                        abordable = abordable || (mer(x, y) && vu[9 * y + x]);
                    }
                EXPECT_TRUE(abordable) << "map " << n << ": port " << i % 9 << "," << i / 9 << " out of reach";
            }
        }
        EXPECT_TRUE(bas) << "map " << n << ": no open sea in the bottom row";
    }
}

}  // namespace
