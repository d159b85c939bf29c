// The computer's choice of target: follow-up of a hit ship and checkerboard search.
#include "core/cibleEnnemi.h"

#include <algorithm>

namespace vorn {

namespace {

// Highest index used on each axis; the arrays' spare index 9 is never read here.
constexpr int32_t derniereCase = 8;
// Checkerboard draws allowed before the search falls back on RechercheHasard; a ship reached after
// that starts no follow-up.
constexpr int32_t tiragesDamier = 100;

// Truncating n times a value in [0, 1) gives 0..n-1: with n = 9, rnd 0.99 gives 8.
int32_t Tirage(const SourceCible& src, int32_t n) {
    return static_cast<int32_t>(n * src.rnd());
}

int32_t Case(const Grille& g, Cellule c) {
    return g[c.x][c.y];
}

bool DejaTiree(const Grille& g, Cellule c) {
    return Case(g, c) < 0;
}

}  // namespace

// With sens 0 and c = (4, 0), y clamps to 0 and c comes back unchanged. Follow-up cells are hits
// already fired on, so such a step reads as blocked.
Cellule Step(Cellule c, int32_t sens) {
    static constexpr int32_t dx[4] = {0, 1, 0, -1};
    static constexpr int32_t dy[4] = {-1, 0, 1, 0};
    return {std::clamp(c.x + dx[sens], 0, derniereCase), std::clamp(c.y + dy[sens], 0, derniereCase)};
}

std::optional<Cellule> RechercheHasard(const Grille& grilleJoueur, const SourceCible& src) {
    for (;;) {
        Cellule c;
        // The row is drawn before the column, so one sequence of rnd values always gives the same
        // cell.
        c.y = Tirage(src, 9);
        c.x = Tirage(src, 9);
        // Events run after every draw, even one landing on a fired cell, so a long loop still lets
        // the window respond and can stop on abandon.
        if (src.evenements()) return std::nullopt;
        if (!DejaTiree(grilleJoueur, c)) return c;
    }
}

std::optional<Cellule> RechercheDamier(const Grille& grilleJoueur, MemoireTir& m, int32_t& modeTir,
                                       int32_t strategieRecherche, const SourceCible& src) {
    int32_t n = 0;
    Cellule c;
    do {
        c.y = Tirage(src, 9);
        // With strategy 0, an even row takes x in 0, 2, 4, 6, 8 and an odd row takes x in 1, 3, 5,
        // 7. For y = 3 that keeps x + y even.
        const bool colonnesPaires = (c.y % 2 == 0) == (strategieRecherche == 0);
        c.x = colonnesPaires ? 2 * Tirage(src, 5) : 2 * Tirage(src, 4) + 1;
        ++n;
        // Past 100 draws, each further pass replaces the checkerboard cell with a RechercheHasard
        // cell.
        if (n > tiragesDamier) {
            const auto hasard = RechercheHasard(grilleJoueur, src);
            if (!hasard) return std::nullopt;
            c = *hasard;
        }
        // The fallback has just let events run; they run once more here all the same.
        if (src.evenements()) return std::nullopt;
    } while (DejaTiree(grilleJoueur, c));

    // A ship met only through the fallback starts no follow-up: deliberate.
    if (Case(grilleJoueur, c) > 0 && n <= tiragesDamier) {
        m.xTouche = m.x = c.x;
        m.yTouche = m.y = c.y;
        // The first direction to probe is random; the probing then turns clockwise from it.
        m.sens = Tirage(src, 4);
        modeTir = modeSondage;
    }
    return c;
}

std::optional<Cellule> ChoisitCible(const Grille& grilleJoueur, MemoireTir& m, int32_t& modeTir,
                                    int32_t strategieRecherche, const SourceCible& src) {
    const auto recherche = [&] { return RechercheDamier(grilleJoueur, m, modeTir, strategieRecherche, src); };
    const Cellule courante{m.x, m.y};

    switch (modeTir) {
        case modeSondage: {
            // Clockwise from m.sens; m.sens is left on the next direction to try.
            for (int32_t passe = 0; passe < 4; ++passe) {
                const Cellule c = Step(courante, m.sens);
                m.sens = (m.sens + 1) % 4;
                if (DejaTiree(grilleJoueur, c)) continue;
                if (Case(grilleJoueur, c) > 0) {
                    m.x = c.x;
                    m.y = c.y;
                    // Undoes the increment so the line continues in the direction that just hit.
                    m.sens = (m.sens + 3) % 4;
                    modeTir = modeLigne;
                }
                return c;
            }
            // Every neighbour already fired on: never stall, search in the same turn.
            return recherche();
        }
        case modeLigne: {
            const Cellule c = Step(courante, m.sens);
            if (!DejaTiree(grilleJoueur, c)) {
                if (Case(grilleJoueur, c) > 0) {
                    m.x = c.x;
                    m.y = c.y;
                } else {
                    // Next turn resumes beyond the first hit, the other way.
                    m.x = m.xTouche;
                    m.y = m.yTouche;
                    m.sens = (m.sens + 2) % 4;
                    modeTir = modeLigneRetour;
                }
                return c;
            }
            // The way ahead is already fired on, so the line turns back beyond the first hit.
            m.sens = (m.sens + 2) % 4;
            const Cellule auDela = Step({m.xTouche, m.yTouche}, m.sens);
            // Both ends are blocked, so the ship is left and a new search fires in this same turn.
            if (DejaTiree(grilleJoueur, auDela)) {
                modeTir = modeRecherche;
                return recherche();
            }
            m.x = auDela.x;
            m.y = auDela.y;
            modeTir = modeLigneRetour;
            return auDela;
        }
        case modeLigneRetour: {
            const Cellule c = Step(courante, m.sens);
            if (DejaTiree(grilleJoueur, c)) {
                modeTir = modeRecherche;
                return recherche();
            }
            if (Case(grilleJoueur, c) > 0) {
                m.x = c.x;
                m.y = c.y;
            } else {
                // A miss on the way back ends the follow-up; m keeps stale values that search mode
                // never reads.
                modeTir = modeRecherche;
            }
            return c;
        }
        default:
            return recherche();
    }
}

// Only cells 0..8 on each axis are checked; ship cells hold 1..5.
bool FlotteDetruite(const Grille& grille) {
    for (int32_t x = 0; x <= derniereCase; ++x)
        for (int32_t y = 0; y <= derniereCase; ++y)
            if (grille[x][y] > 0) return false;
    return true;
}

}  // namespace vorn
