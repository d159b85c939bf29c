// The settings file: what is created, what is left alone and which number comes out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include "shell/lecteurReglage.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary, so CR LF bytes compare exactly; a file that cannot be opened
// reads as empty.
std::string Contenu(const fs::path& fichier) {
    std::ifstream in(fichier, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is flushed and closed at the end of this statement, so the file is complete
// before the next line reads it.
void Ecrit(const fs::path& fichier, const std::string& contenu) {
    std::ofstream(fichier, std::ios::binary) << contenu;
}

// Each test gets its own empty base folder; whatever happens, the current directory must not move.
class LitReglageTest : public ::testing::Test {
  protected:
    // Two random_device draws name a fresh folder under the system temp directory for this test;
    // the current directory is saved for the check in TearDown.
    void SetUp() override {
        std::random_device alea;
        base_ =
            fs::temp_directory_path() / ("vorn_reglage_" + std::to_string(alea()) + std::to_string(alea()));
        fs::create_directory(base_);
        courant_ = fs::current_path();
    }
    // LitReglage must leave the current directory where it found it; cleanup passes an error_code,
    // so a leftover file cannot throw out of the fixture.
    void TearDown() override {
        EXPECT_EQ(fs::current_path(), courant_);
        std::error_code ec;
        fs::remove_all(base_, ec);
    }

    // Runs LitReglage on dossier with a draw of r, counting the draws.
    int32_t Lit(const fs::path& dossier, double r = 0.75) {
        // The comma operator counts the call before returning r, so tests can assert how many
        // times LitReglage asked for a draw.
        return vorn::LitReglage(dossier, [this, r] { return ++tirages_, r; });
    }

    // The settings path is base / zefscore / vorn2002 / vorn2002.ini, built one level per helper.
    fs::path Zef() const { return base_ / "zefscore"; }
    fs::path Vorn() const { return Zef() / "vorn2002"; }
    fs::path Ini() const { return Vorn() / "vorn2002.ini"; }

    fs::path base_;
    fs::path courant_;
    int tirages_ = 0;
};

// Draws below 0.5 give 0 and draws from 0.5 up give 1, written with a leading blank and CR LF.
// Each case uses its own fresh folder, so all four are first runs with exactly one draw.
TEST_F(LitReglageTest, FirstRunCreatesBothFoldersAndAFileWithTheDrawnDigit) {
    const struct {
        double r;
        int32_t valeur;
        const char* contenu;
    } cas[] = {{0.0, 0, " 0\r\n"}, {0.4999, 0, " 0\r\n"}, {0.5, 1, " 1\r\n"}, {0.9999, 1, " 1\r\n"}};
    for (const auto& k : cas) {
        SCOPED_TRACE(k.r);
        const fs::path dossier = base_ / std::to_string(k.r);
        fs::create_directory(dossier);
        tirages_ = 0;
        EXPECT_EQ(Lit(dossier, k.r), k.valeur);
        EXPECT_EQ(tirages_, 1);
        EXPECT_EQ(Contenu(dossier / "zefscore" / "vorn2002" / "vorn2002.ini"), k.contenu);
    }
}

// The first read draws 0.75 and writes 1. The second offers 0.0, which would give 0, so getting
// the same value with no new draw shows the file was read, and equal bytes and write time show it
// was not rewritten.
TEST_F(LitReglageTest, SecondRunReadsTheFileAndLeavesItByteForByte) {
    const int32_t premier = Lit(base_);
    const std::string ecrit = Contenu(Ini());
    const auto date = fs::last_write_time(Ini());
    EXPECT_EQ(Lit(base_, 0.0), premier);
    EXPECT_EQ(tirages_, 1);
    EXPECT_EQ(Contenu(Ini()), ecrit);
    EXPECT_EQ(fs::last_write_time(Ini()), date);
}

// The first item is read as a number rounded to an integer ("1.5" gives 2), and an unreadable
// first item gives 0. A file already there is never written and never causes a draw, even when it
// holds nothing usable.
TEST_F(LitReglageTest, ExistingFileGivesItsFirstNumberOrZeroAndIsNeverWritten) {
    const struct {
        const char* contenu;
        int32_t valeur;
    } cas[] = {
        {"  1  ,5\r\n", 1}, {"", 0},    {"   \r\n\r\n", 0}, {"abc\r\n", 0}, {" 0\r\n", 0},
        {"-7", -7},         {"1.5", 2}, {"1a", 0},          {",1", 0},      {"\r\n\t1\t2", 1},
    };
    fs::create_directories(Vorn());
    for (const auto& k : cas) {
        SCOPED_TRACE(k.contenu);
        Ecrit(Ini(), k.contenu);
        EXPECT_EQ(Lit(base_), k.valeur);
        EXPECT_EQ(Contenu(Ini()), k.contenu);
    }
    EXPECT_EQ(tirages_, 0);
}

// A zefscore folder already present is reused and its other files stay untouched. Once the
// settings file is removed, it is created again with a new draw, 0.1 giving 0.
TEST_F(LitReglageTest, OnlyTheMissingFolderAndFileAreCreated) {
    fs::create_directory(Zef());
    Ecrit(Zef() / "autre.ini", "9");
    EXPECT_EQ(Lit(base_, 0.9), 1);
    EXPECT_EQ(Contenu(Ini()), " 1\r\n");
    EXPECT_EQ(Contenu(Zef() / "autre.ini"), "9");

    fs::remove(Ini());
    EXPECT_EQ(Lit(base_, 0.1), 0);
    EXPECT_EQ(Contenu(Ini()), " 0\r\n");
    EXPECT_EQ(tirages_, 2);
}

// Each case puts something other than a plain folder or file on the path: no draw happens, nothing
// is written, and the result is 0.
TEST_F(LitReglageTest, AnythingInTheWayGivesZeroWithoutDrawOrWrite) {
    const struct {
        const char* nom;
        void (*prepare)(const fs::path& base);
    } cas[] = {
        {"dossier a la place du fichier",
         [](const fs::path& b) { fs::create_directories(b / "zefscore" / "vorn2002" / "vorn2002.ini"); }},
        {"fichier a la place de zefscore", [](const fs::path& b) { Ecrit(b / "zefscore", "1"); }},
        {"fichier a la place de vorn2002",
         [](const fs::path& b) {
             fs::create_directory(b / "zefscore");
             Ecrit(b / "zefscore" / "vorn2002", "1");
         }},
        {"peripherique a la place du fichier",
         [](const fs::path& b) {
             fs::create_directories(b / "zefscore" / "vorn2002");
             // /dev/zero as the settings file: an endless device, which must not be taken for a
             // file.
             fs::create_symlink("/dev/zero", b / "zefscore" / "vorn2002" / "vorn2002.ini");
         }},
        {"lien vers un fichier absent",
         [](const fs::path& b) {
             fs::create_directories(b / "zefscore" / "vorn2002");
             // A dangling link: writing through it would create base/absent, which the check below
             // rules out.
             fs::create_symlink(b / "absent", b / "zefscore" / "vorn2002" / "vorn2002.ini");
         }},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        const fs::path dossier = base_ / k.nom;
        fs::create_directory(dossier);
        k.prepare(dossier);
        EXPECT_EQ(Lit(dossier), 0);
        EXPECT_FALSE(fs::exists(dossier / "absent"));
    }
    // The file standing where the zefscore folder belongs keeps its content.
    EXPECT_EQ(Contenu(base_ / "fichier a la place de zefscore" / "zefscore"), "1");
    EXPECT_EQ(tirages_, 0);
}

// A base folder that does not exist is not created, and no draw is made.
TEST_F(LitReglageTest, MissingBaseFolderGivesZeroAndCreatesNothing) {
    EXPECT_EQ(Lit(base_ / "absent"), 0);
    EXPECT_EQ(tirages_, 0);
    EXPECT_FALSE(fs::exists(base_ / "absent"));
}

// 16 MiB without a line end: "7 " followed by filler still gives 7, while 16 MiB of the digit 1
// gives 0, with no draw in either case.
TEST_F(LitReglageTest, HugeFileWithoutLineEndIsReadInBoundedTime) {
    fs::create_directories(Vorn());
    Ecrit(Ini(), "7 " + std::string(16 << 20, 'x'));
    EXPECT_EQ(Lit(base_), 7);
    Ecrit(Ini(), std::string(16 << 20, '1'));
    EXPECT_EQ(Lit(base_), 0);
    EXPECT_EQ(tirages_, 0);
}

// Leading blanks and line ends are skipped, one item ended by a comma, blank or line end is read,
// and decimals round half to even: 0.5 gives 0, 1.5 and 2.5 give 2, 3.5 gives 4, and -2.5 gives
// -2. The rounded result must fit int32, so 2147483647.5, which rounds to 2147483648, is refused;
// exponents, hex, quotes, inf and nan are refused too.
TEST(LitNombreReglage, FirstItemAsBasicReadsItIntoALong) {
    const struct {
        const char* texte;
        std::optional<int32_t> valeur;
    } cas[] = {
        {" 1\r\n", 1},
        {"  1  ,5", 1},
        {"\r\n\r\n \t42", 42},
        {"3,4", 3},
        {"3\n4", 3},
        {"+1", 1},
        {"-0", 0},
        {"007", 7},
        {"1.7", 2},
        {"1.2", 1},
        {"0.5", 0},
        {"1.5", 2},
        {"2.5", 2},
        {"3.5", 4},
        {"-1.5", -2},
        {"-2.5", -2},
        {"-0.4", 0},
        {"1.", 1},
        {".5", 0},
        {".51", 1},
        {"2.50000000000000000001", 2},  // a Basic double holds no more than 2.5
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483646.5", 2147483646},
        {"2147483647.5", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {" \r\n ", std::nullopt},
        {",5", std::nullopt},
        {"abc", std::nullopt},
        {"1a", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"1.2.3", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"\"1\"", std::nullopt},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.texte);
        std::istringstream in(k.texte);
        EXPECT_EQ(vorn::LitNombreReglage(in), k.valeur);
    }
}

// After " 12 ,reste" the stream sits at offset 3, just past the digits and before the blank.
TEST(LitNombreReglage, StopsAfterTheItemOrAtTheLimit) {
    std::istringstream court(" 12 ,reste");
    EXPECT_EQ(vorn::LitNombreReglage(court), 12);
    EXPECT_EQ(court.tellg(), std::streampos(3));

    for (const char remplissage : {' ', '\n', '5'}) {
        SCOPED_TRACE(static_cast<int>(remplissage));
        // 8 MiB of blanks, line ends or digits before a final 1: the result is nullopt, and
        // reading stops by 64 KiB + 1 bytes.
        std::istringstream long_(std::string(8 << 20, remplissage) + "1");
        EXPECT_EQ(vorn::LitNombreReglage(long_), std::nullopt);
        EXPECT_LE(long_.tellg(), std::streampos(64 * 1024 + 1));
    }
}

}  // namespace
