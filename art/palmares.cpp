// The records panel of the information window: a riveted steel plate, a brass-framed glass for the figures.
#include "art.h"
#include "decor.h"
#include "police.h"
#include "langue.h"

namespace art {

// The game writes its lines on the glass and the version in its slot under it: both are in the table.
Toile palmares() {
    namespace Z = zones::palmares;
    Toile t(Z::largeur, Z::hauteur);
    acier(t, 0, 0, Z::largeur, Z::hauteur, hex(0x2E3843), 71);
    relief(t, 0, 0, Z::largeur, Z::hauteur, 3, 0.55f, false);
    for (float x : {10.0f, 350.0f})
        for (float y : {10.0f, 226.0f}) rivet(t, x, y, 2.8f);
    const ACadre cadre(30, 8, 300, 26);
    ecritGrave(t, Police::SerifGras, 16, TrC("image", "ÉTATS DE SERVICE"), 180, 21, pal::laitonClair, Ancre::Centre, 1.5f,
               0.8f);
    for (int s : {-1, 1}) {
        const float x0 = 180 + s * 96.0f, x1 = 180 + s * 150.0f;
        t.trait(x0, 21, x1, 21, 1.0f, alpha(pal::laiton, 0.8f));
        t.polygone({{x0, 21}, {x0 + s * 5.0f, 18}, {x0 + s * 10.0f, 21}, {x0 + s * 5.0f, 24}},
                   pal::laitonClair);
    }
    // The glass: a dark phosphor screen with faint scan lines, sunk in a brass frame.
    const int gx = Z::verre.x, gy = Z::verre.y, gw = Z::verre.w, gh = Z::verre.h;
    t.remplitF(gx, gy, gw, gh, [=](float x, float y) {
        const float dx = (x - gx - gw / 2.0f) / (gw / 2.0f), dy = (y - gy - gh / 2.0f) / (gh / 2.0f);
        const float v = borne(1.0f - 0.45f * (dx * dx + dy * dy));
        Coul c = melange(hex(0x010604), hex(0x06180F), v);
        if ((logique(y) - gy) % 3 == 0) c = melange(c, pal::phosphore, 0.035f);
        return melange(c, pal::noir, alea(x, y, 72) * 0.08f);
    });
    cadreLaiton(t, gx, gy, gw, gh, 3);
    // The version's slot under the glass.
    const zones::Zone& v = Z::version;
    t.remplit(v.x, v.y, v.w, v.h, hex(0x11161B));
    relief(t, v.x, v.y, v.w, v.h, 1.5f, 0.5f, true);
    for (auto& p : t.px) p.a = 1;
    return t;
}

}  // namespace art
