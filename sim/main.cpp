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
#include "sim/pire.h"
#include "sim/tireur.h"

namespace {

using sim::Generateur;
using sim::maxTirs;
using sim::Tirage;

// Printed whole to standard output by --help, which then exits with status 0 and plays nothing;
// the JSON keys it lists are the ones main's printf writes.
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
    "  --worst STEPS    searches the fixed fleet on which the level needs the most shots, then\n"
    "                   plays N battles against it and prints the layout too. Simulated annealing\n"
    "                   over STEPS candidate layouts in all, each a move of whole ships (laid\n"
    "                   elsewhere, slid by a cell, turned, laid against a ship or an edge, two\n"
    "                   swapped), judged on 1,000 battles whose draws every candidate of a restart\n"
    "                   shares; restarts every 400 candidates from a random fleet, a packed block,\n"
    "                   ships along the edges, a mix of these, or the slowest so far. Each\n"
    "                   restart's best three are played again on 5,000 fresh battles, the five\n"
    "                   slowest at the end on 20,000 more; progress goes to standard error\n"
    "  --help           this text\n"
    "\n"
    "Each battle starts in search mode with the search colour drawn 0 or 1 (by PlaceEnnemis\n"
    "for --fleet enemy, 0 or 1 otherwise); the targeting memory carries over, as in the game.\n"
    "A layout that overlaps or leaves the grid is refused with status 2.\n"
    "sd is the sample standard deviation (n - 1). Percentiles are by nearest rank: pK is the\n"
    "shot count of rank ceil(K/100 * N) in ascending order, so at least K% of the battles\n"
    "took no more shots.\n";

// Hasard lays a new fleet with PlaceFlotteHasard each battle, Ennemie lays one with the game's
// PlaceEnnemis each battle, and Fixe copies one grid into every battle, whether it came from
// --disposition or from the --worst search.
enum class Flotte { Hasard, Ennemie, Fixe };

// The defaults here hold for any option the command line leaves out; disposition is read only when
// flotte is Fixe.
struct Options {
    uint64_t battles = 10000;
    uint64_t seed = 2002;
    Flotte flotte = Flotte::Hasard;
    vorn::Niveau niveau = vorn::Niveau::normal;
    vorn::Grille disposition{};
    uint64_t pire = 0;  // steps of the worst-layout search; 0: none
};

// Every refused argument ends here with status 2, so no caller has to handle bad input itself, and
// [[noreturn]] lets callers use their parsed values on the lines that follow.
[[noreturn]] void Refuse(const std::string& message) {
    std::fprintf(stderr, "quelvorn-sim: %s\ntry --help\n", message.c_str());
    std::exit(2);
}

// Only whole unsigned decimal text fits: "10000" gives 10000, while "1e4" stops at 'e' and "-3",
// "+3", "" or a value past 2^64-1 fail, all giving nullopt.
std::optional<uint64_t> Entier(std::string_view texte) {
    uint64_t v = 0;
    const auto [fin, err] = std::from_chars(texte.data(), texte.data() + texte.size(), v);
    if (err != std::errc{} || fin != texte.data() + texte.size()) return std::nullopt;
    return v;
}

// Each option is read as "--name=value" or as "--name value"; a later --battles, --seed, --worst
// or --niveau overrides an earlier one.
Options LitOptions(int argc, char** argv) {
    Options o;
    bool flotteDonnee = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view nom = argv[i];
        std::optional<std::string_view> valeur;
        // The argument is split only when it starts with "--" and holds '=': "--seed=5" becomes
        // name "--seed" and value "5", while "x=1" keeps its whole text and is refused as unknown.
        if (const auto egal = nom.find('='); nom.starts_with("--") && egal != std::string_view::npos) {
            valeur = nom.substr(egal + 1);
            nom = nom.substr(0, egal);
        }
        // "--help=x" carries a value, so it skips this branch and is refused as an unknown option.
        if (nom == "--help" && !valeur) {
            std::fputs(aide.data(), stdout);
            std::exit(0);
        }
        if (nom != "--battles" && nom != "--seed" && nom != "--fleet" && nom != "--niveau" &&
            nom != "--disposition" && nom != "--worst")
            Refuse("unknown option: " + std::string(argv[i]));
        // The next argument is taken as the value even when it begins with "--": "--seed
        // --battles" makes "--battles" the seed, which Entier then refuses.
        if (!valeur) {
            if (i + 1 >= argc) Refuse("missing value for " + std::string(nom));
            valeur = argv[++i];
        }
        if (nom == "--battles") {
            const auto n = Entier(*valeur);
            // Zero is refused because the battle count divides the mean and bounds the percentile
            // ranks.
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
            // The flag is set in both fleet branches, so any second fleet choice is refused,
            // --fleet twice included, in whichever order they come.
            if (flotteDonnee) Refuse("--disposition and --fleet choose the fleet: give one of them");
            flotteDonnee = true;
            // A returned message means refusal; on success o.disposition already holds the parsed
            // grid.
            if (const auto faute = sim::LitDisposition(*valeur, o.disposition))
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
    // Checked after the loop so the order of --worst and --disposition does not matter; --fleet
    // with --worst passes here and main then replaces it with Fixe.
    if (o.pire && o.flotte == Flotte::Fixe) Refuse("--worst searches the layout itself: no --disposition");
    return o;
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

    // Every draw comes from this one generator seeded by --seed: the worst search, fleet
    // placement, search colours and the Tireur, in that order; rnd wraps it for PlaceEnnemis,
    // which takes a std::function.
    Generateur gen(opt.seed);
    const std::function<double()> rnd = [&gen] { return gen(); };
    // The search draws from gen before any battle, so the battles that follow start from a
    // different point in the stream than they would without --worst.
    if (opt.pire) {
        opt.disposition = sim::PireDisposition(opt.niveau, {.pas = opt.pire}, gen);
        opt.flotte = Flotte::Fixe;
    }

    // One counter per shot count from 0 to maxTirs; the statistics come from it, so memory stays
    // fixed however many battles are played.
    std::array<uint64_t, maxTirs + 1> histogramme{};
    std::array<int32_t, 6> flotteEnnemie{};
    // Built once, outside the loop, so the targeting memory carries from one battle to the next,
    // as the usage text describes.
    sim::Tireur tireur(opt.niveau, gen);
    uint64_t salves = 0;

    const auto debut = std::chrono::steady_clock::now();
    for (uint64_t bataille = 0; bataille < opt.battles; ++bataille) {
        vorn::Grille grille{};
        int32_t strategieRecherche = 0;
        if (opt.flotte == Flotte::Ennemie) {
            // PlaceEnnemis sets strategieRecherche itself; the other two branches draw it 0 or 1.
            vorn::PlaceEnnemis(grille, flotteEnnemie, vorn::nombreNavires, strategieRecherche, rnd, [] {});
        } else if (opt.flotte == Flotte::Fixe) {
            strategieRecherche = Tirage(gen, 2);
            grille = opt.disposition;
        } else {
            strategieRecherche = Tirage(gen, 2);
            sim::PlaceFlotteHasard(grille, gen);
        }
        const int32_t tirs = tireur.Bataille(grille, strategieRecherche);
        // A battle of zero shots is taken as a stall: the program stops with status 1 and prints
        // no JSON.
        if (tirs == 0) {
            std::fputs("quelvorn-sim: the enemy fire stalled\n", stderr);
            return 1;
        }
        ++histogramme[tirs];
        salves += tirs;
    }
    // The timed span covers fleet placement as well as firing; salvos_per_second is total shots
    // over these seconds.
    const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();

    const double n = static_cast<double>(opt.battles);
    double somme = 0.0;
    // The mean comes from the histogram: battles of 50, 52 and 54 shots sum to 156, and 156 / 3
    // gives 52.
    for (int32_t t = 0; t <= maxTirs; ++t) somme += static_cast<double>(histogramme[t]) * t;
    const double moyenne = somme / n;
    double ecarts = 0.0;
    for (int32_t t = 0; t <= maxTirs; ++t)
        ecarts += static_cast<double>(histogramme[t]) * (t - moyenne) * (t - moyenne);
    // This is the sample deviation: for 50, 52 and 54 the squared gaps sum to 8, 8 / 2 gives 4, so
    // sd is 2; a single battle gives 0 rather than a division by zero.
    const double ecartType = opt.battles > 1 ? std::sqrt(ecarts / (n - 1.0)) : 0.0;

    // Nearest rank: the value of rank ceil(k/100 * N), 1-based, in ascending order.
    const auto centile = [&](uint64_t k) {
        // ceil(k*N/100) is computed in two parts so k*N cannot overflow: N=7, k=95 gives 0 +
        // (665+99)/100 = 7; N=10000, k=5 gives 500 + 0 = 500; k=0 is raised to rank 1, so
        // centile(0) is the minimum and centile(100) the maximum.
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
    // The layout is added only for fixed fleets, including one the --worst search found, in the
    // same text form that --disposition reads.
    if (opt.flotte == Flotte::Fixe) disposition = ", \"disposition\": \"" + sim::EcritDisposition(opt.disposition) + "\"";
    // The last three numbers come from the Tireur's decision timings: Decision(0.999) and
    // Decision(1.0) fill the p99.9 and slowest fields, and Lentes fills decisions_over_1ms.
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
