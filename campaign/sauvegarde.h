// The campaign in progress, kept after every step on the map so that MISSION can take it up again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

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
    int32_t numeroTir = 1;         // the next shot's number: the counter runs on across battles
    int32_t escadresBattues = 0;   // squadrons beaten so far, counted in the records when the campaign ends
    std::optional<Niveau> niveau;  // the opponent of its battles; none in a file written before the levels
    std::string ligne;             // the status line shown on the map
    // A battle begun against the squadron on the fleet's square: resuming starts it again from its set-up,
    // with the fleet above, as it was before it.
    bool combat = false;
    bool operator==(const EtatCampagne&) const = default;
};

// How each value is written in the file.
namespace format {
struct Nombre {  // a whole number
    int32_t min, max;
};
struct Drapeau {};  // -1 or 0, written 1 or 0
struct Nombres {    // an array from its element premier on, "a,b,c"
    std::size_t premier;
    int32_t min, max;
};
struct Drapeaux {  // flags from element premier on, "1,0,1"
    std::size_t premier;
};
struct Grille {  // nine rows of nine of these digits from the top, "/" between rows
    std::string_view chiffres;
};
struct Case {};         // a square, "x,y"
struct NiveauNomme {};  // facile, normal or difficile; the line may be missing
struct Ligne {};        // one of the status texts the map leaves shown
struct Combat {};       // the fleet's square when a battle begun there waits, no line otherwise
}  // namespace format

// Every value a campaign keeps, once, in the file's order: f(name, format, member of each object given). The
// board (FrmBase) names its members as the save does, so ChampsCampagne(f, board, save) pairs them for a save
// or a resume, and ChampsCampagne(f, save) drives the file's writer and reader. The last three belong to the
// save alone: the board's level is the player's choice and its status line and battle are what it shows.
template <typename F, typename... Objets>
void ChampsCampagne(F&& f, Objets&... o) {
    f("numero_carte", format::Nombre{1, 5}, o.numeroCarte...);
    f("carte", format::Grille{"0123458"}, o.carte...);
    f("quittees", format::Grille{"01"}, o.quittees...);
    f("flotte", format::Case{}, std::tie(o.flotteX, o.flotteY)...);
    f("a_flot", format::Drapeaux{1}, o.navireAFlot...);
    f("intacts", format::Nombres{1, 0, 5}, o.navireIntacts...);
    f("armes", format::Drapeaux{0}, o.armesDispo...);
    f("marques", format::Nombres{0, 0, 2}, o.marquesArmes...);
    f("port_ouvert", format::Drapeau{}, o.portOuvert...);
    f("tir", format::Nombre{1, 999999}, o.numeroTir...);
    f("escadres", format::Nombre{0, 81}, o.escadresBattues...);
    if constexpr ((std::is_same_v<std::remove_const_t<Objets>, EtatCampagne> && ...)) {
        f("niveau", format::NiveauNomme{}, o.niveau...);
        f("ligne", format::Ligne{}, o.ligne...);
        f("combat", format::Combat{}, std::tie(o.combat, o.flotteX, o.flotteY)...);
    }
}

// The status texts a save may hold: those the map leaves shown between moves.
bool LignePermise(std::string_view ligne);
// The French line of the file for the status line shown (in the player's language); "" for any other.
std::string LigneSource(std::string_view affichee);

// $XDG_DATA_HOME/quelvorn/campagne (~/.local/share/... by default); nullopt when the player has no home.
std::optional<std::filesystem::path> FichierCampagne();

// nullopt unless the text is a whole save of this format that the game could have written: every field once,
// no other, each in its format, and the whole a state that the game's rules reach (see Atteignable).
std::optional<EtatCampagne> DecodeCampagne(std::string_view texte);
std::string EncodeCampagne(const EtatCampagne& e);
// The game's rules, which every campaign it keeps follows, from the map's set-up to the salvo counter.
bool Atteignable(const EtatCampagne& e);

struct CampagneLue {
    enum class Etat {
        aucune,       // none waiting (also after a damaged one was set aside)
        prete,        // one to resume
        intouchable,  // there but unreadable, or damaged and impossible to set aside: left alone, never
                      // replaced
    } etat = Etat::aucune;
    EtatCampagne campagne;
};
// The waiting campaign, as the writes asked will leave it. A damaged save is set aside as campagne.corrompu
// with one line on standard error.
CampagneLue LitCampagne();
// Atomic, now; false, with one line on standard error, when it could not be written, or when the state is
// one its reader would refuse (the last step written stays).
bool EcritCampagne(const EtatCampagne& e);
// The campaign is over: its file goes, now.
void EffaceCampagne();

// The game's way: written by the campaign's own writer (platform/ecritures.h), the newest step only; the game
// never waits for the file's lock.
void EcritCampagneEnFond(const EtatCampagne& e);
// A campaign has ended, won or lost: counted in the records, then, only once the count is in their file, its
// own file goes (when effacer: a file we could not read is never ours to remove). The records not written
// (a full disk), the file stays, with one line on standard error: the campaign can be played again from its
// last battle. Until the end is written, LitCampagne shows none waiting.
void FinitCampagneEnFond(bool gagnee, uint32_t escadres, Niveau n, bool effacer);

}  // namespace vorn
