// The board: status line, shot counter, clock, picture reset and the decorative animations.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string_view>
#include <tuple>

#include "tests/harnais.h"

namespace vorn::test {
namespace {

// The glyph of the strip at glyphX is at x on the status line (columns left of 0 are cut).
bool GlypheEn(const FrmBase& b, int x, int glypheX) {
    const int debut = std::max(0, -x);
    return b.pctDisplay.pic().memeRegion(x + debut, 0, b.pctBase.pic(), glypheX + debut, 412, 14 - debut, 16);
}

TEST_F(Plateau, AVousPutsItsGlyphsAtA13PixelPitchFromMinusOne) {
    base->etat = Etat::TourSuspendu;
    const double t0 = plat::Timer();
    base->AfficheTexte("A VOUS");
    EXPECT_EQ(base->etat, Etat::TourSuspendu);
    EXPECT_GE(plat::Timer() - t0, 0.6);
    const int glyphes[6] = {0, 546, 14 * ('V' - 'A'), 14 * ('O' - 'A'), 14 * ('U' - 'A'), 14 * ('S' - 'A')};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        // Each glyph is overlapped by its right neighbour's first column: compare 13 columns.
        const int x = -1 + 13 * k;
        const int debut = std::max(0, -x);
        EXPECT_TRUE(base->pctDisplay.pic().memeRegion(x + debut, 0, base->pctBase.pic(), glyphes[k] + debut, 412,
                                                      13 - debut, 16));
    }
    EXPECT_TRUE(GlypheEn(*base, 64, glyphes[5]));
}

// The game's status texts as its code holds them, in calls and in tables alike: every upper-case literal of
// the files that type texts. A text added later brings its characters along.
std::vector<std::string> TextesDuJeu() {
    const std::regex litteral(R"re('(?:[^'\\\n]|\\.)'|"((?:[^"\\\n]|\\.)*)")re");
    std::vector<std::string> textes;
    for (const char* dossier : {"core", "campaign", "board", "shell"}) {
        for (const auto& f :
             std::filesystem::directory_iterator(std::filesystem::path(VORN_SOURCE_DIR) / dossier)) {
            std::ifstream entree(f.path(), std::ios::binary);
            const std::string source{std::istreambuf_iterator<char>(entree),
                                     std::istreambuf_iterator<char>()};
            if (source.find("AfficheTexte(") == std::string::npos) continue;
            for (std::sregex_iterator m(source.begin(), source.end(), litteral), fin; m != fin; ++m) {
                if (!(*m)[1].matched) continue;
                const std::string t = (*m)[1];
                const auto majuscules =
                    std::count_if(t.begin(), t.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
                if (majuscules >= 2 &&
                    std::none_of(t.begin(), t.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                    textes.push_back(t);
            }
        }
    }
    return textes;
}

// Where the font strip holds a character's glyph: A to Z, 0 to 9, apostrophe, underscore, then the cursor
// block and the blank. -1 for a character it lacks.
int GlypheDe(char c) {
    constexpr std::string_view bande = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'_";
    if (c == ' ') return 546;
    const auto i = bande.find(c);
    return i == std::string_view::npos ? -1 : 14 * int(i);
}

TEST_F(Plateau, EveryCharacterOfTheGamesTextsShowsItsOwnGlyph) {
    const std::vector<std::string> textes = TextesDuJeu();
    for (const char* t : {"A VOUS", "OK  ", "VEDETTE PERDUE      ", "FIN DU COMBAT  ENNEMI EN DEROUTE   "})
        EXPECT_NE(std::find(textes.begin(), textes.end(), t), textes.end()) << "texte non trouvé : " << t;
    std::string caracteres;
    for (const std::string& t : textes) {
        for (const char c : t) {
            if (GlypheDe(c) < 0)
                ADD_FAILURE() << "« " << t << " » : pas de glyphe pour le caractère de code "
                              << int(static_cast<unsigned char>(c));
            else if (caracteres.find(c) == std::string::npos)
                caracteres += c;
        }
    }
    // The rest of the font as well, digits included.
    for (const char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'_"))
        if (caracteres.find(c) == std::string::npos) caracteres += c;

    // One line at a time, short of the scrolling point.
    for (std::size_t debut = 0; debut < caracteres.size(); debut += 45) {
        const std::string ligne = caracteres.substr(debut, 45);
        base->AfficheTexte(ligne);
        for (std::size_t k = 0; k < ligne.size(); ++k) {
            // The next glyph covers the last column of this one.
            const int x = -1 + 13 * int(k), cache = std::max(0, -x), largeur = k + 1 < ligne.size() ? 13 : 14;
            EXPECT_TRUE(base->pctDisplay.pic().memeRegion(
                x + cache, 0, base->pctBase.pic(), GlypheDe(ligne[k]) + cache, 412, largeur - cache, 16))
                << "« " << ligne[k] << " » en x = " << x
                << " : pas le glyphe de la bande en x = " << GlypheDe(ligne[k]);
        }
    }
}

TEST_F(Plateau, TheLineScrollsFromThe46thCharacter) {
    const std::string texte = std::string(44, 'B') + "CD";
    int32_t pendant = -1;
    plat::DefinitJoueur([&] { pendant = base->etat; });
    base->etat = Etat::Carte;
    base->AfficheTexte(texte);
    EXPECT_EQ(pendant, Etat::Occupe);
    EXPECT_EQ(base->etat, Etat::Carte);
    // D went to 574; C, the 45th at 571, moved 14 to the left, and so did the B before it.
    EXPECT_TRUE(GlypheEn(*base, 574, 14 * 3));
    EXPECT_TRUE(base->pctDisplay.pic().memeRegion(557, 0, base->pctBase.pic(), 14 * 2, 412, 13, 16));
    EXPECT_TRUE(base->pctDisplay.pic().memeRegion(544, 0, base->pctBase.pic(), 14 * 1, 412, 13, 16));
}

TEST_F(Plateau, EmptyTextClearsAtOnceAndAnUnknownFirstCharacterShowsA) {
    base->AfficheTexte("?B");
    EXPECT_TRUE(base->pctDisplay.pic().memeRegion(0, 0, base->pctBase.pic(), 1, 412, 12, 16));
    base->etat = Etat::TourJoueur;
    const double t0 = plat::Timer();
    base->AfficheTexte("");
    EXPECT_EQ(plat::Timer(), t0);
    EXPECT_EQ(base->etat, Etat::TourJoueur);
    EXPECT_EQ(base->pctDisplay.pic().pixel(20, 8), (plat::Couleur{0x21, 0x4D, 0x4B}));
}

TEST_F(Plateau, ShotCounterShowsThreeDigitsAndTheLastThreeOfLargerNumbers) {
    struct Cas {
        int32_t n;
        int c, d, u;
    };
    for (const Cas& c : {Cas{7, 0, 0, 7}, Cas{123, 1, 2, 3}, Cas{1234, 2, 3, 4}, Cas{1000, 0, 0, 0}}) {
        SCOPED_TRACE(c.n);
        base->AfficheCompteur(c.n);
        EXPECT_TRUE(base->pctBH.pic().memeRegion(123, 17, base->pctBase.pic(), 16 * c.c, 102, 16, 16));
        EXPECT_TRUE(base->pctBH.pic().memeRegion(139, 17, base->pctBase.pic(), 16 * c.d, 102, 16, 16));
        EXPECT_TRUE(base->pctBH.pic().memeRegion(155, 17, base->pctBase.pic(), 16 * c.u, 102, 16, 16));
    }
}

TEST_F(Plateau, ClockShowsTheTimeAndRedrawsEvery61Ticks) {
    base->AfficheHeure();  // 09:05 on the virtual clock
    const int chiffres[4] = {0, 9, 0, 5}, xs[4] = {0, 16, 48, 64};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(base->pctHeure.pic().memeRegion(xs[i], 0, base->pctBase.pic(), 16 * chiffres[i], 102, 16, 16));
    // At 09:06 the clock still shows 05 until the 61st tick.
    plat::AvanceHorloge(60);
    for (int i = 0; i < 60; ++i) base->Timer1_Timer();
    EXPECT_TRUE(base->pctHeure.pic().memeRegion(64, 0, base->pctBase.pic(), 16 * 5, 102, 16, 16));
    base->Timer1_Timer();
    EXPECT_TRUE(base->pctHeure.pic().memeRegion(64, 0, base->pctBase.pic(), 16 * 6, 102, 16, 16));
    EXPECT_EQ(base->compteTimer1, 0);
}

TEST_F(Plateau, ChargeImagesPutsTheBareLeftScreenOnBothScreens) {
    base->pctEcranD.pic().boite(0, 0, 100, 100, {1, 2, 3});
    base->pctEcranG.pic().boite(50, 50, 100, 100, {1, 2, 3});
    base->ChargeImages();
    EXPECT_TRUE(base->pctEcranD.pic().memeRegion(0, 0, base->picture(), 52, 268, 308, 294));
    EXPECT_TRUE(base->pctEcranG.pic().memeRegion(0, 0, base->picture(), 52, 268, 308, 294));
    EXPECT_TRUE(base->pctTir.visible());
}

// The outline the board sets on itself, against what a player sees: square above y = 200, the lower part a
// rectangle whose corners are rounded with a radius of 32, its top corners leaving notches at both sides.
TEST_F(Plateau, WindowOutlineIsSquareAtTheTopAndRoundedWithRadius32BelowY200) {
    base->FormeFenetre();
    ASSERT_TRUE(base->region());
    const plat::Region& r = *base->region();
    const std::vector<unsigned char> masque = r.masque(800, 600);
    int fautes = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            bool attendu = true;
            // Within a corner square of the lower part, a pixel is inside when its centre lies within 32
            // pixels of the corner circle's centre; those within a pixel of the rim may go either way.
            const bool coin = y >= 200 && (x < 32 || x >= 768) && (y < 232 || y >= 568);
            if (coin) {
                const double d = std::hypot(x + 0.5 - (x < 400 ? 32 : 768), y + 0.5 - (y < 400 ? 232 : 568));
                if (std::abs(d - 32) < 1) continue;
                attendu = d < 32;
            }
            const bool dedans = masque[size_t(y) * 800 + x] == 255;
            if (dedans != attendu && ++fautes <= 5)
                ADD_FAILURE() << "(" << x << ", " << y << ") " << (dedans ? "dans" : "hors de")
                              << " la fenêtre";
        }
    }
    EXPECT_EQ(fautes, 0);
    // What the eye checks: the notches, the corners cut, and where the round starts.
    for (const auto& [x, y, dedans] : {std::tuple{0, 199, true},
                                       {799, 199, true},
                                       {0, 200, false},
                                       {799, 200, false},
                                       {0, 599, false},
                                       {799, 599, false},
                                       {32, 599, true},
                                       {767, 599, true},
                                       {0, 400, true},
                                       {799, 400, true}}) {
        EXPECT_EQ(masque[size_t(y) * 800 + x] == 255, dedans) << "(" << x << ", " << y << ")";
        EXPECT_EQ(r.contient(x, y), dedans) << "(" << x << ", " << y << ")";
    }
}

TEST_F(Plateau, AnimationLoopsOverTheRoundedNumberOfFrames) {
    // A 264-pixel strip of four 66-pixel frames, each of its own colour.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 264, 32, 32, SDL_PIXELFORMAT_XRGB8888);
    for (int k = 0; k < 4; ++k) {
        SDL_Rect r{66 * k, 0, 66, 32};
        SDL_FillRect(s, &r, SDL_MapRGB(s->format, uint8_t(10 * (k + 1)), 0, 0));
    }
    const std::string chemin = (std::filesystem::temp_directory_path() / "quelvorn-bande.bmp").string();
    ASSERT_EQ(SDL_SaveBMP(s, chemin.c_str()), 0);
    SDL_FreeSurface(s);
    CtlAnim& a = base->ctlAnim1;
    a.setNom(chemin);
    EXPECT_EQ(a.pic().pixel(5, 5).r, 10);  // first frame at once
    a.setInterval(1000);
    EXPECT_EQ(a.nombreImages(), 4);
    std::vector<int> vus;
    for (int t = 0; t < 5; ++t) {
        Attend(1.0);
        vus.push_back(a.pic().pixel(5, 5).r);
    }
    EXPECT_EQ(vus, (std::vector<int>{10, 20, 30, 40, 10}));
    a.setInterval(0);
    const int index = a.indexImage();
    Attend(3.0);
    EXPECT_EQ(a.indexImage(), index);
    std::filesystem::remove(chemin);
}

}  // namespace
}  // namespace vorn::test
