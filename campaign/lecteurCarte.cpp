// Campaign map files: the 81 square codes, read and checked before the set-up uses them.
#include "campaign/lecteurCarte.h"

#include <cstddef>
#include <istream>

namespace vorn {
namespace {

// The 81 squares of a 9 by 9 map.
constexpr int32_t nombreValeurs = 81;
constexpr int32_t merLibre = 1;
constexpr int32_t codeMax = 9;
constexpr int32_t merLibreMin = 8;
// A map file is a few hundred bytes; this much without the 81st value is not a map.
constexpr std::size_t octetsMax = 64 * 1024;

// Both are negative, so neither can match a character; both sources give characters as 0..255.
constexpr int finFichier = -1;
constexpr int tropLong = -2;

bool EstBlanc(int c) {
    return c == ' ' || c == '\t';
}
bool EstFinLigne(int c) {
    return c == '\r' || c == '\n';
}
bool EstSeparateur(int c) {
    return c == ',' || EstBlanc(c) || EstFinLigne(c) || c == finFichier;
}
bool EstChiffre(int c) {
    return c >= '0' && c <= '9';
}

// Peeks without consuming; only Avance takes a character, which lets reading stop right after the
// last value.
class SourceFlux {
  public:
    explicit SourceFlux(std::istream& in) : in_(in) {}
    int Regarde() {
        const auto c = in_.peek();
        return c == std::istream::traits_type::eof() ? finFichier : static_cast<int>(c);
    }
    void Avance() { in_.get(); }

  private:
    std::istream& in_;
};

class SourceTexte {
  public:
    explicit SourceTexte(std::string_view texte) : texte_(texte) {}
    int Regarde() const {
        return pos_ < texte_.size() ? static_cast<unsigned char>(texte_[pos_]) : finFichier;
    }
    void Avance() { ++pos_; }

  private:
    std::string_view texte_;
    std::size_t pos_ = 0;
};

// Counts what it consumes so that no input, however long, is read past the limit.
template <typename Source>
class Curseur {
  public:
    explicit Curseur(Source& source) : source_(source) {}
    // Once octetsMax characters are consumed, every look gives tropLong, whatever the source still
    // holds.
    int Regarde() { return lus_ >= octetsMax ? tropLong : source_.Regarde(); }
    int Avance() {
        source_.Avance();
        ++lus_;
        return Regarde();
    }

  private:
    Source& source_;
    std::size_t lus_ = 0;
};

template <typename Source>
std::variant<Carte, ErreurCarte> Lit(Source& source) {
    const ErreurCarte tropLongue{"fichier trop long avant la 81e valeur"};
    Curseur<Source> curseur(source);
    Carte carte{};
    int c = curseur.Regarde();
    for (int32_t n = 0; n < nombreValeurs; ++n) {
        // One-based label for error texts: the first value is "valeur 1".
        const std::string valeur = "valeur " + std::to_string(n + 1);
        while (EstBlanc(c) || EstFinLigne(c)) c = curseur.Avance();
        if (c == tropLong) return tropLongue;
        if (c == finFichier) return ErreurCarte{"moins de 81 nombres lisibles"};
        // A Basic reader would take an empty field as 0 and shift the map; better to refuse it.
        if (c == ',') return ErreurCarte{valeur + " vide"};

        const bool negatif = c == '-';
        if (c == '-' || c == '+') c = curseur.Avance();
        if (!EstChiffre(c)) return ErreurCarte{valeur + " illisible"};
        // A negative value may reach 2147483648 so that -2147483648 is read; +2147483648 is
        // refused.
        const int64_t limite = negatif ? int64_t{INT32_MAX} + 1 : int64_t{INT32_MAX};
        int64_t absolu = 0;
        for (; EstChiffre(c); c = curseur.Avance()) {
            // Checked after every digit, so absolu never exceeds ten times limite plus 9 and the
            // 64-bit sum cannot overflow.
            absolu = absolu * 10 + (c - '0');
            if (absolu > limite) return ErreurCarte{valeur + " hors des entiers 32 bits"};
        }
        // Tested before the separator check so that the error names the length rather than the
        // value.
        if (c == tropLong) return tropLongue;
        // Whatever follows the digits must end the value: the dot in "1.0" and the x in "0x1" stop
        // reading here.
        if (!EstSeparateur(c)) return ErreurCarte{valeur + " illisible"};
        // Stored row by row: n = 10 goes to carte[1][1].
        carte[n % 9][n / 9] = static_cast<int32_t>(negatif ? -absolu : absolu);

        // Below, blanks and at most one comma are skipped; a line end is left for the next round,
        // so a comma after it, or a second comma, is read as an empty field.
        if (n + 1 == nombreValeurs) break;  // what follows the last value is never read
        while (EstBlanc(c)) c = curseur.Avance();
        if (c == ',') c = curseur.Avance();
    }
    return carte;
}

}  // namespace

// The stream is consumed only up to the character that ends the 81st value.
std::variant<Carte, ErreurCarte> LitCarte(std::istream& in) {
    SourceFlux source(in);
    return Lit(source);
}

std::variant<Carte, ErreurCarte> LitCarte(std::string_view texte) {
    SourceTexte source(texte);
    return Lit(source);
}

std::optional<ErreurCarte> VerifieCarte(const Carte& carte) {
    int32_t merLibreVue = 0;
    // Scans row by row and reports the first code outside 0..9 with its (x, y), so negative values
    // the reader accepted are refused here.
    for (int32_t y = 0; y < 9; ++y) {
        for (int32_t x = 0; x < 9; ++x) {
            const int32_t code = carte[x][y];
            if (code < 0 || code > codeMax) {
                return ErreurCarte{"code " + std::to_string(code) + " hors de 0..9 en (" + std::to_string(x) +
                                   ", " + std::to_string(y) + ")"};
            }
            if (code == merLibre) ++merLibreVue;
        }
    }
    if (merLibreVue == 0) return ErreurCarte{"aucune case de mer libre"};
    if (merLibreVue < merLibreMin) {
        return ErreurCarte{"seulement " + std::to_string(merLibreVue) + " cases de mer libre, il en faut 8"};
    }
    return std::nullopt;
}

}  // namespace vorn
