// What a window shows: its picture surfaces and image controls as it composes them.
#include <gtest/gtest.h>

#include "platform/forme.h"
#include "tests/harnais.h"

namespace {

constexpr plat::Couleur noir{0, 0, 0}, rouge{255, 0, 0}, vert{0, 255, 0}, bleu{0, 0, 255};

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

}  // namespace
