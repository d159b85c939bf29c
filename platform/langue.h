// The player's language: chosen once from the environment, as every desktop program does, and the texts through
// the GNU gettext catalogue. French is the game's own language: its texts are the catalogue's keys, it needs no
// catalogue, and with it every text is the very string of the code.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace plat {

// The gettext domain, the name of every catalogue (quelvorn.mo).
inline constexpr const char* kDomaine = "quelvorn";
inline constexpr const char* kLangueSource = "fr";

// The language asked for, in gettext's order: the names of LANGUAGE's list in turn when it is set, else the
// first set of LC_ALL, LC_MESSAGES, LANG. A name is tried whole and cut down ("en_GB.UTF-8@x": en_GB@x, en@x,
// en_GB, en); the first that is French, or has a catalogue (existe), wins; "C" and "POSIX" mean French, and so
// does a list where nothing has one. Unlike glibc, LANGUAGE counts under a C locale too: `LANGUAGE=en quelvorn` works
// on a machine that has generated no locale at all.
std::string LangueDemandee(const std::function<const char*(const char*)>& variable,
                           const std::function<bool(const std::string&)>& existe);

// Where a language's compiled catalogue lies under a folder of catalogues (gettext's own layout).
std::string FichierCatalogue(const std::string& dossier, const std::string& langue);

// Chooses the language from the environment, the catalogues being looked for in the first folder of the list
// that holds one; once, before the first text. French touches nothing: no locale is set.
void ChoisitLangue(const std::vector<std::string>& dossiersCatalogues);
// Sets the language directly (the tests); "fr" turns the catalogue off.
void FixeLangue(const std::string& langue, const std::string& dossierCatalogues);
// "fr" until a catalogue is chosen.
const std::string& Langue();
// LANGUAGE as the player had it, for the programs we start (the help page's opener), once the game has set its
// own (LanguageChange).
const char* LanguageDuJoueur();
bool LanguageChange();

// A text in the player's language; the French itself when no catalogue is in use or it lacks the text.
[[gnu::format_arg(1)]] const char* Tr(const char* francais);
// With a context, for a French text that must be told apart (a label of a picture, a key).
[[gnu::format_arg(2)]] const char* TrC(const char* contexte, const char* francais);
// With a number: French chooses the plural above 1 (0 is singular), the catalogue by its own rule.
[[gnu::format_arg(1), gnu::format_arg(2)]] const char* TrN(const char* un, const char* plusieurs, unsigned long n);

// The same, for the catalogue's kinds of text: the extraction gives each kind its translators' note (the status
// line's glyphs and width, a tooltip, a button of a question), and the layout test checks each kind's room.
[[gnu::format_arg(1)]] const char* TrStatut(const char* francais);
[[gnu::format_arg(1)]] const char* TrBulle(const char* francais);
[[gnu::format_arg(1)]] const char* TrBouton(const char* francais);
// A text of a dialog, its lines ended by "\r\n" as the dialogs want (the catalogue holds them with "\n").
std::string TrLignes(const char* francais);

// Marks a text for the catalogue where it is only named (tables of texts): it is translated where it is used.
constexpr const char* N_(const char* francais) {
    return francais;
}
// The same for tables of status texts and of tooltips.
constexpr const char* NS_(const char* francais) {
    return francais;
}
constexpr const char* NB_(const char* francais) {
    return francais;
}

}  // namespace plat
