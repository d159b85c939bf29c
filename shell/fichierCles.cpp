// Small text files of "name=value" lines: the format of the kept options and of the records.
#include "shell/fichierCles.h"

#include <algorithm>

namespace vorn {
namespace {

// Trims spaces and tabs at both ends, and nothing else; an all-blank line gives an empty view.
// Example: "  ab \t" has its first non-blank at 2 and its last at 3, so the result is substr(2,
// 2), "ab".
std::string_view Elague(std::string_view s) {
    const auto debut = s.find_first_not_of(" \t");
    if (debut == std::string_view::npos) return {};
    return s.substr(debut, s.find_last_not_of(" \t") - debut + 1);
}

// Uppercase letters, "-" and "." are refused as well as the empty name, so "Volume=1" or "=1"
// makes the whole file unreadable.
bool NomValide(std::string_view nom) {
    return !nom.empty() && std::all_of(nom.begin(), nom.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

// The control-byte scan covers the whole text before any line is split, so a binary tail is
// refused even when the lines before it would parse.
std::optional<std::vector<Cle>> DecoupeCles(std::string_view texte) {
    for (const char c : texte) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 && c != '\t' && c != '\r' && c != '\n') return std::nullopt;
    }
    std::vector<Cle> cles;
    while (!texte.empty()) {
        const auto fin = texte.find('\n');
        std::string_view ligne = texte.substr(0, fin);
        // A last line without LF takes the rest of the text and ends the loop; a final LF leaves
        // an empty text, so no extra empty line is read.
        texte.remove_prefix(fin == std::string_view::npos ? texte.size() : fin + 1);
        if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
        // A CR anywhere else would hide part of the line when the file is shown.
        if (ligne.find('\r') != std::string_view::npos) return std::nullopt;
        ligne = Elague(ligne);
        // A "#" counts as a comment only when it is first after trimming; "a=1 # x" is an entry
        // whose value is "1 # x".
        if (ligne.empty() || ligne.front() == '#') continue;
        const auto egal = ligne.find('=');
        if (egal == std::string_view::npos) return std::nullopt;
        // Only the first "=" splits the line, so "a=b=c" gives the name "a" and the value "b=c";
        // "a = 1" gives "a" and "1".
        const std::string_view nom = Elague(ligne.substr(0, egal));
        if (!NomValide(nom)) return std::nullopt;
        // A repeated name refuses the whole file rather than letting one of the two win.
        if (std::any_of(cles.begin(), cles.end(), [&](const Cle& c) { return c.nom == nom; }))
            return std::nullopt;
        cles.push_back({std::string(nom), std::string(Elague(ligne.substr(egal + 1)))});
    }
    return cles;
}

std::string AssembleCles(const std::vector<std::string_view>& entete, const std::vector<Cle>& cles) {
    std::string texte;
    for (const std::string_view l : entete) {
        texte += "# ";
        texte += l;
        texte += '\n';
    }
    for (const Cle& c : cles) texte += c.nom + '=' + c.valeur + '\n';
    return texte;
}

std::string AssembleClesBornees(const std::vector<std::string_view>& entete, const std::vector<Cle>& cles,
                                const std::vector<Cle>& autres, std::size_t octetsMax, std::size_t* laisses) {
    std::string texte = AssembleCles(entete, cles);
    std::size_t n = 0;
    // In their order: the first ones kept, so that what is left out is one tail of the file.
    for (; n < autres.size(); ++n) {
        const Cle& c = autres[n];
        // The 2 counts the "=" and the LF. Example: with 90 bytes written and octetsMax 100, "ab"
        // with "cdef" needs 90 + 2 + 4 + 2 = 98 and goes in.
        if (texte.size() + c.nom.size() + c.valeur.size() + 2 > octetsMax) break;
        texte += c.nom + '=' + c.valeur + '\n';
    }
    // The loop stops at the first entry that does not fit, so every entry after it is counted as
    // left out, even one short enough to fit.
    if (laisses) *laisses = autres.size() - n;
    return texte;
}

// Names are compared exactly; entries keep their file order.
std::vector<Cle> AutresCles(const std::vector<Cle>& cles, const std::vector<std::string_view>& connus) {
    std::vector<Cle> autres;
    for (const Cle& c : cles)
        if (std::find(connus.begin(), connus.end(), c.nom) == connus.end()) autres.push_back(c);
    return autres;
}

}  // namespace vorn
