// A picture file is read only when its header is one the game's own pictures have and its pixels are in the
// file: a damaged header never costs the memory it announces.
#include <sys/resource.h>

#include <cstdint>

#include "platform/image.h"
#include "tests/harnais.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// A 32-bit BMP header (40-byte info header) announcing w x h, followed by octets bytes of pixels.
std::string Bmp(int32_t w, int32_t h, std::size_t octets, uint16_t bits = 32) {
    std::string s = "BM";
    const auto m32 = [&s](uint32_t v) {
        for (int i = 0; i < 4; ++i) s += char(v >> (8 * i) & 0xFF);
    };
    const auto m16 = [&s](uint16_t v) {
        s += char(v & 0xFF);
        s += char(v >> 8);
    };
    m32(uint32_t(54 + octets));
    m32(0);
    m32(54);
    m32(40);
    m32(uint32_t(w));
    m32(uint32_t(h));
    m16(1);
    m16(bits);
    for (int i = 0; i < 6; ++i) m32(0);
    s.append(octets, '\x40');
    return s;
}

long PicMemoireKo() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

TEST(ImageEntete, AWrongPictureIsRefusedByNameBeforeItsPixelsAreAllocated) {
    InitialiseSansEcran();
    FixeChemins(VORN_BUILD_DIR);
    const fs::path d = DossiersTemporaires();
    struct Cas {
        const char* nom;
        const char* fichier;
        std::string contenu;
        const char* raison;
    };
    const Cas cas[] = {
        {"a 1 x 1 menu", "menu", Bmp(1, 1, 4), "au lieu de 640 x 460"},
        {"a 1 x 1 sprite sheet", "data0200", Bmp(1, 1, 4), "au lieu de 620 x 716"},
        {"a huge header on a short file", "intro", Bmp(30000, 30000, 4096), "taille d'image impossible"},
        {"a large header on a short file", "mess", Bmp(2000, 2000, 4096), "image tronquée"},
        {"the right size but short", "data0201", Bmp(800, 600, 800 * 4 * 599), "image tronquée"},
        {"a top-down picture of the wrong size", "palmares", Bmp(360, -235, 360 * 4 * 235), "au lieu de"},
        {"no depth SDL knows", "ferme", Bmp(2, 2, 64, 7), "profondeur"},
        {"not a picture", "bouton0", "pas une image", "pas une image BMP"},
    };
    const long avant = PicMemoireKo();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const fs::path f = d / c.fichier;
        Ecrit(f, c.contenu);
        try {
            plat::Image::Charge(f.string());
            ADD_FAILURE() << "accepted";
        } catch (const plat::ErreurDonnees& e) {
            EXPECT_NE(std::string(e.what()).find(f.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.raison), std::string::npos) << e.what();
        }
    }
    EXPECT_LT(PicMemoireKo() - avant, 32 * 1024);
    // The game's own pictures and a picture of a size nobody set still load.
    EXPECT_EQ(plat::Image::Charge(cheminDonnees + "menu").largeur(), 640);
    Ecrit(d / "autre", Bmp(3, 2, 3 * 4 * 2));
    EXPECT_EQ(plat::Image::Charge((d / "autre").string()).hauteur(), 2);
    fs::remove_all(d);
}

}  // namespace
}  // namespace vorn::test
