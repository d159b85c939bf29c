// The messages two games exchange over the network: one line of text each, read and written here. No socket:
// what arrives is bytes, what leaves is a string (docs/protocole.md describes every message).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/cibleEnnemi.h"

namespace vorn {

inline constexpr int32_t versionProtocole = 1;
// Above Linux's ephemeral ports (32768..60999) and in the range IANA never assigns (49152..65535).
inline constexpr uint16_t portParDefaut = 62002;
// Bytes of a line before its end ('\n'); the longest message takes 153.
inline constexpr size_t longueurLigneMax = 255;
inline constexpr size_t longueurCode = 6;

using Octets32 = std::array<uint8_t, 32>;
// The 81 cells of a fleet, cell (x, y) at 9 * y + x: 0 water, 1..5 the ship.
using Disposition = std::array<int8_t, 81>;

// What the peer sent that a game cannot take: the link ends on it, and the player is told which.
enum class Faute : uint8_t {
    aucune,
    ligneTropLongue,     // no end of line within longueurLigneMax bytes
    octetInterdit,       // a byte outside printable ASCII
    ligneMalFormee,      // empty, a blank at either end, two blanks in a row
    messageInconnu,      // a name this version does not know
    champsInvalides,     // too many or too few fields, or one of the wrong form
    horsGrille,          // a cell outside 0..8
    horsTour,            // a message that may not come now
    repete,              // a second greeting, readiness, draw or reveal; a shot at a cell already fired on
    reponseIncoherente,  // an answer for another cell, or an end of battle the hits do not make
    tirageFausse,        // the draw's reveal does not match its commitment
    repriseImpossible,   // the two games do not hold the same battle any more
    codeInconnu,         // a resume for a game we do not hold
};

enum class TypeMessage : uint8_t {
    bonjour,    // BONJOUR protocole version code|-
    bienvenue,  // BIENVENUE protocole version code NOUVELLE|REPRISE
    refus,      // REFUS VERSION|EN_COURS|CODE protocole version
    pret,       // PRET engagement-flotte engagement-tirage
    tirage,     // TIRAGE 0|1 sel
    tir,        // TIR x y
    resultat,   // RESULTAT x y EAU|TOUCHE|FIN
    revele,     // REVELE disposition sel
    etat,       // ETAT recus
    veille,     // VEILLE
    revanche,   // REVANCHE
    quitte,     // QUITTE
};

enum class MotifRefus : uint8_t { version, enCours, code };
enum class Issue : uint8_t { eau, touche, fin };  // fin: the hit on the fleet's last intact cell

struct Message {
    TypeMessage type = TypeMessage::veille;
    // bonjour, bienvenue, refus
    int32_t protocole = 0;
    std::string version;
    std::string code;  // empty for "-"
    bool reprise = false;
    MotifRefus motif = MotifRefus::version;
    // pret: the two commitments; tirage, revele: the salt
    Octets32 engagement{}, engagementTirage{}, sel{};
    int32_t bit = 0;
    // tir, resultat
    Cellule c{0, 0};
    Issue issue = Issue::eau;
    // revele
    Disposition disposition{};
    // etat
    uint32_t recus = 0;
    bool operator==(const Message&) const = default;
};

struct Lecture {
    std::optional<Message> message;
    Faute faute = Faute::aucune;
};

// One line as it came, without its '\n'.
Lecture LitMessage(std::string_view ligne);
// The line of a message, '\n' included; a message LitMessage gives back unchanged.
std::string EcritMessage(const Message& m);

// Game versions and codes as the protocol carries them: 1 to 32 of [0-9A-Za-z.+~-], and six of the code's
// alphabet (no 0, 1, I, O: read aloud or copied by hand, they are not mistaken).
bool VersionValide(std::string_view v);
bool CodeValide(std::string_view c);
inline constexpr std::string_view alphabetCode = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
std::string CodeDe(const std::array<uint8_t, longueurCode>& octets);

std::string Hex(std::span<const uint8_t> octets);

}  // namespace vorn
