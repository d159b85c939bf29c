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

#include "core/cibleEnnemi.h"
#include "core/flotteEnnemie.h"
#include "core/navires.h"

namespace {

constexpr std::string_view aide =
    "usage: quelvorn-sim [--battles N] [--seed S] [--fleet random|enemy]\n"
    "\n"
    "Plays the computer's fire (the game's own targeting) against a fleet of 5, 4, 3, 2, 2\n"
    "cells until the fleet is sunk, N times, and prints one JSON object: battles, mean, sd,\n"
    "min, p5, p25, p50, p75, p95, max (shots to sink the fleet) and salvos_per_second.\n"
    "\n"
    "  --battles N   battles to play, N >= 1 (default 10000)\n"
    "  --seed S      seed of the generator, 0 .. 2^64-1 (default 2002)\n"
    "  --fleet F     random: each ship, largest first, uniform among the positions that fit\n"
    "                in 0..8 and miss the ships already laid, either orientation (default);\n"
    "                enemy: laid by the game's PlaceEnnemis at strength 5\n"
    "  --help        this text\n"
    "\n"
    "Each battle starts in search mode with the search colour drawn 0 or 1 (by PlaceEnnemis\n"
    "for --fleet enemy); the targeting memory carries over, as in the game.\n"
    "sd is the sample standard deviation (n - 1). Percentiles are by nearest rank: pK is the\n"
    "shot count of rank ceil(K/100 * N) in ascending order, so at least K% of the battles\n"
    "took no more shots.\n";

enum class Flotte { Hasard, Ennemie };

struct Options {
    uint64_t battles = 10000;
    uint64_t seed = 2002;
    Flotte flotte = Flotte::Hasard;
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

Options LitOptions(int argc, char** argv) {
    Options o;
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
        if (nom != "--battles" && nom != "--seed" && nom != "--fleet")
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
        } else if (*valeur == "random") {
            o.flotte = Flotte::Hasard;
        } else if (*valeur == "enemy") {
            o.flotte = Flotte::Ennemie;
        } else {
            Refuse("--fleet wants random or enemy, not '" + std::string(*valeur) + "'");
        }
    }
    return o;
}

int32_t Tirage(Generateur& rnd, int32_t n) {
    return static_cast<int32_t>(n * rnd());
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

// A fleet of 16 cells on an 81-cell grid cannot need more.
constexpr int32_t maxTirs = 81;

}  // namespace

int main(int argc, char** argv) {
    const Options opt = LitOptions(argc, argv);

    Generateur gen(opt.seed);
    const vorn::SourceCible src{[&gen] { return gen(); }, [] { return false; }};
    const std::function<double()> rnd = [&gen] { return gen(); };

    std::array<uint64_t, maxTirs + 1> histogramme{};
    vorn::MemoireTir memoire;  // carried from battle to battle, as the game does
    std::array<int32_t, 6> flotteEnnemie{};
    uint64_t salves = 0;

    const auto debut = std::chrono::steady_clock::now();
    for (uint64_t bataille = 0; bataille < opt.battles; ++bataille) {
        vorn::Grille grille{};
        int32_t strategieRecherche = 0;
        if (opt.flotte == Flotte::Ennemie) {
            vorn::PlaceEnnemis(grille, flotteEnnemie, vorn::nombreNavires, strategieRecherche, rnd, [] {});
        } else {
            strategieRecherche = Tirage(gen, 2);
            PlaceFlotteHasard(grille, gen);
        }

        int32_t modeTir = vorn::modeRecherche;
        int32_t tirs = 0;
        while (!vorn::FlotteDetruite(grille)) {
            const auto cible = vorn::ChoisitCible(grille, memoire, modeTir, strategieRecherche, src);
            if (!cible || tirs == maxTirs) {
                std::fputs("quelvorn-sim: the enemy fire stalled\n", stderr);
                return 1;
            }
            grille[cible->x][cible->y] = -1;
            ++tirs;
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

    std::printf(
        "{\"battles\": %llu, \"mean\": %.4f, \"sd\": %.4f, \"min\": %d, \"p5\": %d, \"p25\": %d, "
        "\"p50\": %d, \"p75\": %d, \"p95\": %d, \"max\": %d, \"salvos_per_second\": %.0f}\n",
        static_cast<unsigned long long>(opt.battles), moyenne, ecartType, centile(0), centile(5), centile(25),
        centile(50), centile(75), centile(95), centile(100), secondes > 0 ? salves / secondes : 0.0);
    return 0;
}
