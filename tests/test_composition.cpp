// What a window shows: its outline as a mask, its picture surfaces and image controls as it composes them.
#include <gtest/gtest.h>

#include "platform/forme.h"
#include "platform/region.h"
#include "tests/harnais.h"

namespace {

constexpr plat::Couleur noir{0, 0, 0}, rouge{255, 0, 0}, vert{0, 255, 0}, bleu{0, 0, 255};

// The mask given to the window system is computed row by row: it must be the point test, pixel for pixel.
TEST(Region, MaskHoldsExactlyThePixelsThePointTestAccepts) {
    using plat::Region;
    struct Cas {
        const char* nom;
        Region r;
        int w, h;
    };
    const Cas cas[] = {
        {"intro", Region::Polygone({{0, 0}, {639, 0}, {639, 394}, {450, 479}, {0, 479}}), 640, 480},
        {"fenêtre de jeu",
         Region::Rectangle(0, 0, 800, 200).Union(Region::RectangleArrondi(0, 200, 800, 600, 64, 64)), 800,
         600},
        // Concave, with horizontal edges, a vertex on a row, a degenerate edge, and parts off the mask.
        {"concave",
         Region::Polygone({{-5, 2}, {10, 2}, {10, 2}, {4, 8}, {12, 14}, {3, 14}, {7, 20}, {-3, 11}}), 11, 18},
        {"triangle de biais", Region::Polygone({{1, 1}, {17, 5}, {6, 13}}), 20, 16},
        {"union", Region::Polygone({{0, 0}, {5, 9}, {9, 0}}).Union(Region::Rectangle(3, 3, 12, 5)), 14, 10},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const std::vector<unsigned char> m = c.r.masque(c.w, c.h);
        int differences = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                differences += (m[size_t(y) * c.w + x] == 255) != c.r.contient(x, y);
        EXPECT_EQ(differences, 0);
    }
}

TEST(Surface, APictureSetWhileHiddenShowsOnceVisibleAndLaterDrawingWaitsForTheRefresh) {
    vorn::test::InitialiseSansEcran();
    plat::Forme f(20, 10);
    plat::Controle s;
    s.Move(0, 0, 4, 4);
    s.faitSurface(noir);
    s.ajouteA(f);
    s.setVisible(false);
    s.setPicture(plat::Image(4, 4, rouge));
    EXPECT_EQ(f.compose().pixel(1, 1), noir);
    s.setVisible(true);
    EXPECT_EQ(f.compose().pixel(1, 1), rouge);
    s.pic().remplit(vert);
    EXPECT_EQ(f.compose().pixel(1, 1), rouge);
    s.Refresh();
    EXPECT_EQ(f.compose().pixel(1, 1), vert);
    // Resized while hidden, then shown: the picture at its new size.
    s.setVisible(false);
    s.Move(0, 0, 6, 4);
    s.setVisible(true);
    EXPECT_EQ(f.compose().pixel(5, 1), noir);
    EXPECT_EQ(f.compose().pixel(1, 1), vert);
}

TEST(Surface, SizingToThePictureAndImageControlsTakeThePicturesSize) {
    vorn::test::InitialiseSansEcran();
    plat::Forme f(20, 10);
    plat::Controle auto_, image;
    auto_.faitSurface(noir, true);
    auto_.ajouteA(f);
    auto_.setPicture(plat::Image(3, 2, rouge));
    EXPECT_EQ(auto_.width(), 3);
    EXPECT_EQ(auto_.height(), 2);
    image.Move(10, 0);
    image.ajouteA(f);
    image.setPicture(plat::Image(5, 6, bleu));
    EXPECT_EQ(image.width(), 5);
    EXPECT_EQ(image.height(), 6);
    const plat::Image vue = f.compose();
    EXPECT_EQ(vue.pixel(2, 1), rouge);
    EXPECT_EQ(vue.pixel(14, 5), bleu);
    EXPECT_EQ(vue.pixel(15, 5), noir);
}

TEST(Surface, MaskedImageLetsTheSurfaceShowWhereTheMaskIsWhiteUntilAPlainPictureReplacesIt) {
    vorn::test::InitialiseSansEcran();
    constexpr plat::Couleur blanc{255, 255, 255};
    plat::Forme f(10, 10);
    plat::Controle ecran, cadre;
    ecran.Move(0, 0, 10, 10);
    ecran.faitSurface(bleu);
    ecran.ajouteA(f);
    ecran.Refresh();
    // Left column: the picture's own colour (mask black); right column: the screen below (mask white, picture
    // black).
    plat::Image image(2, 1, noir), masque(2, 1, blanc);
    image.metPixel(0, 0, rouge);
    masque.metPixel(0, 0, noir);
    cadre.Move(4, 4);
    cadre.ajouteA(ecran);
    cadre.setPicture(image, masque);
    EXPECT_EQ(f.compose().pixel(4, 4), rouge);
    EXPECT_EQ(f.compose().pixel(5, 4), bleu);
    // What the screen's own picture holds is untouched.
    EXPECT_EQ(ecran.pic().pixel(4, 4), bleu);
    cadre.setPicture(image);
    EXPECT_EQ(f.compose().pixel(5, 4), noir);
}

}  // namespace
