// A picture file is read only when its header is one the game's own pictures have and its pixels are in the
// file: a damaged header never costs the memory it announces.
#include <SDL.h>
#include <sys/resource.h>

#include <cstdint>

#include "platform/image.h"
#include "platform/langue.h"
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
        {"a level selector of another size", "niveaux", Bmp(356, 82, 356 * 4 * 82), "au lieu de 360 x 82"},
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


// At scale 2 a picture comes from its drawing in "x2" when there is one: twice its size in the table, or twice
// its scale-1 picture for those the table does not name. Anything else is named before its pixels are read.
TEST(ImageEntete, AScaleTwoDrawingMustBeTwiceItsScaleOnePicture) {
    InitialiseSansEcran();
    FixeChemins(VORN_BUILD_DIR);
    const fs::path d = DossiersTemporaires();
    struct Garde {
        ~Garde() { plat::DefinitEchelleImages(1); }
    } garde;
    plat::DefinitEchelleImages(2);
    struct Cas {
        const char* nom;
        const char* fichier;
        std::string un, deux;
        const char* raison;  // nullptr: loaded
    };
    const Cas cas[] = {
        {"outside the table, twice as large", "intro", Bmp(6, 4, 6 * 4 * 4), Bmp(12, 8, 12 * 4 * 8), nullptr},
        {"outside the table, as large", "mess", Bmp(6, 4, 6 * 4 * 4), Bmp(6, 4, 6 * 4 * 4), "au lieu de 12 x 8"},
        {"outside the table, one row short", "radar", Bmp(3, 5, 3 * 4 * 5), Bmp(6, 9, 6 * 4 * 9),
         "au lieu de 6 x 10"},
        {"in the table, enlarged from a right scale-1 picture", "palmares", Bmp(360, 236, 360 * 4 * 236),
         Bmp(360, 236, 360 * 4 * 236), "au lieu de 720 x 472"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const fs::path un = d / c.fichier, deux = d / "x2" / c.fichier;
        Ecrit(un, c.un);
        Ecrit(deux, c.deux);
        // The start-up check, which reads headers only, and the load itself agree.
        std::string verifie, charge;
        try {
            plat::VerifieImage(un.string());
        } catch (const plat::ErreurDonnees& e) {
            verifie = e.what();
        }
        try {
            EXPECT_EQ(plat::Image::Charge(un.string()).largeur(), 6);
        } catch (const plat::ErreurDonnees& e) {
            charge = e.what();
        }
        if (!c.raison) {
            EXPECT_EQ(verifie, "");
            EXPECT_EQ(charge, "");
            continue;
        }
        for (const std::string& message : {verifie, charge}) {
            EXPECT_NE(message.find(deux.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.raison), std::string::npos) << message;
        }
    }
    // Without a scale-2 drawing the scale-1 picture serves, enlarged; at scale 1 the drawing is never read.
    fs::remove(d / "x2" / "intro");
    EXPECT_NO_THROW(plat::VerifieImage((d / "intro").string()));
    EXPECT_EQ(plat::Image::Charge((d / "intro").string()).surface()->w, 12);
    plat::DefinitEchelleImages(1);
    EXPECT_NO_THROW(plat::VerifieImage((d / "mess").string()));
    fs::remove_all(d);
}

// The start-up check goes through every picture the game shows, the level selector among them, and names the
// first one missing or of the wrong size.
TEST(ImageEntete, TheStartUpCheckNamesEveryPictureTheGameShows) {
    InitialiseSansEcran();
    // The built data folder, file by file through links but for the picture the test spoils.
    const fs::path jeu = DossiersTemporaires() / "jeu";
    fs::create_directories(jeu / "VornData");
    for (const auto& f : fs::directory_iterator(fs::path(VORN_BUILD_DIR) / "VornData"))
        if (f.path().filename() != "niveaux") fs::create_symlink(f.path(), jeu / "VornData" / f.path().filename());
    fs::copy_file(fs::path(VORN_BUILD_DIR) / "VornData" / "niveaux", jeu / "VornData" / "niveaux");
    FixeChemins(jeu.string());
    struct Fixe {
        ~Fixe() { FixeChemins(VORN_BUILD_DIR); }
    } fixe;
    EXPECT_NO_THROW(VerifieDonnees());
    const fs::path niveaux = jeu / "VornData" / "niveaux";
    const std::string bon = Contenu(niveaux);
    const std::pair<std::string, const char*> fautes[] = {{"", "image absente"},
                                                          {Bmp(32, 82, 32 * 4 * 82), "au lieu de 360 x 82"}};
    for (const auto& [contenu, raison] : fautes) {
        SCOPED_TRACE(raison);
        if (contenu.empty())
            fs::remove(niveaux);
        else
            Ecrit(niveaux, contenu);
        try {
            VerifieDonnees();
            ADD_FAILURE() << "accepted";
        } catch (const plat::ErreurDonnees& e) {
            EXPECT_EQ(e.fichier(), niveaux.string());
            EXPECT_NE(std::string(e.what()).find(raison), std::string::npos) << e.what();
        }
    }
    Ecrit(niveaux, bon);
    EXPECT_NO_THROW(VerifieDonnees());

    // The pictures drawn for the language in use are checked too, at the scale in use; not another language's.
    struct Francais {
        ~Francais() {
            plat::FixeLangue(plat::kLangueSource, {});
            plat::DefinitEchelleImages(1);
        }
    } francais;
    const fs::path en = fs::path(VORN_BUILD_DIR) / "VornData" / "en";
    fs::remove(jeu / "VornData" / "en");
    fs::create_directories(jeu / "VornData" / "en" / "x2");
    for (const fs::path& dossier : {fs::path(), fs::path("x2")})
        for (const auto& f : fs::directory_iterator(en / dossier))
            if (f.is_regular_file()) fs::create_symlink(f.path(), jeu / "VornData" / "en" / dossier / f.path().filename());
    for (const int k : {1, 2}) {
        SCOPED_TRACE("English at scale " + std::to_string(k));
        const fs::path anglaise = jeu / "VornData" / "en" / (k == 2 ? "x2/niveaux" : "niveaux");
        fs::remove(anglaise);
        Ecrit(anglaise, Bmp(32 * k, 82 * k, 32 * 4 * 82 * k * k));
        plat::DefinitEchelleImages(k);
        plat::FixeLangue(plat::kLangueSource, {});
        EXPECT_NO_THROW(VerifieDonnees());
        plat::FixeLangue("en", std::string(VORN_BUILD_DIR) + "/locale");
        try {
            VerifieDonnees();
            ADD_FAILURE() << "accepted";
        } catch (const plat::ErreurDonnees& e) {
            EXPECT_EQ(e.fichier(), anglaise.string());
        }
        fs::remove(anglaise);
        fs::create_symlink(en / (k == 2 ? "x2/niveaux" : "niveaux"), anglaise);
        EXPECT_NO_THROW(VerifieDonnees());
    }
    fs::remove_all(jeu.parent_path());
}

}  // namespace
}  // namespace vorn::test
