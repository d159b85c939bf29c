// The platform layer: outlines, rectangle copies, the pump, timers and the virtual clock.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <tuple>

#include "platform/forme.h"
#include "platform/gestes.h"
#include "platform/horloge.h"
#include "platform/image.h"
#include "platform/pompe.h"
#include "platform/region.h"
#include "tests/harnais.h"

namespace {

using plat::Region;

TEST(Region, IntroOutlineCutsTheBottomRightCornerOnItsDiagonal) {
    const Region r = Region::Polygone({{0, 0}, {639, 0}, {639, 394}, {450, 479}, {0, 479}});
    EXPECT_FALSE(r.contient(639, 479));
    EXPECT_TRUE(r.contient(0, 479));
    EXPECT_TRUE(r.contient(639, 0));
    EXPECT_TRUE(r.contient(639, 394));
    EXPECT_TRUE(r.contient(450, 479));
    EXPECT_FALSE(r.contient(451, 479));
    EXPECT_FALSE(r.contient(640, 10));
    EXPECT_TRUE(r.contient(300, 300));
}

TEST(Blt, CopiesAndWithOrAndClipsAtEveryEdge) {
    vorn::test::InitialiseSansEcran();
    plat::Image src(4, 4, {0xF0, 0x0F, 0xFF});
    plat::Image dst(4, 4, {0x3C, 0x3C, 0x00});
    plat::Blt(src, 0, 0, 4, 4, dst, 0, 0, plat::Rop::Et);
    EXPECT_EQ(dst.pixel(1, 1), (plat::Couleur{0x30, 0x0C, 0x00}));
    plat::Blt(src, 0, 0, 4, 4, dst, 0, 0, plat::Rop::Ou);
    EXPECT_EQ(dst.pixel(1, 1), (plat::Couleur{0xF0, 0x0F, 0xFF}));
    // A glyph at x = -1 loses its first column, nothing else.
    plat::Image bande(3, 1);
    bande.metPixel(0, 0, {1, 0, 0});
    bande.metPixel(1, 0, {2, 0, 0});
    bande.metPixel(2, 0, {3, 0, 0});
    plat::Image ligne(4, 1, {9, 9, 9});
    plat::Blt(bande, 0, 0, 3, 1, ligne, -1, 0);
    EXPECT_EQ(ligne.pixel(0, 0).r, 2);
    EXPECT_EQ(ligne.pixel(1, 0).r, 3);
    EXPECT_EQ(ligne.pixel(2, 0).r, 9);
    // Scrolling within one picture reads before it writes.
    plat::Image defile(5, 1);
    for (int i = 0; i < 5; ++i) defile.metPixel(i, 0, {uint8_t(i + 1), 0, 0});
    plat::Blt(defile, 2, 0, 3, 1, defile, 0, 0);
    EXPECT_EQ(defile.pixel(0, 0).r, 3);
    EXPECT_EQ(defile.pixel(2, 0).r, 5);
    plat::Blt(defile, 0, 0, 3, 1, defile, 1, 0);
    EXPECT_EQ(defile.pixel(1, 0).r, 3);
    EXPECT_EQ(defile.pixel(3, 0).r, 5);
}

// A refresh copies a surface onto its shown picture: the same size reuses the buffer, no allocation.
TEST(Image, CopyOntoTheSameSizeKeepsItsBufferAndStaysIndependent) {
    vorn::test::InitialiseSansEcran();
    plat::Image src(5, 3, {1, 2, 3});
    src.metPixel(4, 2, {7, 8, 9});
    plat::Image copie(5, 3);
    const void* tampon = copie.surface();
    copie = src;
    EXPECT_EQ(static_cast<const void*>(copie.surface()), tampon);
    EXPECT_TRUE(copie.memeRegion(0, 0, src, 0, 0, 5, 3));
    src.metPixel(0, 0, {4, 4, 4});
    EXPECT_EQ(copie.pixel(0, 0), (plat::Couleur{1, 2, 3}));
    plat::Image autre(2, 2);
    autre = src;
    ASSERT_EQ(autre.largeur(), 5);
    ASSERT_EQ(autre.hauteur(), 3);
    EXPECT_TRUE(autre.memeRegion(0, 0, src, 0, 0, 5, 3));
}

// A window's framebuffer is borrowed each frame: the window must still be able to free it afterwards.
TEST(Image, BorrowedSurfaceGoesBackWithItsReferenceCountUnchanged) {
    vorn::test::InitialiseSansEcran();
    for (const bool fenetre : {false, true}) {
        SCOPED_TRACE(fenetre ? "tampon de fenêtre" : "surface ordinaire");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_XRGB8888);
        ASSERT_NE(s, nullptr);
        if (fenetre) s->flags |= SDL_DONTFREE;  // as SDL marks a window's framebuffer
        {
            plat::Image im = plat::Image::Emprunte(s);
            im.metPixel(3, 2, {9, 8, 7});
        }
        EXPECT_EQ(s->refcount, 1);
        EXPECT_EQ(static_cast<const Uint32*>(s->pixels)[2 * s->pitch / 4 + 3] & 0xFFFFFF, 0x090807u);
        s->flags &= ~SDL_DONTFREE;
        SDL_FreeSurface(s);
    }
}

// At scale 2 every logical pixel is a 2 x 2 block: fills, single pixels and text measured in physical pixels are
// twice their scale-1 size, whether the font was opened at scale 2 or at scale 1 and enlarged on the way.
TEST(Image, AtScaleTwoFillsAndTextAreTwiceTheirScaleOneSizeInPhysicalPixels) {
    vorn::test::InitialiseSansEcran();
    struct Garde {
        ~Garde() { plat::DefinitEchelleImages(1); }
    } garde;
    const std::string police = std::string(VORN_DATA_DIR) + "/policegras";
    struct Encre {
        int gauche = 1 << 20, droite = -1, haut = 1 << 20, bas = -1, pixels = 0;
    };
    // The bounding box and count of the pixels of that colour, in physical pixels.
    const auto encre = [](const plat::Image& im, Uint32 couleur) {
        Encre e;
        const SDL_Surface* s = im.surface();
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                if ((static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFF) == couleur) {
                    e.gauche = std::min(e.gauche, x), e.droite = std::max(e.droite, x);
                    e.haut = std::min(e.haut, y), e.bas = std::max(e.bas, y);
                    ++e.pixels;
                }
        return e;
    };
    const auto dessine = [&](int echelleImage, int echellePolice, bool texte) {
        plat::DefinitEchelleImages(echellePolice);
        const plat::Police p(police, 13);
        plat::DefinitEchelleImages(echelleImage);
        plat::Image im(40, 30, {0, 0, 0});
        if (texte) {
            im.texte(3, 2, "M", p, {255, 255, 255});
        } else {
            im.boite(5, 7, 2, 3, {255, 255, 255});  // corners in either order
            im.metPixel(30, 20, {255, 255, 255});
        }
        return encre(im, 0xFFFFFF);
    };
    const Encre boite1 = dessine(1, 1, false);
    ASSERT_EQ(boite1.pixels, 4 * 5 + 1);
    const Encre boite2 = dessine(2, 2, false);
    EXPECT_EQ(boite2.pixels, 4 * (4 * 5 + 1));
    EXPECT_EQ(std::tuple(boite2.gauche, boite2.haut, boite2.droite, boite2.bas), std::tuple(4, 6, 61, 41));
    const Encre texte1 = dessine(1, 1, true);
    ASSERT_GT(texte1.droite - texte1.gauche, 5);
    for (const int echellePolice : {2, 1}) {
        SCOPED_TRACE("font opened at scale " + std::to_string(echellePolice));
        const Encre texte2 = dessine(2, echellePolice, true);
        // Rendered anew at twice the size, a glyph's edges may fall a pixel or two from the doubled ones.
        EXPECT_NEAR(texte2.droite - texte2.gauche + 1, 2 * (texte1.droite - texte1.gauche + 1), 3);
        EXPECT_NEAR(texte2.bas - texte2.haut + 1, 2 * (texte1.bas - texte1.haut + 1), 3);
        EXPECT_NEAR(texte2.gauche, 2 * texte1.gauche, 3);
        EXPECT_NEAR(texte2.haut, 2 * texte1.haut, 3);
    }
}

class Pompe : public ::testing::Test {
protected:
    void SetUp() override {
        vorn::test::InitialiseSansEcran();
        plat::UtiliseHorlogeVirtuelle(100.0);
        plat::DefinitLimiteAttente(3600);
    }
    void TearDown() override { plat::DefinitJoueur({}); }
};

TEST_F(Pompe, VirtualPauseCostsNoRealTimeAndTimersTickMeanwhile) {
    int tics = 0;
    plat::Minuterie m([&] { ++tics; });
    m.setInterval(100);
    const auto debut = std::chrono::steady_clock::now();
    vorn::Attend(10.0);
    EXPECT_GT(plat::Timer(), 110.0);
    EXPECT_EQ(tics, 100);
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(1));
}

TEST_F(Pompe, TimerDoesNotReenterItselfFromANestedPump) {
    int profondeur = 0, maxProfondeur = 0, tics = 0;
    plat::Minuterie m;
    m.tic = [&] {
        ++tics;
        ++profondeur;
        maxProfondeur = std::max(maxProfondeur, profondeur);
        vorn::Attend(0.35);  // a handler that waits, as the weapon switches do
        --profondeur;
    };
    m.setInterval(100);
    vorn::Attend(2.0);
    EXPECT_EQ(maxProfondeur, 1);
    EXPECT_GT(tics, 3);
}

// Both ways a test can stall: nothing comes, or the player's input comes again and again and changes nothing.
TEST_F(Pompe, WaitingForInputThatNeverComesOrIsIgnoredIsReportedWithItsWaitNotHung) {
    for (const bool clics : {false, true}) {
        SCOPED_TRACE(clics ? "clics sans effet" : "aucune entrée");
        plat::Interblocages().clear();
        plat::DefinitLimiteAttente(30);
        plat::Minuterie m([] {});
        m.setInterval(1000);
        plat::Forme f(100, 100);
        f.Show();
        if (clics) plat::DefinitJoueur([&f] { plat::PousseClic(f, 50, 50); });
        const plat::Attente attente([] { return "la fenêtre du test"; });
        try {
            f.ShowModal();
            ADD_FAILURE() << "pas d'interblocage";
        } catch (const plat::Interblocage& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(clics ? "aucun compte des entrées" : "30 s sans entrée"),
                      std::string::npos)
                << message;
            EXPECT_NE(message.find("en attente : la fenêtre du test"), std::string::npos) << message;
        }
        EXPECT_EQ(plat::Interblocages().size(), 1u);
        plat::DefinitJoueur({});
    }
    plat::Interblocages().clear();
}

TEST_F(Pompe, ClickNeedsPressAndReleaseOnTheSameControlAndModalWindowTakesAllInput) {
    plat::Forme f(200, 100);
    plat::Controle a, b;
    a.Move(0, 0, 100, 100);
    b.Move(100, 0, 100, 100);
    a.ajouteA(f);
    b.ajouteA(f);
    int clicsA = 0, clicsB = 0, appuisB = 0;
    a.Click = [&] { ++clicsA; };
    b.Click = [&] { ++clicsB; };
    b.MouseDown = [&](int, int, int) { ++appuisB; };
    f.Show();
    plat::DoEvents();
    plat::PousseClic(f, 10, 10);
    plat::PousseAppui(f, 10, 10);
    plat::PousseRelache(f, 150, 10);  // released elsewhere: no click
    plat::PousseClic(f, 150, 10, plat::BoutonDroit);  // right button: no click, but a press
    plat::DoEvents();
    EXPECT_EQ(clicsA, 1);
    EXPECT_EQ(clicsB, 0);
    EXPECT_EQ(appuisB, 1);

    plat::Forme modale(50, 50);
    modale.Show();
    plat::DoEvents();
    int appels = 0;
    plat::DefinitJoueur([&] {
        if (appels++ == 0) plat::PousseClic(f, 10, 10);  // ignored: the modal window is up
        else modale.Hide();
    });
    modale.ShowModal();
    plat::DefinitJoueur({});
    EXPECT_EQ(clicsA, 1);
}

}  // namespace
