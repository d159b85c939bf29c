// Small text files of "name=value" lines: the format of the kept options and of the records.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct Cle {
    std::string nom;
    std::string valeur;
    bool operator==(const Cle&) const = default;
};

// The entries in file order. Lines are blank, comments ("#" first) or "name=value" with a name of a-z, 0-9
// and "_"; blanks around names and values and a CR before the LF are dropped. nullopt for anything else:
// another line, a name given twice, a control byte other than tab, CR and LF (a binary file).
std::optional<std::vector<Cle>> DecoupeCles(std::string_view texte);

// The comment lines of the header (each given without its "# "), then one line per entry, all ended by LF.
std::string AssembleCles(const std::vector<std::string_view>& entete, const std::vector<Cle>& cles);

// As AssembleCles with cles then autres, but never longer than octetsMax (the reader's bound): the entries of
// autres that would not fit are left out, the last ones first; *laisses gets how many. The header and cles
// always go in.
std::string AssembleClesBornees(const std::vector<std::string_view>& entete, const std::vector<Cle>& cles,
                                const std::vector<Cle>& autres, std::size_t octetsMax,
                                std::size_t* laisses = nullptr);

// The entries of a file whose names are none of the given ones, in file order.
std::vector<Cle> AutresCles(const std::vector<Cle>& cles, const std::vector<std::string_view>& connus);

}  // namespace vorn
