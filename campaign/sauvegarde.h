// The campaign in progress, kept after every step on the map so that MISSION can take it up again.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/niveau.h"
#include "core/types.h"

namespace vorn {

// Everything that resuming needs to put the player back where he was: the board is drawn again from it.
struct EtatCampagne {
    int32_t numeroCarte = 1;  // the map picture, 1..5
    Carte carte{};            // every square code, hidden squadrons included
    Carte quittees{};         // 1 on a square the fleet has left: drawn over with open water
    int32_t flotteX = 0, flotteY = 0;
    std::array<int16_t, 6> navireAFlot{};    // 1..5 used, -1 or 0
    std::array<int32_t, 6> navireIntacts{};  // 1..5 used
    std::array<int16_t, 3> armesDispo{};     // -1 or 0
    // The mark each weapon shows under its switch: 0 none yet, 1 in stock, 2 spent.
    std::array<int8_t, 3> marquesArmes{};
    int16_t portOuvert = -1;
    int32_t numeroTir = 1;  // the next shot's number: the counter runs on across battles
    int32_t escadres = 0;   // squadrons beaten so far, counted in the records when the campaign ends
    std::optional<Niveau> niveau;
    std::string ligne;  // the status line shown on the map
    // A battle begun against the squadron on the fleet's square: resuming starts it again from its set-up,
    // with the fleet above, as it was before it.
    bool combat = false;
    bool operator==(const EtatCampagne&) const = default;
};

// The status texts a save may hold: those the map leaves shown between moves.
bool LignePermise(std::string_view ligne);
// The French line of the file for the status line shown (in the player's language); "" for any other.
std::string LigneSource(std::string_view affichee);

// $XDG_DATA_HOME/quelvorn/campagne (~/.local/share/... by default); nullopt when the player has no home.
std::optional<std::filesystem::path> FichierCampagne();

// nullopt unless the text is a whole save of this format that the game could have written: every field
// once, no other, each in range, and the whole consistent (the fleet on open sea or, in a battle begun, on
// the squadron's square, a ship afloat exactly when it has intact cells, no more than its size...).
std::optional<EtatCampagne> DecodeCampagne(std::string_view texte);
std::string EncodeCampagne(const EtatCampagne& e);

struct CampagneLue {
    enum class Etat {
        aucune,       // none waiting (also after a damaged one was set aside)
        prete,        // one to resume
        intouchable,  // there but unreadable, or damaged and impossible to set aside: left alone, never
                      // replaced
    } etat = Etat::aucune;
    EtatCampagne campagne;
};
// The waiting campaign. A damaged save is set aside as campagne.corrompu with one line on standard error.
CampagneLue LitCampagne();
// Atomic; false, with one line on standard error, when it could not be written.
bool EcritCampagne(const EtatCampagne& e);
// The campaign is over: its file goes.
void EffaceCampagne();

}  // namespace vorn
