// quelvorn-sim: the computer's fire, battle after battle, against a fleet until it is sunk.
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/ciblage.h"
#include "core/cibleEnnemi.h"
#include "core/flotteEnnemie.h"
#include "core/navires.h"

namespace {

constexpr std::string_view aide =
    "usage: quelvorn-sim [--niveau facile|normal|difficile] [--battles N] [--seed S]\n"
    "                    [--fleet random|enemy | --disposition LAYOUT] [--worst STEPS]\n"
    "\n"
    "Plays the computer's fire (the game's own targeting at the chosen level) against a fleet of\n"
    "5, 4, 3, 2, 2 cells until the fleet is sunk, N times, and prints one JSON object: niveau,\n"
    "battles, mean, sd, min, p5, p25, p50, p75, p95, max (shots to sink the fleet),\n"
    "salvos_per_second, and the time of one decision in whole microseconds: the 99.9th\n"
    "percentile (decision_us_p99_9) and the slowest (decision_us_max, which a busy machine's\n"
    "scheduler inflates), and how many decisions took over a millisecond (decisions_over_1ms).\n"
    "\n"
    "  --niveau L       the computer's level (default normal, the specified computer)\n"
    "  --battles N      battles to play, N >= 1 (default 10000)\n"
    "  --seed S         seed of the generator, 0 .. 2^64-1 (default 2002)\n"
    "  --fleet F        random: each ship, largest first, uniform among the positions that fit\n"
    "                   in 0..8 and miss the ships already laid, either orientation (default);\n"
    "                   enemy: laid by the game's PlaceEnnemis at strength 5\n"
    "  --disposition D  every battle against one fixed fleet, D = \"1:x,y,h 2:x,y,v ...\": ship\n"
    "                   id 1 to 5 (5, 4, 3, 2, 2 cells), each once, (x, y) its first cell (column,\n"
    "                   row, 0 to 8), h along x, v along y\n"
    "  --worst STEPS    searches the fixed fleet on which the level needs the most shots (hill\n"
    "                   climbing with restarts, STEPS moves of one ship, each layout judged on\n"
    "                   2,000 battles), then plays N battles against it; prints the layout too\n"
    "  --help           this text\n"
    "\n"
    "Each battle starts in search mode with the search colour drawn 0 or 1 (by PlaceEnnemis\n"
    "for --fleet enemy, 0 or 1 otherwise); the targeting memory carries over, as in the game.\n"
    "A layout that overlaps or leaves the grid is refused with status 2.\n"
    "sd is the sample standard deviation (n - 1). Percentiles are by nearest rank: pK is the\n"
    "shot count of rank ceil(K/100 * N) in ascending order, so at least K% of the battles\n"
    "took no more shots.\n";

enum class Flotte { Hasard, Ennemie, Fixe };

struct Options {
    uint64_t battles = 10000;
    uint64_t seed = 2002;
    Flotte flotte = Flotte::Hasard;
    vorn::Niveau niveau = vorn::Niveau::normal;
    vorn::Grille disposition{};
    uint64_t pire = 0;  // steps of the worst-layout search; 0: none
};

// mt19937_64 cut to 53 bits: every double in [0, 1) on a 2^-53 grid.
class Generateur {
  public:
    explicit Generateur(uint64_t graine) : gen_(graine) {}
    double operator()() { return static_cast<double>(gen_() >> 11) * 0x1.0p-53; }

  private:
    std::mt19937_64 gen_;
};

[[noreturn]] void Refuse(const std::string& message) {
    std::fprintf(stderr, "quelvorn-sim: %s\ntry --help\n", message.c_str());
    std::exit(2);
}

std::optional<uint64_t> Entier(std::string_view texte) {
    uint64_t v = 0;
    const auto [fin, err] = std::from_chars(texte.data(), texte.data() + texte.size(), v);
    if (err != std::errc{} || fin != texte.data() + texte.size()) return std::nullopt;
    return v;
}

// "1:x,y,h 2:x,y,v ...": each of the five ships once, inside the grid, no two on one cell. The message says
// what is wrong with the first fault met.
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

// The layout in the form --disposition reads.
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

Options LitOptions(int argc, char** argv) {
    Options o;
    bool flotteDonnee = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view nom = argv[i];
        std::optional<std::string_view> valeur;
        if (const auto egal = nom.find('='); nom.starts_with("--") && egal != std::string_view::npos) {
            valeur = nom.substr(egal + 1);
            nom = nom.substr(0, egal);
        }
        if (nom == "--help" && !valeur) {
            std::fputs(aide.data(), stdout);
            std::exit(0);
        }
        if (nom != "--battles" && nom != "--seed" && nom != "--fleet" && nom != "--niveau" &&
            nom != "--disposition" && nom != "--worst")
            Refuse("unknown option: " + std::string(argv[i]));
        if (!valeur) {
            if (i + 1 >= argc) Refuse("missing value for " + std::string(nom));
            valeur = argv[++i];
        }
        if (nom == "--battles") {
            const auto n = Entier(*valeur);
            if (!n || *n == 0) Refuse("--battles wants an integer >= 1, not '" + std::string(*valeur) + "'");
            o.battles = *n;
        } else if (nom == "--seed") {
            const auto s = Entier(*valeur);
            if (!s) Refuse("--seed wants an integer 0 .. 2^64-1, not '" + std::string(*valeur) + "'");
            o.seed = *s;
        } else if (nom == "--worst") {
            const auto n = Entier(*valeur);
            if (!n || *n == 0) Refuse("--worst wants an integer >= 1, not '" + std::string(*valeur) + "'");
            o.pire = *n;
        } else if (nom == "--niveau") {
            if (*valeur == "facile") o.niveau = vorn::Niveau::facile;
            else if (*valeur == "normal") o.niveau = vorn::Niveau::normal;
            else if (*valeur == "difficile") o.niveau = vorn::Niveau::difficile;
            else Refuse("--niveau wants facile, normal or difficile, not '" + std::string(*valeur) + "'");
        } else if (nom == "--disposition") {
            if (flotteDonnee) Refuse("--disposition and --fleet choose the fleet: give one of them");
            flotteDonnee = true;
            if (const auto faute = LitDisposition(*valeur, o.disposition))
                Refuse("--disposition refused: " + *faute);
            o.flotte = Flotte::Fixe;
        } else {
            if (flotteDonnee) Refuse("--disposition and --fleet choose the fleet: give one of them");
            flotteDonnee = true;
            if (*valeur == "random") o.flotte = Flotte::Hasard;
            else if (*valeur == "enemy") o.flotte = Flotte::Ennemie;
            else Refuse("--fleet wants random or enemy, not '" + std::string(*valeur) + "'");
        }
    }
    if (o.pire && o.flotte == Flotte::Fixe) Refuse("--worst searches the layout itself: no --disposition");
    return o;
}

int32_t Tirage(Generateur& rnd, int32_t n) {
    return static_cast<int32_t>(n * rnd());
}

// Both orientations offer 9 * (10 - L) starts, so a fair coin then a uniform start, drawn again
// on overlap, is uniform over every free position.
void PlaceFlotteHasard(vorn::Grille& grille, Generateur& rnd, int32_t premier = 1) {
    for (int32_t s = premier; s <= vorn::nombreNavires; ++s) {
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

// A fleet of 16 cells on an 81-cell grid cannot need more.
constexpr int32_t maxTirs = 81;

// One level's fire against fleets, battle after battle, as the game plays it.
class Tireur {
  public:
    Tireur(vorn::Niveau niveau, Generateur& gen) : niveau_(niveau), gen_(gen) {}

    // Shots until the fleet on grille (one battle's copy) is sunk; 0 if the fire stalled.
    int32_t Bataille(vorn::Grille grille, int32_t strategieRecherche) {
        int32_t modeTir = vorn::modeRecherche;
        std::array<int32_t, 6> intacts{0, 5, 4, 3, 2, 2};
        journal_.Efface();
        int32_t tirs = 0;
        while (!vorn::FlotteDetruite(grille)) {
            if (tirs == maxTirs) return 0;
            const auto t0 = std::chrono::steady_clock::now();
            std::optional<vorn::Cellule> cible;
            if (niveau_ == vorn::Niveau::normal)
                cible = vorn::ChoisitCible(grille, memoire_, modeTir, strategieRecherche, src_);
            else
                cible = vorn::ChoisitCibleNiveau(niveau_, journal_, rnd_);
            const auto t1 = std::chrono::steady_clock::now();
            const auto us = std::chrono::duration_cast<std::chrono::microseconds>(t1 - t0).count();
            ++decisions_[static_cast<size_t>(std::min<int64_t>(us, decisions_.size() - 1))];
            if (!cible || grille[cible->x][cible->y] < 0) return 0;
            const int32_t k = grille[cible->x][cible->y];
            grille[cible->x][cible->y] = -1;
            if (k > 0) --intacts[k];
            journal_.Note({*cible, vorn::NavireNomme(k), k > 0 && intacts[k] == 0});
            ++tirs;
        }
        return tirs;
    }
    // Decisions slower than a millisecond.
    uint64_t Lentes() const {
        uint64_t n = 0;
        for (size_t us = 1000; us < decisions_.size(); ++us) n += decisions_[us];
        return n;
    }
    // Decision time in whole microseconds at that share (0..1) of the decisions, by nearest rank.
    int64_t Decision(double part) const {
        uint64_t total = 0;
        for (const uint64_t n : decisions_) total += n;
        const auto rang = std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(part * static_cast<double>(total))));
        uint64_t vus = 0;
        for (size_t us = 0; us < decisions_.size(); ++us)
            if ((vus += decisions_[us]) >= rang) return static_cast<int64_t>(us);
        return static_cast<int64_t>(decisions_.size() - 1);
    }

  private:
    vorn::Niveau niveau_;
    Generateur& gen_;
    const vorn::SourceCible src_{[this] { return gen_(); }, [] { return false; }};
    const std::function<double()> rnd_ = [this] { return gen_(); };
    vorn::MemoireTir memoire_;  // carried from battle to battle, as the game does
    vorn::JournalTirs journal_;
    // Decisions by whole microseconds; the last one holds everything slower.
    std::vector<uint64_t> decisions_ = std::vector<uint64_t>(100000);
};

// Mean shots against one layout.
double Moyenne(Tireur& tireur, Generateur& gen, const vorn::Grille& g, int32_t batailles) {
    uint64_t somme = 0;
    for (int32_t b = 0; b < batailles; ++b) {
        const int32_t strategie = Tirage(gen, 2);
        somme += static_cast<uint64_t>(tireur.Bataille(g, strategie));
    }
    return static_cast<double>(somme) / batailles;
}

// One ship taken up and laid again at a random free place.
vorn::Grille Voisine(vorn::Grille g, Generateur& gen) {
    const int32_t s = 1 + Tirage(gen, vorn::nombreNavires);
    for (auto& colonne : g)
        for (int32_t& c : colonne)
            if (c == s) c = 0;
    vorn::Grille seul{};
    for (;;) {
        seul = g;
        const bool selonY = Tirage(gen, 2) == 1;
        const int32_t l = vorn::LongueurNavire(s);
        const int32_t debut = Tirage(gen, 10 - l), travers = Tirage(gen, 9);
        bool libre = true;
        for (int32_t k = 0; k < l; ++k) {
            int32_t& c = selonY ? seul[travers][debut + k] : seul[debut + k][travers];
            libre = libre && c == 0;
            c = s;
        }
        if (libre) return seul;
    }
}

// Hill climbing with restarts: a move is kept when it does not make the level faster; each restart starts
// from a random fleet. Noise is kept down by judging every candidate on the same number of battles.
vorn::Grille PireDisposition(vorn::Niveau niveau, uint64_t pas, Generateur& gen) {
    constexpr int32_t jugement = 2000;
    Tireur tireur(niveau, gen);
    vorn::Grille pire{};
    double pireMoyenne = 0.0;
    const uint64_t parDepart = std::max<uint64_t>(1, pas / 4);
    for (uint64_t fait = 0; fait < pas;) {
        vorn::Grille g{};
        PlaceFlotteHasard(g, gen);
        double m = Moyenne(tireur, gen, g, jugement);
        for (uint64_t k = 0; k < parDepart && fait < pas; ++k, ++fait) {
            const vorn::Grille essai = Voisine(g, gen);
            const double me = Moyenne(tireur, gen, essai, jugement);
            if (me >= m) {
                g = essai;
                m = me;
            }
        }
        if (m > pireMoyenne) {
            pireMoyenne = m;
            pire = g;
        }
        std::fprintf(stderr, "quelvorn-sim: worst so far %.2f shots: %s\n", pireMoyenne,
                     EcritDisposition(pire).c_str());
    }
    return pire;
}

const char* NomNiveau(vorn::Niveau n) {
    switch (n) {
        case vorn::Niveau::facile: return "facile";
        case vorn::Niveau::difficile: return "difficile";
        default: return "normal";
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options opt = LitOptions(argc, argv);

    Generateur gen(opt.seed);
    const std::function<double()> rnd = [&gen] { return gen(); };
    if (opt.pire) {
        opt.disposition = PireDisposition(opt.niveau, opt.pire, gen);
        opt.flotte = Flotte::Fixe;
    }

    std::array<uint64_t, maxTirs + 1> histogramme{};
    std::array<int32_t, 6> flotteEnnemie{};
    Tireur tireur(opt.niveau, gen);
    uint64_t salves = 0;

    const auto debut = std::chrono::steady_clock::now();
    for (uint64_t bataille = 0; bataille < opt.battles; ++bataille) {
        vorn::Grille grille{};
        int32_t strategieRecherche = 0;
        if (opt.flotte == Flotte::Ennemie) {
            vorn::PlaceEnnemis(grille, flotteEnnemie, vorn::nombreNavires, strategieRecherche, rnd, [] {});
        } else if (opt.flotte == Flotte::Fixe) {
            strategieRecherche = Tirage(gen, 2);
            grille = opt.disposition;
        } else {
            strategieRecherche = Tirage(gen, 2);
            PlaceFlotteHasard(grille, gen);
        }
        const int32_t tirs = tireur.Bataille(grille, strategieRecherche);
        if (tirs == 0) {
            std::fputs("quelvorn-sim: the enemy fire stalled\n", stderr);
            return 1;
        }
        ++histogramme[tirs];
        salves += tirs;
    }
    const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();

    const double n = static_cast<double>(opt.battles);
    double somme = 0.0;
    for (int32_t t = 0; t <= maxTirs; ++t) somme += static_cast<double>(histogramme[t]) * t;
    const double moyenne = somme / n;
    double ecarts = 0.0;
    for (int32_t t = 0; t <= maxTirs; ++t)
        ecarts += static_cast<double>(histogramme[t]) * (t - moyenne) * (t - moyenne);
    const double ecartType = opt.battles > 1 ? std::sqrt(ecarts / (n - 1.0)) : 0.0;

    // Nearest rank: the value of rank ceil(k/100 * N), 1-based, in ascending order.
    const auto centile = [&](uint64_t k) {
        const uint64_t rang =
            std::max<uint64_t>(1, opt.battles / 100 * k + (opt.battles % 100 * k + 99) / 100);
        uint64_t vus = 0;
        for (int32_t t = 0; t <= maxTirs; ++t) {
            vus += histogramme[t];
            if (vus >= rang) return t;
        }
        return maxTirs;
    };

    std::string disposition;
    if (opt.flotte == Flotte::Fixe) disposition = ", \"disposition\": \"" + EcritDisposition(opt.disposition) + "\"";
    std::printf(
        "{\"niveau\": \"%s\", \"battles\": %llu, \"mean\": %.4f, \"sd\": %.4f, \"min\": %d, \"p5\": %d, "
        "\"p25\": %d, \"p50\": %d, \"p75\": %d, \"p95\": %d, \"max\": %d, \"salvos_per_second\": %.0f, "
        "\"decision_us_p99_9\": %lld, \"decision_us_max\": %lld, \"decisions_over_1ms\": %llu%s}\n",
        NomNiveau(opt.niveau), static_cast<unsigned long long>(opt.battles), moyenne, ecartType, centile(0),
        centile(5), centile(25), centile(50), centile(75), centile(95), centile(100),
        secondes > 0 ? salves / secondes : 0.0, static_cast<long long>(tireur.Decision(0.999)),
        static_cast<long long>(tireur.Decision(1.0)), static_cast<unsigned long long>(tireur.Lentes()),
        disposition.c_str());
    return 0;
}
