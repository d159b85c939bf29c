// The settings file: the one number kept between runs, the first value of strategieRecherche.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>

namespace vorn {

// Reads dossierBase/zefscore/vorn2002/vorn2002.ini. A missing folder is created, and a missing file is
// created holding " 0\r\n" or " 1\r\n", the digit being Int(2 * rnd()) drawn once the file is open (no
// draw when it cannot be created). An existing file is never written. Returns the value read or written;
// 0 when nothing could be read: an empty or unreadable file, a first item that is not a number, a folder
// or file that cannot be created, something other than a plain file in the file's place. dossierBase
// itself must exist. Never changes the current directory; reports nothing.
int32_t LitReglage(const std::filesystem::path& dossierBase, const std::function<double()>& rnd);

// The first item of a settings file: blanks and line ends skipped, then the item up to a comma, a blank, a
// line end or the end; the rest is left unread. A number is an optional sign, digits and an optional
// fraction ("1.7", ".5", "2."), rounded half to even as a Basic numeric input into a Long does. nullopt
// when the item is empty, holds anything else ("1a", "1e3") or its value falls outside 32 bits, and when
// 64 KiB pass before the item ends.
std::optional<int32_t> LitNombreReglage(std::istream& in);

}  // namespace vorn
