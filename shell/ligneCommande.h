// The command line: a battle against a friend straight away, or the help. Read before anything opens.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/ami.h"

namespace vorn {

struct LigneCommande {
    bool aide = false;
    std::optional<DemandeAmi> ami;
    // Not empty: the line is refused (status 2), for this reason.
    std::string erreur;
};

// The arguments after the program's name.
LigneCommande LitLigneCommande(std::span<const std::string_view> arguments);
// What --help prints.
std::string TexteAide();

// The program with its command line: refuses a wrong one with a message and status 2, prints the help, or
// runs the game (Main) with the battle asked for.
int MainLigne(int argc, char** argv);

}  // namespace vorn
