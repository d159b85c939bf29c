// The level selector of the option bar and the random-placement button, in the picture "niveaux".
#include "art.h"
#include "board/zones.h"
#include "decor.h"
#include "police.h"
#include "langue.h"

namespace art {

namespace {

namespace N = zones::niveaux;

// A lever in a slot: the brass knob at the chosen level's row; beside it the three letters, the one of the
// battle under way lit in phosphor green.
Toile selecteur(int choisi, int enEffet) {
    Toile t(32, 82);
    t.remplitF([](float x, float y) { return fondBarreV(x + N::xSelecteur, y + N::ySelecteur); });
    t.boite(0.5f, 0.5f, 31, 81, 4, hex(0x0F1317));
    t.boite(1.5f, 1.5f, 29, 79, 3.5f, hex(0x232B33));
    // The lever's slot.
    t.boite(6, 7, 6, 68, 3, hex(0x07090B));
    t.trait(9, 9, 9, 73, 1, alpha(pal::acierClair, 0.25f));
    for (int n = 0; n < 3; ++n) t.trait(12.5f, N::yLigne(n) + 0.5f, 15, N::yLigne(n) + 0.5f, 1, alpha(pal::laiton, 0.7f));
    const float ky = static_cast<float>(N::yLigne(choisi)) + 0.5f;
    t.cercle(10, ky + 1.5f, 6.5f, Coul{0, 0, 0, 0.5f});
    t.formeF(2, ky - 8, 17, ky + 8, [=](float x, float y) { return dCercle(x, y, 9, ky, 6); },
             [=](float x, float y) {
                 const float dx = (x + 0.5f - 9) / 6, dy = (y + 0.5f - ky) / 6;
                 return laitonProfil(borne(0.7f - 0.45f * (dx + dy) - 0.2f * (dx * dx + dy * dy)));
             });
    t.cercle(7.5f, ky - 1.5f, 1.6f, alpha(pal::blanc, 0.55f));
    // TRANSLATORS: the initials of the three levels on their selector: Facile, Normal, Difficile.
    const char* lettres[3] = {TrC("image : niveaux", "F"), TrC("image : niveaux", "N"), TrC("image : niveaux", "D")};
    for (int n = 0; n < 3; ++n) {
        const float y = static_cast<float>(N::yLigne(n)) + 0.5f;
        t.boite(16.5f, y - 8, 12, 16, 2, pal::vitre);
        const ACadre cadre(16.5f, y - 8, 12, 16, 1);
        if (n == enEffet)
            ecritLueur(t, Police::SansGras, 11, lettres[n], 22.5f, y, pal::phosphoreVif, alpha(pal::phosphore, 0.8f),
                       2, Ancre::Centre);
        else
            ecrit(t, Police::SansGras, 11, lettres[n], 22.5f, y, hex(0x7A9A82), Ancre::Centre);
    }
    return t;
}

// An engraved steel plate with two dice: the fleet laid at random.
Toile hasard(bool enfonce) {
    Toile t(36, 44);
    acier(t, 0, 0, 36, 44, pal::acierMoyen, 2016);
    t.boite(0.5f, 0.5f, 35, 43, 4, Coul{0.06f, 0.07f, 0.09f, 0.9f});
    acier(t, 2, 2, 32, 40, enfonce ? assombrit(pal::acierMoyen, 0.2f) : pal::acierMoyen, 2017);
    relief(t, 2, 2, 32, 40, 2, 0.5f, enfonce);
    const float d = enfonce ? 0.8f : 0.0f;
    const auto de = [&](float cx, float cy, int points) {
        t.boite(cx - 7 + d, cy - 7 + d, 14, 14, 3, hex(0x0C0F12));
        t.boite(cx - 6 + d, cy - 6 + d, 12, 12, 2.5f, enfonce ? hex(0xCFE9D3) : hex(0xE8ECEF));
        const float o = 3.2f;
        const Pt tous[6] = {{-o, -o}, {o, o}, {o, -o}, {-o, o}, {-o, 0}, {o, 0}};
        if (points % 2) t.cercle(cx + d, cy + d, 1.3f, hex(0x16202A));
        for (int k = 0; k < points - points % 2; ++k) t.cercle(cx + tous[k].x + d, cy + tous[k].y + d, 1.3f, hex(0x16202A));
    };
    de(12, 13, 5);
    de(23, 24, 3);
    lampe(t, 18, 37.5f, 2.2f, pal::phosphore, enfonce);
    return t;
}

}  // namespace

Toile niveaux() {
    Toile t(N::largeur, N::hauteur);
    for (int choisi = 0; choisi < 3; ++choisi)
        for (int enEffet = 0; enEffet < 3; ++enEffet) place(t, selecteur(choisi, enEffet), N::selecteur(choisi, enEffet));
    for (const bool enfonce : {false, true}) place(t, hasard(enfonce), N::hasard(enfonce));
    return t;
}

}  // namespace art
