// The labels drawn into the pictures, in the language being drawn: read from the game's own catalogues (po/*.po),
// the one source of every text. French is the source: its labels are the catalogue's keys.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace art {

// One entry of a catalogue: context, French text, plural, translations (one, or one per plural form), and the
// translators' comments.
struct EntreePo {
    std::string contexte, francais, pluriel, commentaire;
    std::vector<std::string> traductions;
    bool floue = false;
};

// Reads a .po file; nullopt if it cannot be read or is malformed (where in *erreur).
std::optional<std::vector<EntreePo>> LitPo(const std::string& fichier, std::string* erreur = nullptr);

// The pseudo-language of the tests: every text of the catalogue 40 % longer with accented letters, its format
// directives, line breaks and keys kept, the status line's texts within its glyphs and 45 characters.
std::string TexteFactice(const EntreePo& e, const std::string& base);
// Writes the pseudo-language's catalogue from a real one (its texts lengthened from the longer of the French and
// the translation).
bool EcritPoFactice(const std::vector<EntreePo>& source, const std::string& langue, const std::string& fichier);

// The language the labels are drawn in: "" for French.
void FixeLangueDessin(const std::string& langue, const std::vector<EntreePo>* catalogue, bool factice = false);
const std::string& LangueDessin();
// The pseudo-language is a test of the layout, not a language read: its labels may shrink below the least
// height a real language's must keep, never out of their region.
bool DessinFactice();

// A label in the language being drawn (its context: "image"). The French itself where the catalogue lacks it.
const char* TrC(const char* contexte, const char* francais);
// Marks a label where it is only named (tables): translated where it is drawn.
constexpr const char* NC_(const char*, const char* francais) {
    return francais;
}

}  // namespace art
