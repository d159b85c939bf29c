// quelvorn-sim's generator and the computer's fire at one level, battle after battle, as the game plays it.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "core/ciblage.h"
#include "core/cibleEnnemi.h"
#include "core/navires.h"

namespace sim {

// mt19937_64 cut to 53 bits: every double in [0, 1) on a 2^-53 grid.
class Generateur {
public:
    explicit Generateur(uint64_t graine) : gen_(graine) {}
    double operator()() { return static_cast<double>(gen_() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 gen_;
};

inline int32_t Tirage(Generateur& rnd, int32_t n) {
    return static_cast<int32_t>(n * rnd());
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
    // Normal's memory carries over from battle to battle; a search judging layouts on the same draws starts
    // each judgement afresh.
    void Recommence() { memoire_ = {}; }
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
        const auto rang =
            std::max<uint64_t>(1, static_cast<uint64_t>(std::ceil(part * static_cast<double>(total))));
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

}  // namespace sim
