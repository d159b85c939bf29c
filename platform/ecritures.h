// The player's files written off the game's thread: the game asks and goes on at once, whoever holds a lock.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

namespace plat {

// Runs tache on the writer of chemin, a thread of its own while it has work, after everything asked before
// for that file; the writer waits for the file's lock as long as another process holds it. A tache marked
// remplacable (a whole new content) takes the place of the one asked just before it if that one is
// remplacable too and not yet begun: only the newest content counts. Any other is never dropped.
// A tache runs off the game's thread: it may read and write files and print, never touch the display or the
// game's state.
// While writes wait, a terminating signal (SIGTERM, SIGHUP, SIGINT) lets them end first, for at most the time
// FinitEcritures waits at a normal end, then ends the process by that signal; a second signal ends it at
// once. A temporary file of a write that could not end is removed first.
void EcritEnFond(const std::filesystem::path& chemin, std::function<void()> tache, bool remplacable = false);

// Waits until every tache asked has ended, at most that long (real time); false if some still wait.
bool AttendEcritures(double secondes);

// The process ends: waits as AttendEcritures, five seconds at most, then gives up what still waits. The files
// whose writes were given up (their lock held by another process all along), for a line each.
std::vector<std::filesystem::path> FinitEcritures();

// In tests: how long the end waits for the writes, after a signal or at a normal end (five seconds).
void DefinitAttenteFin(double secondes);

}  // namespace plat
