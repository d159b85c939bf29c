// The player's records, kept from one run to the next: games won and lost, the quickest combat won.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/niveau.h"
#include "shell/fichierCles.h"

namespace vorn {

// The records of the Facile and Difficile levels: the same counters as Normal's below.
struct ScoresNiveau {
    uint32_t combatsGagnes = 0;
    uint32_t combatsPerdus = 0;
    uint32_t moinsDeTirs = 0;
    uint32_t campagnesGagnees = 0;
    uint32_t campagnesPerdues = 0;
    uint32_t escadresBattues = 0;
    bool operator==(const ScoresNiveau&) const = default;
};

// Counted only for games that end by a victory or a defeat; an abandoned game counts for nothing, the
// squadrons beaten during an abandoned campaign included. Counters stop at their largest value. The counters
// at the top are the Normal level's: a file written before the levels existed holds them alone.
struct Palmares {
    uint32_t combatsGagnes = 0;  // single battles ("combat" in the menu)
    uint32_t combatsPerdus = 0;
    uint32_t moinsDeTirs = 0;       // the fewest player's shots in a single battle won; 0 before the first
    uint32_t campagnesGagnees = 0;  // the flagship's squadron beaten
    uint32_t campagnesPerdues = 0;  // the fleet lost
    uint32_t escadresBattues = 0;   // battles won in campaigns that ended, the flagship's included
    ScoresNiveau facile, difficile;
    std::vector<Cle> autres;        // names of another version of the game, kept as they are
    bool operator==(const Palmares&) const = default;
};

// A single battle ended: won in that many shots of the player, or lost; at that level.
void CompteCombat(Palmares& p, bool gagne, uint32_t tirs, Niveau n = Niveau::normal);
// A campaign ended, won or lost, after beating that many squadrons (the flagship's included); at that level.
void CompteCampagne(Palmares& p, bool gagnee, uint32_t escadres, Niveau n = Niveau::normal);
// One level's counters.
ScoresNiveau ScoresDe(const Palmares& p, Niveau n);

// $XDG_DATA_HOME/quelvorn/palmares (~/.local/share/... by default); nullopt when the player has no home.
std::optional<std::filesystem::path> FichierPalmares();

// nullopt unless the text is a whole records file as the game writes it: every Normal counter once, in
// decimal, the last line ended (a file cut short is not taken for smaller records). The Facile and Difficile
// counters are zero when absent (a file of before the levels) and must be decimal when present.
std::optional<Palmares> DecodePalmares(std::string_view texte);
// Never longer than the reader takes: the names of another version that would not fit are left out, the last
// ones first (*laisses gets how many).
std::string EncodePalmares(const Palmares& p, std::size_t* laisses = nullptr);

// The records kept, with the counts asked and not yet written; zeros when there are none yet. Anything else
// in the file's place (damaged, cut short, binary, too big, a folder) is set aside under another name with
// one line on standard error, and counting starts again from zero. nullopt when the file is there but could
// not be read: it is left alone.
std::optional<Palmares> LitPalmares();
// Reads, counts, and writes atomically, now; nothing is written over a file that could not be read. True once
// the count is in the file.
bool EnregistreCombat(bool gagne, uint32_t tirs, Niveau n = Niveau::normal);
bool EnregistreCampagne(bool gagnee, uint32_t escadres, Niveau n = Niveau::normal);

// The game's way: the count is shown by LitPalmares at once and written by the records' own writer
// (platform/ecritures.h), whoever holds the file's lock; the game never waits for it.
void EnregistreCombatEnFond(bool gagne, uint32_t tirs, Niveau n = Niveau::normal);
// A campaign's count announced now, shown by LitPalmares at once, and written by a task of the caller's
// (the campaign's end, on the campaign's writer): EcritCompteAnnonce writes it once, true when it is in the
// file; either way it is no longer pending.
uint64_t AnnonceCampagne(bool gagnee, uint32_t escadres, Niveau n = Niveau::normal);
bool EcritCompteAnnonce(uint64_t annonce);

// The game's version, the project's own.
std::string_view VersionJeu();

}  // namespace vorn
