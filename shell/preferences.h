// The options of the option bar, kept from one run to the next in a small file of their own.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/niveau.h"

namespace vorn {

// The options as the player left them; the defaults are those of a new game window.
struct Preferences {
    bool premierPlan = false;  // "Premier plan" on
    bool sonCoupe = false;     // "Effets sonores" off
    bool aideMasquee = false;  // "Afficher l'aide liée aux boutons" off
    Niveau niveau = Niveau::normal;  // the computer's level, chosen on the bar
    bool operator==(const Preferences&) const = default;
};

// $XDG_CONFIG_HOME/quelvorn/options (~/.config/... by default); nullopt when the player has no home.
std::optional<std::filesystem::path> FichierPreferences();

// The file's options; the defaults, all of them, when the text is not a well-formed options file (another
// line, a value other than 0 or 1, a level other than facile, normal or difficile...). Names the game does not know are allowed.
Preferences DecodePreferences(std::string_view texte);
// The file to write: the options, then the names of the old text that the game does not know, kept in
// their order (none when the old text is not well formed) as far as the reader's bound allows, the last ones
// left out first (*laisses gets how many).
std::string EncodePreferences(const Preferences& p, std::string_view ancien, std::size_t* laisses = nullptr);

// Missing, unreadable, too big or malformed: the defaults, silently.
Preferences LitPreferences();
// Atomically, now, keeping the names the game does not know; a failure is one line on standard error.
void EcritPreferences(const Preferences& p);
// The game's way: written by the options' own writer (platform/ecritures.h), the newest options only; the
// game never waits for the file's lock.
void EcritPreferencesEnFond(const Preferences& p);

}  // namespace vorn
