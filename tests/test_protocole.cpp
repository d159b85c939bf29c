// The protocol's reader, as a table of lines good and bad, and the writer that gives them back.
#include <gtest/gtest.h>

#include <string>

#include "core/protocole.h"

namespace vorn {
namespace {

// This is 64 hex digits, read as 32 bytes: the first pair "aa" gives 0xaa and the last pair "0f"
// gives 0x0f, as the field test checks.
const std::string h64 = std::string(62, 'a') + "0f";
// This is 81 digits, one per cell. Cell 4 reads 5 and cell 5 reads 0.
const std::string fl = "555550000" + std::string(72, '0');

struct CasBon {
    std::string ligne;
    TypeMessage type;
};

TEST(Protocole, ChaqueMessageBienFormeSeLitEtSeReecritALIdentique) {
    const CasBon cas[] = {
        {"BONJOUR 1 1.0.0 -", TypeMessage::bonjour},
        {"BONJOUR 1 1.0.0 K7M2QX", TypeMessage::bonjour},
        {"BIENVENUE 1 1.0.0 K7M2QX NOUVELLE", TypeMessage::bienvenue},
        {"BIENVENUE 1 2.3.4-rc1+deb12 ABCDEF REPRISE", TypeMessage::bienvenue},
        {"REFUS EN_COURS 1 1.0.0", TypeMessage::refus},
        {"REFUS VERSION 1 1.0.0", TypeMessage::refus},
        {"REFUS CODE 1 1.0.0", TypeMessage::refus},
        {"PRET " + h64 + " " + h64, TypeMessage::pret},
        {"TIRAGE 1 " + h64, TypeMessage::tirage},
        {"TIR 0 8", TypeMessage::tir},
        {"RESULTAT 8 0 FIN", TypeMessage::resultat},
        {"RESULTAT 3 4 EAU", TypeMessage::resultat},
        {"REVELE " + fl + " " + h64, TypeMessage::revele},
        {"ETAT 0", TypeMessage::etat},
        {"ETAT 1000000", TypeMessage::etat},
        {"VEILLE", TypeMessage::veille},
        {"REVANCHE", TypeMessage::revanche},
        {"QUITTE", TypeMessage::quitte},
    };
    // Every case is checked on its own, and a read that gives no message stops only that case.
    for (const CasBon& c : cas) {
        SCOPED_TRACE(c.ligne);
        const Lecture l = LitMessage(c.ligne);
        ASSERT_TRUE(l.message);
        EXPECT_EQ(l.faute, Faute::aucune);
        EXPECT_EQ(l.message->type, c.type);
        // The writer appends the newline that the reader never takes, so reading and writing are
        // exact inverses on every good line.
        EXPECT_EQ(EcritMessage(*l.message), c.ligne + "\n");
        // A 256-byte line is refused as too long, so every good line here must also stay within
        // the limit.
        EXPECT_LE(c.ligne.size(), longueurLigneMax);
    }
}

TEST(Protocole, LesChampsLusSontCeuxDeLaLigne) {
    const Lecture tir = LitMessage("RESULTAT 7 2 TOUCHE");
    ASSERT_TRUE(tir.message);
    EXPECT_EQ(tir.message->c, (Cellule{7, 2}));
    EXPECT_EQ(tir.message->issue, Issue::touche);
    const Lecture r = LitMessage("REVELE " + fl + " " + h64);
    ASSERT_TRUE(r.message);
    EXPECT_EQ(r.message->disposition[4], 5);
    EXPECT_EQ(r.message->disposition[5], 0);
    EXPECT_EQ(r.message->sel[31], 0x0f);
    EXPECT_EQ(r.message->sel[0], 0xaa);
    const Lecture b = LitMessage("BONJOUR 1 1.0.0 -");
    ASSERT_TRUE(b.message);
    EXPECT_TRUE(b.message->code.empty());
}

struct CasMauvais {
    std::string ligne;
    Faute faute;
};

// The order of the checks shows in the expected faults. A tab or CR is a forbidden byte before any
// field is split. Lower case is an unknown message. "TIR 9 0" is off the grid, yet "-1", "01",
// "+1" and 2^32 (4294967296, which must not wrap to 0) are refused as fields before the grid is
// consulted.
TEST(Protocole, UneLigneQuUnJeuNEcritJamaisEstRefuseeAvecSaRaison) {
    const CasMauvais cas[] = {
        {"", Faute::ligneMalFormee},
        {" VEILLE", Faute::ligneMalFormee},
        {"VEILLE ", Faute::ligneMalFormee},
        {"TIR  1 2", Faute::ligneMalFormee},
        {"TIR 1\t2", Faute::octetInterdit},
        {"TIR 1 2\r", Faute::octetInterdit},
        {std::string("TIR 1 2\0", 8), Faute::octetInterdit},
        {"TIR \xc3\xa9 2", Faute::octetInterdit},
        {std::string(256, 'A'), Faute::ligneTropLongue},
        {"veille", Faute::messageInconnu},
        {"FEU 1 2", Faute::messageInconnu},
        {"TIR 1", Faute::champsInvalides},
        {"TIR 1 2 3", Faute::champsInvalides},
        {"TIR 9 0", Faute::horsGrille},
        {"TIR 0 12", Faute::horsGrille},
        {"TIR -1 0", Faute::champsInvalides},
        {"TIR 01 2", Faute::champsInvalides},
        {"TIR +1 2", Faute::champsInvalides},
        {"TIR 4294967296 2", Faute::champsInvalides},
        {"RESULTAT 1 2 COULE", Faute::champsInvalides},
        {"RESULTAT 1 2 eau", Faute::champsInvalides},
        {"VEILLE 1", Faute::champsInvalides},
        {"BONJOUR 1 1.0.0", Faute::champsInvalides},
        {"BONJOUR 1 1.0.0 ABC", Faute::champsInvalides},
        {"BONJOUR 1 1.0.0 ABCDE0", Faute::champsInvalides},
        {"BONJOUR 0 1.0.0 -", Faute::champsInvalides},
        {"BONJOUR 1 1.0/0 -", Faute::champsInvalides},
        {"BONJOUR 1 " + std::string(33, '1') + " -", Faute::champsInvalides},
        {"BIENVENUE 1 1.0.0 - NOUVELLE", Faute::champsInvalides},
        {"BIENVENUE 1 1.0.0 ABCDEF ENCORE", Faute::champsInvalides},
        {"REFUS PLEIN 1 1.0.0", Faute::champsInvalides},
        {"PRET " + h64, Faute::champsInvalides},
        {"PRET " + h64 + " " + h64.substr(1), Faute::champsInvalides},
        {"PRET " + h64 + " " + std::string(63, 'a') + "G", Faute::champsInvalides},
        {"PRET " + h64 + " " + std::string(64, 'A'), Faute::champsInvalides},
        {"TIRAGE 2 " + h64, Faute::champsInvalides},
        {"REVELE " + fl.substr(1) + " " + h64, Faute::champsInvalides},
        {"REVELE " + fl.substr(1) + "6 " + h64, Faute::champsInvalides},
        {"ETAT 1000001", Faute::champsInvalides},
        {"ETAT", Faute::champsInvalides},
    };
    for (const CasMauvais& c : cas) {
        SCOPED_TRACE(c.ligne);
        const Lecture l = LitMessage(c.ligne);
        // A refused line yields no message at all, only its fault.
        EXPECT_FALSE(l.message);
        EXPECT_EQ(l.faute, c.faute);
    }
}

// The protocol and version fields are read first, and the rest only once the protocol matches. A
// foreign greeting with extra fields, or with none, still gives a message to refuse.
TEST(Protocole, UnAccueilDUnAutreProtocoleSeLitJusquASaVersion) {
    // A later version's greeting may carry other fields: its protocol and version are still read, so that the
    // refusal names both.
    for (const std::string ligne :
         {"BONJOUR 2 3.0.0 - EXTRA CHAMPS", "BONJOUR 2 3.0.0", "REFUS VERSION 7 9.1"}) {
        SCOPED_TRACE(ligne);
        const Lecture l = LitMessage(ligne);
        ASSERT_TRUE(l.message);
        EXPECT_NE(l.message->protocole, versionProtocole);
    }
    EXPECT_EQ(LitMessage("BONJOUR 2 3.0.0").message->version, "3.0.0");
    // Without its version even a foreign greeting cannot be read.
    EXPECT_FALSE(LitMessage("BONJOUR 2").message);
}

// CodeDe must map any byte value to an accepted sign. Filling all longueurCode bytes with one
// value covers each of the 256. I, O, 0 and 1 are refused, as are lower case and a wrong length.
TEST(Protocole, LeCodeDePartieNePrendQueDesSignesSansAmbiguite) {
    std::array<uint8_t, longueurCode> o{};
    for (uint32_t i = 0; i < 256; ++i) {
        o.fill(uint8_t(i));
        EXPECT_TRUE(CodeValide(CodeDe(o))) << i;
    }
    for (const char* mauvais : {"ABCDE", "ABCDEFG", "ABCDEI", "ABCDEO", "ABCDE1", "ABCDE0", "abcdef"})
        EXPECT_FALSE(CodeValide(mauvais)) << mauvais;
}

}  // namespace
}  // namespace vorn
