// The catalogues read for the pictures' labels, and the pseudo-language of the tests.
#include "langue.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

namespace art {

namespace {

// These three values form the drawing state, and each call to FixeLangueDessin replaces all of
// them. LangueDessin, DessinFactice and TrC only read them.
std::string langueDessin;
bool dessinFactice = false;
// This map goes from a key built by Cle to an entry's first translation. It holds only entries
// that are not fuzzy and whose first translation is not empty.
std::map<std::string, std::string> traductions;

// Without a context the key is the French text alone. With context "image" and text "Score", the
// key is "image", the '\004' byte, then "Score", so it stays apart from a context-free "Score".
std::string Cle(const std::string& contexte, const std::string& francais) {
    return contexte.empty() ? francais : contexte + '\004' + francais;
}

// The body of a quoted PO string, its escapes resolved.
bool Chaine(const std::string& ligne, size_t debut, std::string& sortie) {
    // The text runs from the first quote at or after debut to the last quote of the line, and it
    // is appended to sortie, so continuation lines add up. "\n", "\t" and "\r" are resolved, and
    // any other escaped character is kept as itself, so "\"" gives a quote.
    const size_t a = ligne.find('"', debut);
    const size_t b = ligne.rfind('"');
    if (a == std::string::npos || b <= a) return false;
    for (size_t i = a + 1; i < b; ++i) {
        char c = ligne[i];
        if (c == '\\' && i + 1 < b) {
            const char n = ligne[++i];
            c = n == 'n' ? '\n' : n == 't' ? '\t' : n == 'r' ? '\r' : n;
        }
        sortie += c;
    }
    return true;
}

// This reverses Chaine for quotes, backslashes, line breaks and tabs. Any other character, a
// carriage return included, is written as it is.
std::string Echappe(const std::string& s) {
    std::string r = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') r += '\\';
        if (c == '\n') {
            r += "\\n";
            continue;
        }
        if (c == '\t') {
            r += "\\t";
            continue;
        }
        r += c;
    }
    return r + '"';
}

// UTF-8 characters one by one.
std::vector<std::string> Caracteres(const std::string& s) {
    std::vector<std::string> v;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: below 0x80 it is one byte, 110xxxxx is two, 1110xxxx is
        // three, and anything else is four. A sequence cut short at the end gives a shorter piece.
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        v.push_back(s.substr(i, n));
        i += n;
    }
    return v;
}

std::string Accentue(const std::string& c) {
    static const std::map<std::string, std::string> table = {
        {"a", "á"}, {"e", "é"}, {"i", "í"}, {"o", "ó"}, {"u", "ú"}, {"c", "ç"}, {"n", "ñ"}, {"y", "ý"},
        {"A", "Á"}, {"E", "É"}, {"I", "Í"}, {"O", "Ó"}, {"U", "Ú"}, {"C", "Ç"}, {"N", "Ñ"}, {"Y", "Ý"}};
    const auto it = table.find(c);
    return it == table.end() ? c : it->second;
}

// One line of a text, lengthened: letters accented (not within a printf directive), then filler letters up to
// 140 % of its characters, before its trailing blanks.
std::string Allonge(const std::string& ligne, bool statut) {
    std::vector<std::string> cs = Caracteres(ligne);
    if (cs.empty()) return ligne;
    // fin is the index just past the last non-blank character. The trailing blanks are added back
    // after the filler.
    size_t fin = cs.size();
    while (fin > 0 && cs[fin - 1] == " ") --fin;
    // Trailing blanks count toward the wanted length. For example, 3 characters give 4.2, rounded
    // up to 5, so 2 filler letters are added.
    const size_t voulu = static_cast<size_t>(std::ceil(cs.size() * 1.4));
    // The status line holds 45 glyphs, capitals only: the text keeps to them.
    const size_t total = statut ? std::max(cs.size(), std::min<size_t>(voulu, 45)) : voulu;
    bool minuscules = false;
    // If any ASCII lowercase letter appears, the filler is lowercase. An all-capitals label keeps
    // capital filler.
    for (const std::string& c : cs) minuscules = minuscules || (c.size() == 1 && c[0] >= 'a' && c[0] <= 'z');
    std::string r;
    bool directive = false;
    for (size_t i = 0; i < fin; ++i) {
        const std::string& c = cs[i];
        const bool lettre = c.size() == 1 && std::isalpha(static_cast<unsigned char>(c[0]));
        if (directive) {
            r += c;
            // "%%", or the conversion that ends "%s", "%d", "%lld"...
            if (c == "%" || (lettre && c != "l" && c != "h")) directive = false;
            continue;
        }
        if (c == "%") {
            r += c;
            directive = true;
            continue;
        }
        // Status-line characters are copied unchanged, with no accent added.
        r += statut ? c : Accentue(c);
    }
    static const char* remplissage[] = {"é", "à", "î", "õ", "ü"};
    static const char* remplissageMaj[] = {"É", "À", "Î", "Õ", "Ü"};
    // The filler count is total minus all characters, so trailing blanks reduce it. The filler
    // cycles through five letters.
    for (size_t k = 0; cs.size() + k < total; ++k)
        r += statut ? "W" : (minuscules ? remplissage[k % 5] : remplissageMaj[k % 5]);
    for (size_t i = fin; i < cs.size(); ++i) r += " ";
    return r;
}

}  // namespace

// An entry is built up in e. cible points at the string that quoted lines extend. termine stores e
// only once an entry has begun, then resets it.
std::optional<std::vector<EntreePo>> LitPo(const std::string& fichier, std::string* erreur) {
    std::ifstream f(fichier);
    if (!f) {
        if (erreur) *erreur = "lecture impossible";
        return std::nullopt;
    }
    std::vector<EntreePo> entrees;
    EntreePo e;
    std::string* cible = nullptr;
    bool enCours = false;
    auto termine = [&] {
        if (enCours) entrees.push_back(e);
        e = EntreePo{};
        cible = nullptr;
        enCours = false;
    };
    std::string ligne;
    int numero = 0;
    while (std::getline(f, ligne)) {
        ++numero;
        if (ligne.rfind("#~", 0) == 0) continue;  // obsolete
        if (ligne.empty()) {
            termine();
            continue;
        }
        const auto mot = [&ligne](const char* m) { return ligne.rfind(m, 0) == 0; };
        if (mot("#.")) {
            // A comment after an entry's strings closes that entry. Comments before an msgid go to
            // the entry that follows.
            if (enCours && cible) termine();
            e.commentaire += ligne.substr(2) + "\n";
            continue;
        }
        if (mot("#,")) {
            if (enCours && cible) termine();
            e.floue = ligne.find("fuzzy") != std::string::npos;
            continue;
        }
        if (mot("#")) {
            if (enCours && cible) termine();
            continue;
        }
        if (mot("msgctxt")) {
            // msgctxt always starts a new entry. An msgid right after it stays in the same entry.
            if (enCours) termine();
            enCours = true;
            cible = &e.contexte;
        } else if (mot("msgid_plural")) {
            cible = &e.pluriel;
        } else if (mot("msgid")) {
            if (enCours && (cible != &e.contexte)) termine();
            enCours = true;
            cible = &e.francais;
        } else if (mot("msgstr")) {
            // Each msgstr or msgstr[n] adds one translation in reading order. The bracketed index
            // itself is never read.
            e.traductions.emplace_back();
            cible = &e.traductions.back();
        } else if (mot("\"") && cible) {
        } else {
            if (erreur) *erreur = "ligne " + std::to_string(numero) + " illisible";
            return std::nullopt;
        }
        // For a keyword line, the search starts at its first space. For a continuation line, it
        // starts at column 0.
        const size_t debut = ligne[0] == '"' ? 0 : ligne.find(' ');
        if (debut == std::string::npos || !Chaine(ligne, debut, *cible)) {
            if (erreur) *erreur = "ligne " + std::to_string(numero) + " illisible";
            return std::nullopt;
        }
    }
    // This saves the last entry when the file does not end with a blank line.
    termine();
    return entrees;
}

std::string TexteFactice(const EntreePo& e, const std::string& base) {
    // A key stays the French one: the keys of a screen must stay all different.
    if (e.contexte.rfind("touche", 0) == 0) return e.francais;
    const bool statut = e.commentaire.find("status line") != std::string::npos;
    std::string r;
    size_t debut = 0;
    for (;;) {
        const size_t fin = base.find('\n', debut);
        // Each line is lengthened on its own and the line breaks are restored between them, so the
        // count of lines is kept.
        r += Allonge(base.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut), statut);
        if (fin == std::string::npos) break;
        r += '\n';
        debut = fin + 1;
    }
    return r;
}

bool EcritPoFactice(const std::vector<EntreePo>& source, const std::string& langue, const std::string& fichier) {
    std::ofstream f(fichier);
    if (!f) return false;
    const auto longueur = [](const std::string& s) { return Caracteres(s).size(); };
    for (const EntreePo& e : source) {
        // The header entry, with an empty msgid and no context, is replaced by a fixed header that
        // names the language and two plural forms.
        if (e.francais.empty() && e.contexte.empty()) {
            f << "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: QuelVorn\\n\"\n\"PO-Revision-Date: 2026-01-01 00:00+0000\\n\"\n"
              << "\"Last-Translator: quelvorn-art\\n\"\n\"Language-Team: none\\n\"\n"
              << "\"MIME-Version: 1.0\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
              << "\"Content-Transfer-Encoding: 8bit\\n\"\n\"Language: " << langue << "\\n\"\n"
              << "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n";
            continue;
        }
        if (!e.contexte.empty()) f << "msgctxt " << Echappe(e.contexte) << '\n';
        f << "msgid " << Echappe(e.francais) << '\n';
        // The longer of translation i and the French, counted in UTF-8 characters, is the one
        // lengthened. A tie or a missing translation picks the French. For example, "Fire" (4)
        // beats "Feu" (3).
        const auto traduit = [&](const std::string& francais, size_t i) {
            const std::string t = i < e.traductions.size() ? e.traductions[i] : std::string();
            return TexteFactice(e, longueur(t) > longueur(francais) ? t : francais);
        };
        if (e.pluriel.empty()) {
            f << "msgstr " << Echappe(traduit(e.francais, 0)) << "\n\n";
        } else {
            f << "msgid_plural " << Echappe(e.pluriel) << '\n';
            f << "msgstr[0] " << Echappe(traduit(e.francais, 0)) << '\n';
            // The second plural form is compared with the French plural. Only two forms are
            // written, whatever the catalogue holds.
            f << "msgstr[1] " << Echappe(traduit(e.pluriel, 1)) << "\n\n";
        }
    }
    // The flush result reports any write failure on the stream.
    return static_cast<bool>(f.flush());
}

void FixeLangueDessin(const std::string& langue, const std::vector<EntreePo>* catalogue, bool factice) {
    langueDessin = langue;
    dessinFactice = factice;
    traductions.clear();
    // Without a catalogue the map stays empty, so TrC returns every French label as it is.
    if (!catalogue) return;
    for (const EntreePo& e : *catalogue)
        if (!e.floue && !e.traductions.empty() && !e.traductions[0].empty())
            traductions[Cle(e.contexte, e.francais)] = e.traductions[0];
}

const std::string& LangueDessin() {
    return langueDessin;
}

bool DessinFactice() {
    return dessinFactice;
}

const char* TrC(const char* contexte, const char* francais) {
    const auto it = traductions.find(Cle(contexte, francais));
    // The returned pointer points into the map, and it lasts until the next FixeLangueDessin
    // clears the map.
    return it == traductions.end() ? francais : it->second.c_str();
}

}  // namespace art
