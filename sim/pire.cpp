// quelvorn-sim's fixed fleets: written and read as text, and the search for the one a level sinks slowest.
#include "sim/pire.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace sim {

std::optional<std::string> LitDisposition(std::string_view texte, vorn::Grille& grille) {
    grille = {};
    std::array<bool, 6> vu{};
    size_t i = 0;
    while (i < texte.size()) {
        if (texte[i] == ' ' || texte[i] == '\t') {
            ++i;
            continue;
        }
        const size_t fin = std::min(texte.find_first_of(" \t", i), texte.size());
        const std::string_view mot = texte.substr(i, fin - i);
        i = fin;
        const std::string m(mot);
        // id ':' x ',' y ',' h|v, each number a few decimal digits at most.
        int id = 0, x = 0, y = 0;
        char sens = 0;
        {
            const char* p = m.data();
            const char* const fin = m.data() + m.size();
            bool bon = true;
            for (auto [v, apres] : {std::pair{&id, ':'}, std::pair{&x, ','}, std::pair{&y, ','}}) {
                const auto [q, err] = std::from_chars(p, fin, *v);
                bon = bon && err == std::errc{} && q < fin && *q == apres && q - p <= 3;
                if (!bon) break;
                p = q + 1;
            }
            if (bon && fin - p == 1) sens = *p;
            if (sens != 'h' && sens != 'v') return "'" + m + "' is not id:x,y,h or id:x,y,v";
        }
        if (id < 1 || id > vorn::nombreNavires) return "'" + m + "': the ship id is 1 to 5";
        if (vu[id]) return "ship " + std::to_string(id) + " is laid twice";
        vu[id] = true;
        const int32_t l = vorn::LongueurNavire(id);
        const int32_t xFin = sens == 'h' ? x + l - 1 : x, yFin = sens == 'v' ? y + l - 1 : y;
        if (x < 0 || y < 0 || xFin > 8 || yFin > 8)
            return "ship " + std::to_string(id) + " (" + std::to_string(l) + " cells) at '" + m +
                   "' leaves the grid (0 to 8)";
        for (int32_t k = 0; k < l; ++k) {
            int32_t& c = sens == 'h' ? grille[x + k][y] : grille[x][y + k];
            if (c != 0)
                return "ship " + std::to_string(id) + " at '" + m + "' overlaps ship " + std::to_string(c);
            c = id;
        }
    }
    for (int32_t s = 1; s <= vorn::nombreNavires; ++s)
        if (!vu[s]) return "ship " + std::to_string(s) + " is missing (the layout needs ships 1 to 5)";
    return std::nullopt;
}

std::string EcritDisposition(const vorn::Grille& g) {
    std::string s;
    for (int32_t id = 1; id <= vorn::nombreNavires; ++id)
        for (int32_t y = 0; y <= 8; ++y)
            for (int32_t x = 0; x <= 8; ++x)
                if (g[x][y] == id && (x == 0 || g[x - 1][y] != id) && (y == 0 || g[x][y - 1] != id)) {
                    const bool h = x < 8 && g[x + 1][y] == id;
                    // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict) on a literal + std::string&&.
                    if (!s.empty()) s += ' ';
                    s += std::to_string(id);
                    s += ':';
                    s += std::to_string(x);
                    s += ',';
                    s += std::to_string(y);
                    s += h ? ",h" : ",v";
                    x = y = 9;
                }
    return s;
}

// Both orientations offer 9 * (10 - L) starts, so a fair coin then a uniform start, drawn again
// on overlap, is uniform over every free position.
void PlaceFlotteHasard(vorn::Grille& grille, Generateur& rnd) {
    for (int32_t s = 1; s <= vorn::nombreNavires; ++s) {
        const int32_t longueur = vorn::LongueurNavire(s);
        for (;;) {
            const bool selonY = Tirage(rnd, 2) == 1;
            const int32_t debut = Tirage(rnd, 10 - longueur);
            const int32_t travers = Tirage(rnd, 9);
            const auto caseDe = [&](int32_t k) -> int32_t& {
                return selonY ? grille[travers][debut + k] : grille[debut + k][travers];
            };
            bool libre = true;
            for (int32_t k = 0; k < longueur; ++k) libre = libre && caseDe(k) == 0;
            if (!libre) continue;
            for (int32_t k = 0; k < longueur; ++k) caseDe(k) = s;
            break;
        }
    }
}


namespace {

// A ship's place: its first cell, along x (h) or along y.
struct Place {
    int32_t x = 0, y = 0;
    bool h = true;
    bool operator==(const Place&) const = default;
};
// Ships 1 to 5; index 0 unused.
using Disposition = std::array<Place, 6>;

vorn::Cellule CaseDe(Place p, int32_t k) {
    return p.h ? vorn::Cellule{p.x + k, p.y} : vorn::Cellule{p.x, p.y + k};
}

// Every place of a ship of that length inside the grid.
const std::vector<Place>& Places(int32_t longueur) {
    static const auto places = [] {
        std::array<std::vector<Place>, 6> p;
        for (int32_t l = 2; l <= 5; ++l)
            for (const bool h : {true, false})
                for (int32_t a = 0; a + (h ? l : 1) <= 9; ++a)
                    for (int32_t b = 0; b + (h ? 1 : l) <= 9; ++b) p[l].push_back({a, b, h});
        return p;
    }();
    return places[longueur];
}

// The grid of the layout: false when a ship leaves the grid or two share a cell.
bool Pose(const Disposition& d, vorn::Grille& g) {
    g = {};
    for (int32_t s = 1; s <= vorn::nombreNavires; ++s)
        for (int32_t k = 0; k < vorn::LongueurNavire(s); ++k) {
            const vorn::Cellule c = CaseDe(d[s], k);
            if (c.x < 0 || c.y < 0 || c.x > 8 || c.y > 8 || g[c.x][c.y] != 0) return false;
            g[c.x][c.y] = s;
        }
    return true;
}

Disposition DispositionDe(const vorn::Grille& g) {
    Disposition d{};
    for (int32_t s = 1; s <= vorn::nombreNavires; ++s)
        for (int32_t y = 8; y >= 0; --y)
            for (int32_t x = 8; x >= 0; --x)
                if (g[x][y] == s) d[s] = {x, y, x < 8 && g[x + 1][y] == s};
    return d;
}

vorn::Grille GrilleDe(const Disposition& d) {
    vorn::Grille g{};
    Pose(d, g);
    return g;
}

// The places of ship s that miss the other ships of d and pass the test.
template <typename F>
std::vector<Place> PlacesLibres(const Disposition& d, int32_t s, F garde) {
    vorn::Grille autres{};
    for (int32_t t = 1; t <= vorn::nombreNavires; ++t)
        if (t != s)
            for (int32_t k = 0; k < vorn::LongueurNavire(t); ++k) autres[CaseDe(d[t], k).x][CaseDe(d[t], k).y] = t;
    std::vector<Place> libres;
    const int32_t l = vorn::LongueurNavire(s);
    for (const Place p : Places(l)) {
        bool libre = true;
        for (int32_t k = 0; k < l && libre; ++k) libre = autres[CaseDe(p, k).x][CaseDe(p, k).y] == 0;
        if (libre && garde(p, autres)) libres.push_back(p);
    }
    return libres;
}

bool AuBord(vorn::Cellule c) {
    return c.x == 0 || c.y == 0 || c.x == 8 || c.y == 8;
}

// A cell of the place on the grid's edge, or beside another ship.
bool Contre(Place p, int32_t l, const vorn::Grille& autres) {
    for (int32_t k = 0; k < l; ++k) {
        const vorn::Cellule c = CaseDe(p, k);
        if (AuBord(c)) return true;
        // Off the edge, every neighbour is on the grid.
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
            if (autres[c.x + dx][c.y + dy] != 0) return true;
    }
    return false;
}

Place Parmi(const std::vector<Place>& places, Generateur& gen) {
    return places[static_cast<size_t>(Tirage(gen, static_cast<int32_t>(places.size())))];
}

// One move of one or two whole ships; the layout unchanged when the move has nowhere to go.
Disposition Voisine(Disposition d, Generateur& gen) {
    const int32_t s = 1 + Tirage(gen, vorn::nombreNavires);
    const int32_t l = vorn::LongueurNavire(s);
    const Place ici = d[s];
    const double genre = gen();
    std::vector<Place> places;
    if (genre < 0.3) {
        // Anywhere.
        places = PlacesLibres(d, s, [](Place, const vorn::Grille&) { return true; });
    } else if (genre < 0.55) {
        // Slid by one cell.
        places = PlacesLibres(d, s, [&](Place p, const vorn::Grille&) {
            return p.h == ici.h && std::abs(p.x - ici.x) + std::abs(p.y - ici.y) == 1;
        });
    } else if (genre < 0.7) {
        // Turned about one of its cells.
        places = PlacesLibres(d, s, [&](Place p, const vorn::Grille&) {
            if (p.h == ici.h) return false;
            for (int32_t k = 0; k < l; ++k)
                for (int32_t m = 0; m < l; ++m)
                    if (CaseDe(p, k) == CaseDe(ici, m)) return true;
            return false;
        });
    } else if (genre < 0.9) {
        // Against another ship or an edge.
        places = PlacesLibres(d, s, [&](Place p, const vorn::Grille& autres) { return Contre(p, l, autres); });
    } else {
        // Two ships swap their first cells and directions.
        const int32_t t = 1 + (s + Tirage(gen, vorn::nombreNavires - 1)) % vorn::nombreNavires;
        std::swap(d[s], d[t]);
        vorn::Grille g;
        if (!Pose(d, g)) std::swap(d[s], d[t]);
        return d;
    }
    if (!places.empty()) d[s] = Parmi(places, gen);
    return d;
}

// Ways to start a restart.
enum class Depart { Hasard, Tassee, Bords, Melee, Pire };

const char* NomDepart(Depart depart) {
    switch (depart) {
        case Depart::Hasard: return "random";
        case Depart::Tassee: return "packed";
        case Depart::Bords: return "edges";
        case Depart::Melee: return "mixed";
        default: return "slowest so far";
    }
}

// Ships in a random order, each at the free place nearest the anchor (a corner, the middle of an edge or any
// cell), near ties drawn: a block of ships in contact.
Disposition Tassee(Generateur& gen) {
    const int32_t genre = Tirage(gen, 3);
    vorn::Cellule ancre{Tirage(gen, 9), Tirage(gen, 9)};
    if (genre == 0) ancre = {8 * Tirage(gen, 2), 8 * Tirage(gen, 2)};
    if (genre == 1) {
        const int32_t bord = 8 * Tirage(gen, 2);
        ancre = Tirage(gen, 2) ? vorn::Cellule{4, bord} : vorn::Cellule{bord, 4};
    }
    std::array<int32_t, 5> ordre{1, 2, 3, 4, 5};
    for (int32_t i = 4; i > 0; --i) std::swap(ordre[i], ordre[Tirage(gen, i + 1)]);
    Disposition d{};
    vorn::Grille g{};
    for (const int32_t s : ordre) {
        const int32_t l = vorn::LongueurNavire(s);
        double meilleur = 1e9;
        for (const Place p : Places(l)) {
            bool libre = true;
            double distance = 0.0;
            for (int32_t k = 0; k < l && libre; ++k) {
                const vorn::Cellule c = CaseDe(p, k);
                libre = g[c.x][c.y] == 0;
                distance += std::abs(c.x - ancre.x) + std::abs(c.y - ancre.y);
            }
            distance = distance / l + 1.5 * gen();
            if (libre && distance < meilleur) {
                meilleur = distance;
                d[s] = p;
            }
        }
        for (int32_t k = 0; k < l; ++k) g[CaseDe(d[s], k).x][CaseDe(d[s], k).y] = s;
    }
    return d;
}

// Each ship, largest first, along an edge (Bords), or (Melee) along an edge, touching a corner, against the
// ships already laid or anywhere, drawn for each ship; anywhere when its rule leaves it no room.
Disposition Lance(Depart depart, Generateur& gen) {
    Disposition d{};
    vorn::Grille g{};
    for (int32_t s = 1; s <= vorn::nombreNavires; ++s) {
        const int32_t l = vorn::LongueurNavire(s);
        const int32_t regle = depart == Depart::Bords ? 0 : Tirage(gen, 4);
        std::vector<Place> places, libres;
        for (const Place p : Places(l)) {
            bool libre = true, bord = true, coin = false;
            for (int32_t k = 0; k < l && libre; ++k) {
                const vorn::Cellule c = CaseDe(p, k);
                libre = g[c.x][c.y] == 0;
                bord = bord && (p.h ? c.y == 0 || c.y == 8 : c.x == 0 || c.x == 8);
                coin = coin || ((c.x == 0 || c.x == 8) && (c.y == 0 || c.y == 8));
            }
            if (!libre) continue;
            libres.push_back(p);
            if ((regle == 0 && bord) || (regle == 1 && coin) || (regle == 2 && (s == 1 || Contre(p, l, g))))
                places.push_back(p);
        }
        d[s] = Parmi(places.empty() ? libres : places, gen);
        for (int32_t k = 0; k < l; ++k) g[CaseDe(d[s], k).x][CaseDe(d[s], k).y] = s;
    }
    return d;
}

Disposition Commence(Depart depart, const Disposition& pire, Generateur& gen) {
    switch (depart) {
        case Depart::Hasard: {
            vorn::Grille g{};
            PlaceFlotteHasard(g, gen);
            return DispositionDe(g);
        }
        case Depart::Tassee: return Tassee(gen);
        case Depart::Pire: return pire;
        default: return Lance(depart, gen);
    }
}

// The two patrol boats are alike: a layout and the one with them swapped are the same fleet.
bool Meme(const Disposition& a, const Disposition& b) {
    vorn::Grille ga = GrilleDe(a), gb = GrilleDe(b);
    for (auto* g : {&ga, &gb})
        for (auto& colonne : *g)
            for (int32_t& c : colonne) c = c == 5 ? 4 : c;
    return ga == gb;
}

// The level's mean against one layout over the battles a seed draws: every layout judged with one seed meets the
// same draws for as long as its battles go the same way, so two layouts' means differ by their own doing more
// than by chance.
class Juge {
public:
    explicit Juge(vorn::Niveau niveau) : tireur_(niveau, gen_) {}
    void Commence(const Disposition& d, uint64_t graine) {
        grille_ = GrilleDe(d);
        gen_ = Generateur(graine);
        tireur_.Recommence();
        somme_ = 0;
        batailles_ = 0;
    }
    // The mean over the seed's first n battles, playing those not played yet.
    double Jusqua(int32_t n) {
        for (; batailles_ < n; ++batailles_) {
            const int32_t strategie = Tirage(gen_, 2);
            somme_ += static_cast<uint64_t>(tireur_.Bataille(grille_, strategie));
        }
        return static_cast<double>(somme_) / batailles_;
    }
    double Moyenne(const Disposition& d, uint64_t graine, int32_t batailles) {
        Commence(d, graine);
        return Jusqua(batailles);
    }

private:
    Generateur gen_{0};
    Tireur tireur_;
    vorn::Grille grille_{};
    uint64_t somme_ = 0;
    int32_t batailles_ = 0;
};

uint64_t Graine(Generateur& gen) {
    return static_cast<uint64_t>(gen() * 0x1.0p53) ^ (static_cast<uint64_t>(gen() * 0x1.0p53) << 11);
}

struct Finaliste {
    Disposition d;
    double moyenne;  // on draws that did not choose it
};

}  // namespace

vorn::Grille PireDisposition(vorn::Niveau niveau, const Recherche& r, Generateur& gen) {
    Juge juge(niveau);
    // A candidate is first played on a quarter of the battles: one clearly faster than the current layout on those
    // goes no further.
    const int32_t quart = std::max(1, r.jugement / 4);
    const uint64_t parDepart = std::min<uint64_t>(r.pas, 400);
    std::vector<Finaliste> finalistes;
    uint64_t fait = 0;
    for (int32_t numero = 0; fait < r.pas; ++numero) {
        Depart depart = static_cast<Depart>(numero % 5);
        if (depart == Depart::Pire && finalistes.empty()) depart = Depart::Hasard;
        Disposition d = Commence(depart, finalistes.empty() ? Disposition{} : finalistes.front().d, gen);
        // Hot enough at first to leave a local peak for a higher one a few moves away, cold at the end; a restart
        // from the slowest so far only polishes it.
        const double chaud = depart == Depart::Pire ? 0.15 : 0.6, froid = 0.03;
        const uint64_t graine = Graine(gen);
        juge.Commence(d, graine);
        double partiel = juge.Jusqua(quart);
        double courant = juge.Jusqua(r.jugement);
        std::vector<std::pair<double, Disposition>> meilleures{{courant, d}};
        const uint64_t n = std::min(parDepart, r.pas - fait);
        for (uint64_t k = 0; k < n; ++k, ++fait) {
            const Disposition essai = Voisine(d, gen);
            if (Meme(essai, d)) continue;
            const double t = chaud * std::pow(froid / chaud, static_cast<double>(k) / static_cast<double>(n));
            juge.Commence(essai, graine);
            const double p = juge.Jusqua(quart);
            if (p < partiel - std::max(1.0, 4.0 * t)) continue;
            const double m = juge.Jusqua(r.jugement);
            if (m >= courant || gen() < std::exp((m - courant) / t)) {
                d = essai;
                courant = m;
                partiel = p;
            }
            if (std::none_of(meilleures.begin(), meilleures.end(), [&](const auto& e) { return Meme(e.second, essai); }))
                meilleures.push_back({m, essai});
            std::sort(meilleures.begin(), meilleures.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
            if (meilleures.size() > 3) meilleures.pop_back();
        }
        // The restart's three best, played again on fresh draws: their own draws favoured them by chance too.
        const uint64_t fraiche = Graine(gen);
        Finaliste f{meilleures.front().second, 0.0};
        for (const auto& [m, e] : meilleures)
            if (const double v = juge.Moyenne(e, fraiche, 5 * r.jugement); v > f.moyenne) f = {e, v};
        if (std::none_of(finalistes.begin(), finalistes.end(), [&](const Finaliste& e) { return Meme(e.d, f.d); }))
            finalistes.push_back(f);
        std::sort(finalistes.begin(), finalistes.end(),
                  [](const Finaliste& a, const Finaliste& b) { return a.moyenne > b.moyenne; });
        std::fprintf(stderr, "quelvorn-sim: start %d (%s): %.2f shots on %d fresh battles, %s; slowest so far %.2f\n",
                     numero + 1, NomDepart(depart), f.moyenne, 5 * r.jugement,
                     EcritDisposition(GrilleDe(f.d)).c_str(), finalistes.front().moyenne);
    }
    // The five slowest on many common fresh battles: the slowest of them is the answer.
    if (finalistes.size() > 5) finalistes.resize(5);
    const uint64_t finale = Graine(gen);
    for (Finaliste& f : finalistes) {
        f.moyenne = juge.Moyenne(f.d, finale, r.confirmation);
        std::fprintf(stderr, "quelvorn-sim: finalist %.2f shots on %d battles: %s\n", f.moyenne, r.confirmation,
                     EcritDisposition(GrilleDe(f.d)).c_str());
    }
    const auto pire = std::max_element(finalistes.begin(), finalistes.end(),
                                       [](const Finaliste& a, const Finaliste& b) { return a.moyenne < b.moyenne; });
    return GrilleDe(pire->d);
}

}  // namespace sim
