// The settings file: the one number kept between runs, the first value of strategieRecherche.
#include "shell/lecteurReglage.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

namespace vorn {
namespace {

namespace fs = std::filesystem;

// The file holds a few bytes; past this much it is not ours and reading stops.
constexpr std::size_t octetsMax = 64 * 1024;

bool EstBlancOuFinLigne(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool EstChiffre(char c) {
    return c >= '0' && c <= '9';
}

// Sign, digits, optional fraction, at least one digit in all.
bool EstNombre(const std::string& item) {
    std::size_t i = (!item.empty() && (item[0] == '+' || item[0] == '-')) ? 1 : 0;
    std::size_t chiffres = 0;
    for (; i < item.size() && EstChiffre(item[i]); ++i) ++chiffres;
    if (i < item.size() && item[i] == '.') {
        for (++i; i < item.size() && EstChiffre(item[i]); ++i) ++chiffres;
    }
    return chiffres > 0 && i == item.size();
}

std::optional<int32_t> Convertit(const std::string& item) {
    if (!EstNombre(item)) return std::nullopt;
    // Through a double, as Basic does: "2.50000000000000001" is 2.5 and rounds to 2.
    const std::size_t debut = item[0] == '+' ? 1 : 0;
    double valeur = 0;
    const auto [fin, ec] =
        std::from_chars(item.data() + debut, item.data() + item.size(), valeur, std::chars_format::fixed);
    if (ec != std::errc() || fin != item.data() + item.size()) return std::nullopt;
    double entier = std::floor(valeur);
    const double reste = valeur - entier;
    if (reste > 0.5 || (reste == 0.5 && std::fmod(entier, 2.0) != 0.0)) entier += 1.0;
    if (entier < static_cast<double>(INT32_MIN) || entier > static_cast<double>(INT32_MAX))
        return std::nullopt;
    return static_cast<int32_t>(entier);
}

enum class Presence { absent, dossier, fichier, autre };

Presence Examine(const fs::path& chemin) {
    std::error_code ec;
    const fs::file_status etat = fs::status(chemin, ec);
    if (etat.type() == fs::file_type::not_found) return Presence::absent;
    if (ec) return Presence::autre;
    if (etat.type() == fs::file_type::directory) return Presence::dossier;
    // A fifo or a device would block or never end: only a plain file is read.
    if (etat.type() == fs::file_type::regular) return Presence::fichier;
    return Presence::autre;
}

// The game's own folder steps: a missing folder is made, anything else in its way stops the reading.
bool PrepareDossier(const fs::path& dossier) {
    switch (Examine(dossier)) {
        case Presence::dossier:
            return true;
        case Presence::absent:
            // Private to its owner, as the configuration folders are.
            return ::mkdir(dossier.c_str(), 0700) == 0;
        default:
            return false;
    }
}

struct FermeFichier {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

int32_t CreeReglage(const fs::path& fichier, const std::function<double()>& rnd) {
    // Exclusive creation: a file that appeared meanwhile is someone's, not to be overwritten.
    const std::unique_ptr<std::FILE, FermeFichier> sortie(std::fopen(fichier.c_str(), "wbx"));
    if (!sortie) return 0;
    // Drawn only once the file is open, as the game always did: a failed creation costs no draw.
    const double r = rnd();
    const int32_t valeur = r >= 0.5 ? 1 : 0;
    // The blank is the sign position of a positive number written by Basic's Print #.
    std::fputs(valeur == 1 ? " 1\r\n" : " 0\r\n", sortie.get());
    return valeur;
}

}  // namespace

std::optional<int32_t> LitNombreReglage(std::istream& in) {
    using traits = std::istream::traits_type;
    std::size_t lus = 0;
    auto c = in.peek();
    for (; c != traits::eof() && EstBlancOuFinLigne(c); c = in.peek()) {
        if (++lus > octetsMax) return std::nullopt;
        in.get();
    }
    std::string item;
    for (; c != traits::eof() && c != ',' && !EstBlancOuFinLigne(c); c = in.peek()) {
        if (++lus > octetsMax) return std::nullopt;
        item.push_back(traits::to_char_type(in.get()));
    }
    return Convertit(item);
}

int32_t LitReglage(const fs::path& dossierBase, const std::function<double()>& rnd) {
    const fs::path dossierZef = dossierBase / "zefscore";
    const fs::path dossierVorn = dossierZef / "vorn2002";
    const fs::path fichier = dossierVorn / "vorn2002.ini";
    if (!PrepareDossier(dossierZef) || !PrepareDossier(dossierVorn)) return 0;
    switch (Examine(fichier)) {
        case Presence::absent:
            return CreeReglage(fichier, rnd);
        case Presence::fichier: {
            std::ifstream entree(fichier, std::ios::binary);
            if (!entree) return 0;
            return LitNombreReglage(entree).value_or(0);
        }
        default:
            return 0;
    }
}

}  // namespace vorn
