// Campaign map files: the 81 square codes, read and checked before the set-up uses them.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vorn {

using Carte = std::array<std::array<int32_t, 9>, 9>;  // indexed [x][y]

struct ErreurCarte {
    std::string raison;  // short, French, names the faulty value when there is one
};

// 81 decimal integers separated by commas, blanks (space, tab) or line ends; value 9y + x + 1 is square
// (x, y). A value is an optional sign then digits only ("+1" is 1, "-0" is 0); "1.0", "1a", "0x1" or a
// value outside 32 bits is an error, and so is an empty field (two commas in a row, or a comma opening a
// line or the file). Reading stops right after the 81st value: the rest of the stream is left unread.
// Gives up after 64 KiB without reaching the 81st value.
std::variant<Carte, ErreurCarte> LitCarte(std::istream& in);
std::variant<Carte, ErreurCarte> LitCarte(std::string_view texte);

// A map the set-up can use: codes 0..9 only and at least eight open-sea squares (start, flagship, six
// groups); the set-up would draw forever on anything less.
std::optional<ErreurCarte> VerifieCarte(const Carte& carte);

}  // namespace vorn
