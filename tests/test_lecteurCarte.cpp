// Map files: what reads as 81 codes, what is refused, and which maps the set-up can use.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "campaign/lecteurCarte.h"

namespace {

using vorn::Carte;
using vorn::ErreurCarte;

// count values 0, 1, 2, ... (mod 10), joined by sep.
std::string Valeurs(int count, const std::string& sep) {
    // Builds count numbers, the i-th being i % 10, with sep between them and none at either end:
    // Valeurs(12, ",") gives "0,1,2,3,4,5,6,7,8,9,0,1", so the 80th value of Valeurs(80, ...) is
    // 79 % 10 = 9.
    std::string texte;
    for (int i = 0; i < count; ++i) texte += (i > 0 ? sep : "") + std::to_string(i % 10);
    return texte;
}

// Gives the map when the read succeeded and null when the variant holds an ErreurCarte, so each
// test can ASSERT on it before dereferencing.
const Carte* CarteLue(const std::variant<Carte, ErreurCarte>& lu) {
    return std::get_if<Carte>(&lu);
}

// Value i must land at [x][y] with i = 9 * y + x: indexing is x first, and the file runs along x,
// then down y. For example, value 17 goes to x = 8, y = 1.
TEST(LitCarte, ValueNineYPlusXPlusOneIsSquareXY) {
    std::string texte;
    // Every ninth value ends its line with CR LF and the others with a comma, so both kinds of
    // separator are read here, including the CR LF after the 81st value.
    for (int i = 0; i < 81; ++i) texte += std::to_string(i) + (i % 9 == 8 ? "\r\n" : ",");
    const auto lu = vorn::LitCarte(texte);
    ASSERT_NE(CarteLue(lu), nullptr);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) EXPECT_EQ((*CarteLue(lu))[x][y], 9 * y + x) << x << "," << y;
    }
}

// Each case keeps the same 80 leading values and varies only what surrounds or forms the 81st,
// which lands on square (8, 8) since 80 = 9 * 8 + 8.
TEST(LitCarte, SeparatorsSignsAndTrailingMatterAreRead) {
    const std::string tail80 = Valeurs(80, ",");  // values 0..9 repeating; the 81st comes from each case
    const struct {
        const char* nom;
        std::string texte;
        int32_t derniere;  // expected square (8, 8)
    } cas[] = {
        {"virgules", tail80 + ",7", 7},
        {"blancs et tabulations", Valeurs(80, " \t ") + " 7", 7},
        {"fins de ligne LF et CR LF", Valeurs(80, "\n") + "\r\n7\r\n", 7},
        {"virgule entouree de blancs", Valeurs(80, " , ") + " ,\t7", 7},
        {"virgule puis fin de ligne", Valeurs(80, ",\r\n") + ",\n7", 7},
        {"lignes vides et blancs en tete", "\r\n\n  \t" + tail80 + ",7", 7},
        {"plus", tail80 + ",+7", 7},
        {"moins zero", tail80 + ",-0", 0},
        {"zeros en tete", tail80 + ",0007", 7},
        {"entier 32 bits maximal", tail80 + ",2147483647", 2147483647},
        {"entier 32 bits minimal", tail80 + ",-2147483648", INT32_MIN},
        {"reste ignore apres la 81e", tail80 + ",7 , 1.5 zzz,,\x01\xff", 7},
        {"valeurs en trop ignorees", tail80 + ",7," + Valeurs(40, ","), 7},
        {"virgule finale", tail80 + ",7,", 7},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        const auto lu = vorn::LitCarte(k.texte);
        // On failure the refusal's reason is printed, so a broken case shows why it was rejected.
        ASSERT_NE(CarteLue(lu), nullptr) << std::get<ErreurCarte>(lu).raison;
        EXPECT_EQ((*CarteLue(lu))[8][8], k.derniere);
        EXPECT_EQ((*CarteLue(lu))[7][8], 9);  // value 80 of the shared part: the reading did not shift
    }
}

// Each text must be refused with a non-empty reason: too few values, a value that is not a plain
// decimal integer within int32, an empty field between commas or at the start of a line, or bytes
// that are not numbers. The leading-comma cases are refused even though 81 readable values follow.
TEST(LitCarte, UnreadableOrMissingValuesAreRefused) {
    const std::string tail80 = Valeurs(80, ",");
    const struct {
        const char* nom;
        std::string texte;
    } cas[] = {
        {"vide", ""},
        {"blancs seuls", " \r\n\t "},
        {"80 valeurs", tail80},
        {"80 valeurs et virgule", tail80 + ",\r\n"},
        {"decimal", tail80 + ",1.0"},
        {"lettre collee", tail80 + ",1a"},
        {"hexadecimal", tail80 + ",0x1"},
        {"signe seul", tail80 + ",- 1"},
        {"double signe", tail80 + ",--1"},
        {"deux virgules", "1,," + Valeurs(80, ",")},
        // Not "," + std::string: GCC 12 at -O3 warns of an overlap that cannot happen (-Wrestrict).
        {"virgule en tete", std::string(1, ',').append(Valeurs(81, ","))},
        {"virgule en tete de ligne", "1\r\n," + Valeurs(80, ",")},
        {"au-dela de 32 bits", tail80 + ",2147483648"},
        {"en dessous de 32 bits", tail80 + ",-2147483649"},
        {"nombre enorme", std::string(5000, '9') + "," + tail80},
        {"octets binaires", std::string("\x00\x01\xfe\xff", 4) + tail80},
        {"nul au milieu", "1,2" + std::string(1, '\0') + "," + tail80},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        const auto lu = vorn::LitCarte(k.texte);
        ASSERT_TRUE(std::holds_alternative<ErreurCarte>(lu));
        EXPECT_FALSE(std::get<ErreurCarte>(lu).raison.empty());
    }
    // Only the too-few case has its exact wording checked; the other reasons need only be
    // non-empty.
    EXPECT_EQ(std::get<ErreurCarte>(vorn::LitCarte(tail80)).raison, "moins de 81 nombres lisibles");
}

// Valeurs(81, ...) ends in 0 (80 % 10), and the read must stop right after that digit, leaving the
// blank before "reste" in the stream.
TEST(LitCarte, StreamIsLeftJustAfterTheLastValue) {
    std::istringstream in(Valeurs(81, ",") + " reste\n");
    ASSERT_NE(CarteLue(vorn::LitCarte(in)), nullptr);
    std::string reste;
    std::getline(in, reste);
    EXPECT_EQ(reste, " reste");
}

// 8 << 20 is 8,388,608 bytes of blanks, zeros or line ends inside the second field; the reader
// must refuse and stop by 64 KiB + 1 bytes instead of walking the whole filler. With '0' the
// filler is one huge run of digits, with the others a huge gap.
TEST(LitCarte, EndlessBlanksOrDigitsStopAtTheLimit) {
    for (const char remplissage : {' ', '0', '\n'}) {
        SCOPED_TRACE(static_cast<int>(remplissage));
        std::istringstream in("1," + std::string(8 << 20, remplissage) + "," + Valeurs(80, ","));
        EXPECT_TRUE(std::holds_alternative<ErreurCarte>(vorn::LitCarte(in)));
        EXPECT_LE(in.tellg(), std::streampos(64 * 1024 + 1));
    }
}

// Every square holds autre except merLibre squares set to 1, laid from x = 0 along the bottom row
// y = 8 and then upward: merLibre = 9 fills row 8, and merLibre = 10 also takes (0, 7).
Carte CarteMerLibre(int merLibre, int32_t autre = 0) {
    Carte carte{};
    for (auto& colonne : carte) colonne.fill(autre);
    for (int i = 0; i < merLibre; ++i) carte[i % 9][8 - i / 9] = 1;  // from the bottom row up
    return carte;
}

// A map passes only if all 81 codes are within 0 to 9 and at least eight squares hold 1. Squares
// at 0 do not count, so seven 1s among zeros are refused, while 5 and 9 pass as ordinary codes.
TEST(VerifieCarte, NeedsCodesZeroToNineAndEightOpenSeaSquares) {
    const struct {
        const char* nom;
        Carte carte;
        bool bonne;
    } cas[] = {
        {"huit cases de mer dans une ligne", CarteMerLibre(8), true},
        {"sept cases de mer", CarteMerLibre(7), false},
        {"aucune mer", CarteMerLibre(0, 5), false},
        {"toute la mer", CarteMerLibre(81), true},
        {"ports, groupes et amiral du fichier", CarteMerLibre(8, 5), true},
        {"code 9 du fichier", CarteMerLibre(8, 9), true},
        {"code 10", CarteMerLibre(8, 10), false},
        {"code -1", CarteMerLibre(8, -1), false},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        const auto erreur = vorn::VerifieCarte(k.carte);
        // Passing must match bonne, and the reason is shown when a map is refused.
        EXPECT_EQ(!erreur.has_value(), k.bonne) << (erreur ? erreur->raison : "");
    }
}

// Each out-of-range code, including both int32 ends, sits on the one square checked last and must
// be reported with its coordinates written as (x, y).
TEST(VerifieCarte, AnyOutOfRangeSquareIsFound) {
    for (const int32_t code : {10, -1, INT32_MAX, INT32_MIN}) {
        Carte carte = CarteMerLibre(81);
        carte[8][0] = code;  // read last
        const auto erreur = vorn::VerifieCarte(carte);
        ASSERT_TRUE(erreur.has_value()) << code;
        EXPECT_NE(erreur->raison.find("(8, 0)"), std::string::npos) << erreur->raison;
    }
}

}  // namespace
