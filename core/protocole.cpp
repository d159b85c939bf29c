// Reading and writing the protocol's lines. Everything here is strict: a line a game of this version would
// never write is refused, never guessed at.
#include "core/protocole.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace vorn {

namespace {

// Lowercase only: HexVers32 looks each digit up in this table, so an uppercase hex digit is
// refused, and Hex writes with the same table, so what Hex writes HexVers32 reads back.
constexpr std::string_view chiffresHex = "0123456789abcdef";

// One row per message name, where champs is the exact count of fields after the name: TIR has 2,
// so "TIR 3 4" passes and "TIR 3" is champsInvalides.
struct NomType {
    std::string_view nom;
    TypeMessage type;
    size_t champs;  // fields after the name
};
// Each of the twelve TypeMessage values has exactly one row here. LitMessage searches by name and
// EcritMessage by type, and both compare whole fields, so "TIR" never matches "TIRAGE".
constexpr NomType nomsTypes[] = {
    {"BONJOUR", TypeMessage::bonjour, 3},   {"BIENVENUE", TypeMessage::bienvenue, 4},
    {"REFUS", TypeMessage::refus, 3},       {"PRET", TypeMessage::pret, 2},
    {"TIRAGE", TypeMessage::tirage, 2},     {"TIR", TypeMessage::tir, 2},
    {"RESULTAT", TypeMessage::resultat, 3}, {"REVELE", TypeMessage::revele, 2},
    {"ETAT", TypeMessage::etat, 1},         {"VEILLE", TypeMessage::veille, 0},
    {"REVANCHE", TypeMessage::revanche, 0}, {"QUITTE", TypeMessage::quitte, 0},
};

// The position of each name is its enumerator's value: Parmi casts the index to MotifRefus or
// Issue, and EcritMessage indexes with the enum. Both arrays must therefore stay in the order of
// their enumerations.
constexpr std::string_view nomsMotifs[] = {"VERSION", "EN_COURS", "CODE"};
constexpr std::string_view nomsIssues[] = {"EAU", "TOUCHE", "FIN"};

// A decimal number without sign or leading zero, at most `max`.
std::optional<uint32_t> Nombre(std::string_view s, uint32_t max) {
    // The leading-zero rule gives every value a single spelling: "0" passes and "07" is refused.
    // from_chars into an unsigned type takes no sign, so "+7" and "-7" fail below.
    if (s.empty() || s.size() > 10 || (s.size() > 1 && s[0] == '0')) return std::nullopt;
    uint32_t v = 0;
    const auto [fin, err] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The check on fin rejects trailing characters, as in "12a". An overflow comes back as an
    // error, and max bounds the rest: Nombre("100", 99) gives nullopt.
    if (err != std::errc{} || fin != s.data() + s.size() || v > max) return std::nullopt;
    return v;
}

// 64 digits make 32 bytes, with the high nibble first: a field starting "ff00" gives o[0] = 255
// and o[1] = 0.
std::optional<Octets32> HexVers32(std::string_view s) {
    if (s.size() != 64) return std::nullopt;
    Octets32 o{};
    for (size_t i = 0; i < 32; ++i) {
        const auto h = chiffresHex.find(s[2 * i]), b = chiffresHex.find(s[2 * i + 1]);
        if (h == std::string_view::npos || b == std::string_view::npos) return std::nullopt;
        o[i] = uint8_t(h * 16 + b);
    }
    return o;
}

// The index of the matching name becomes the enum value, so "TOUCHE" in nomsIssues gives Issue(1).
template <class E, size_t N>
std::optional<E> Parmi(std::string_view s, const std::string_view (&noms)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (s == noms[i]) return static_cast<E>(i);
    return std::nullopt;
}

// A cell: two digits 0..8. A number of another form is a malformed field; 9 and above, a cell off the grid.
Faute LitCellule(std::string_view x, std::string_view y, Cellule& c) {
    // Reading up to 99 sorts the two kinds of fault apart. "9" or "12" is a well-formed number off
    // the grid, which gives horsGrille. "012", "100" or "x" is champsInvalides.
    const auto vx = Nombre(x, 99), vy = Nombre(y, 99);
    if (!vx || !vy) return Faute::champsInvalides;
    if (*vx > 8 || *vy > 8) return Faute::horsGrille;
    c = {int32_t(*vx), int32_t(*vy)};
    return Faute::aucune;
}

Lecture Faux(Faute f) {
    return {std::nullopt, f};
}

}  // namespace

bool VersionValide(std::string_view v) {
    return !v.empty() && v.size() <= 32 && std::all_of(v.begin(), v.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
               c == '+' || c == '~' || c == '-';
    });
}

bool CodeValide(std::string_view c) {
    return c.size() == longueurCode && std::all_of(c.begin(), c.end(), [](char x) {
               return alphabetCode.find(x) != std::string_view::npos;
           });
}

// Each byte modulo the alphabet's 32 letters picks a letter: the byte 33 gives 33 % 32 = 1, which
// is 'B'.
std::string CodeDe(const std::array<uint8_t, longueurCode>& octets) {
    std::string s;
    // 32 letters: five bits of each byte, evenly.
    for (uint8_t o : octets) s += alphabetCode[o % alphabetCode.size()];
    return s;
}

// High nibble first, with the same table HexVers32 reads: {0xAB, 0x05} gives "ab05".
std::string Hex(std::span<const uint8_t> octets) {
    std::string s;
    s.reserve(2 * octets.size());
    for (uint8_t o : octets) {
        s += chiffresHex[o >> 4];
        s += chiffresHex[o & 15];
    }
    return s;
}

Lecture LitMessage(std::string_view ligne) {
    // The checks run in a fixed order: length, then bytes, then blanks. A line that is both too
    // long and holds a control byte is reported as ligneTropLongue.
    if (ligne.size() > longueurLigneMax) return Faux(Faute::ligneTropLongue);
    for (char c : ligne)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return Faux(Faute::octetInterdit);
    // Once past this, the line is non-empty and single blanks separate non-empty fields. The split
    // below therefore yields no empty field, and champs[0] always exists.
    if (ligne.empty() || ligne.front() == ' ' || ligne.back() == ' ' ||
        ligne.find("  ") != std::string_view::npos)
        return Faux(Faute::ligneMalFormee);

    std::vector<std::string_view> champs;
    // "TIR 3 4" splits into "TIR", "3" and "4". On the last field find gives npos, and
    // substr(debut, npos) runs to the end of the line.
    for (size_t debut = 0;;) {
        const size_t fin = ligne.find(' ', debut);
        champs.push_back(ligne.substr(debut, fin == std::string_view::npos ? fin : fin - debut));
        if (fin == std::string_view::npos) break;
        debut = fin + 1;
    }
    const auto t = std::find_if(std::begin(nomsTypes), std::end(nomsTypes),
                                [&](const NomType& n) { return n.nom == champs[0]; });
    if (t == std::end(nomsTypes)) return Faux(Faute::messageInconnu);
    Message m;
    m.type = t->type;
    // n counts the fields after the name. f(i) is field i after the name, so f(0) is champs[1].
    const size_t n = champs.size() - 1;
    const auto f = [&](size_t i) { return champs[i + 1]; };

    // The greetings of every version begin with the protocol and the game's version: read those first, so
    // that a later version's longer greeting is still answered by naming both versions.
    if (m.type == TypeMessage::bonjour || m.type == TypeMessage::bienvenue || m.type == TypeMessage::refus) {
        // REFUS puts its motif first, so its protocol and version are fields 1 and 2; the
        // greetings have them at 0 and 1.
        const size_t premier = m.type == TypeMessage::refus ? 1 : 0;
        if (n < premier + 2) return Faux(Faute::champsInvalides);
        const auto p = Nombre(f(premier), 999);
        if (!p || *p == 0 || !VersionValide(f(premier + 1))) return Faux(Faute::champsInvalides);
        m.protocole = int32_t(*p);
        m.version = std::string(f(premier + 1));
        if (m.type == TypeMessage::refus) {
            const auto motif = Parmi<MotifRefus>(f(0), nomsMotifs);
            if (!motif) return Faux(Faute::champsInvalides);
            m.motif = *motif;
        }
        // The early return skips the exact field count. A greeting under another protocol is
        // handed back with only protocole, version and, for REFUS, motif filled in, whatever
        // follows them.
        if (m.protocole != versionProtocole) {
            // Another protocol: its first fields are all this version may read.
            return {m, Faute::aucune};
        }
    }
    // Under this protocol the count is exact: "BONJOUR 1 v1" with its code missing is refused
    // here.
    if (n != t->champs) return Faux(Faute::champsInvalides);

    switch (m.type) {
        case TypeMessage::bonjour:
        case TypeMessage::bienvenue:
            // "-" stands for "no code" only in BONJOUR. BIENVENUE must carry a code that passes
            // CodeValide.
            if (f(2) == "-" && m.type == TypeMessage::bonjour) {
                m.code.clear();
            } else if (CodeValide(f(2))) {
                m.code = std::string(f(2));
            } else {
                return Faux(Faute::champsInvalides);
            }
            if (m.type == TypeMessage::bienvenue) {
                if (f(3) != "NOUVELLE" && f(3) != "REPRISE") return Faux(Faute::champsInvalides);
                m.reprise = f(3) == "REPRISE";
            }
            break;
        case TypeMessage::refus:
            break;
        case TypeMessage::pret: {
            const auto a = HexVers32(f(0)), b = HexVers32(f(1));
            if (!a || !b) return Faux(Faute::champsInvalides);
            m.engagement = *a;
            m.engagementTirage = *b;
            break;
        }
        case TypeMessage::tirage: {
            const auto s = HexVers32(f(1));
            // The bit is exactly "0" or "1"; "01" or "2" is refused. The salt must be 64 lowercase
            // hex digits.
            if ((f(0) != "0" && f(0) != "1") || !s) return Faux(Faute::champsInvalides);
            m.bit = f(0)[0] - '0';
            m.sel = *s;
            break;
        }
        case TypeMessage::tir:
        case TypeMessage::resultat: {
            if (const Faute e = LitCellule(f(0), f(1), m.c); e != Faute::aucune) return Faux(e);
            if (m.type == TypeMessage::resultat) {
                const auto i = Parmi<Issue>(f(2), nomsIssues);
                if (!i) return Faux(Faute::champsInvalides);
                m.issue = *i;
            }
            break;
        }
        case TypeMessage::revele: {
            const std::string_view d = f(0);
            const auto s = HexVers32(f(1));
            // The disposition is 81 digits, each 0..5. Only its form is checked here; whether the
            // ships have a legal shape is left to DispositionValide.
            if (d.size() != 81 || !s) return Faux(Faute::champsInvalides);
            for (size_t i = 0; i < 81; ++i) {
                if (d[i] < '0' || d[i] > '5') return Faux(Faute::champsInvalides);
                m.disposition[i] = int8_t(d[i] - '0');
            }
            m.sel = *s;
            break;
        }
        case TypeMessage::etat: {
            // A battle never needs more: 81 shots each way and their answers, several battles over one link.
            const auto r = Nombre(f(0), 1000000);
            if (!r) return Faux(Faute::champsInvalides);
            m.recus = *r;
            break;
        }
        case TypeMessage::veille:
        case TypeMessage::revanche:
        case TypeMessage::quitte:
            break;
    }
    return {m, Faute::aucune};
}

std::string EcritMessage(const Message& m) {
    // Every TypeMessage has a row in nomsTypes, so find_if always finds one and the dereference
    // never reaches the end.
    const auto nom = std::find_if(std::begin(nomsTypes), std::end(nomsTypes), [&](const NomType& n) {
                         return n.type == m.type;
                     })->nom;
    std::string s(nom);
    const auto champ = [&s](std::string_view v) {
        s += ' ';
        s += v;
    };
    switch (m.type) {
        case TypeMessage::bonjour:
        case TypeMessage::bienvenue:
            champ(std::to_string(m.protocole));
            champ(m.version);
            // An empty code is written as "-". LitMessage takes that back only in BONJOUR, so a
            // BIENVENUE needs a non-empty code to read back.
            champ(m.code.empty() ? "-" : m.code);
            if (m.type == TypeMessage::bienvenue) champ(m.reprise ? "REPRISE" : "NOUVELLE");
            break;
        case TypeMessage::refus:
            // The motif is written before the protocol and version, matching the premier = 1
            // layout LitMessage reads.
            champ(nomsMotifs[static_cast<size_t>(m.motif)]);
            champ(std::to_string(m.protocole));
            champ(m.version);
            break;
        case TypeMessage::pret:
            champ(Hex(m.engagement));
            champ(Hex(m.engagementTirage));
            break;
        case TypeMessage::tirage:
            champ(m.bit ? "1" : "0");
            champ(Hex(m.sel));
            break;
        case TypeMessage::tir:
        case TypeMessage::resultat:
            champ(std::to_string(m.c.x));
            champ(std::to_string(m.c.y));
            if (m.type == TypeMessage::resultat) champ(nomsIssues[static_cast<size_t>(m.issue)]);
            break;
        case TypeMessage::revele: {
            std::string d(81, '0');
            for (size_t i = 0; i < 81; ++i) d[i] = char('0' + m.disposition[i]);
            champ(d);
            champ(Hex(m.sel));
            break;
        }
        case TypeMessage::etat:
            champ(std::to_string(m.recus));
            break;
        case TypeMessage::veille:
        case TypeMessage::revanche:
        case TypeMessage::quitte:
            break;
    }
    // The '\n' is appended only here; LitMessage expects the line with it already stripped.
    s += '\n';
    return s;
}

}  // namespace vorn
