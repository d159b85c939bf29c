// The game window's background: the fire-control console, every panel at its place.
#include <string>

#include "art.h"
#include "decor.h"
#include "police.h"
#include "langue.h"

namespace art {

namespace {

// Pi, used for the dial angles in cadran.
constexpr float kPi = 3.14159265f;
constexpr Coul kEtiquette = hex(0xCDD5DD);  // painted letters in the engraving, light enough to read on the steel

// A round gauge: brass bezel, dark face, phosphor markings, a red needle.
void cadran(Toile& t, float cx, float cy, float r, bool compas) {
    // The shadow is offset by (2,3) under a bezel of radius r+5. laitonProfil's argument falls as
    // dx+dy grows, so the brass is lighter toward the upper left and darker toward the lower
    // right.
    t.cercle(cx + 2, cy + 3, r + 5, Coul{0, 0, 0, 0.5f});
    t.formeF(cx - r - 5, cy - r - 5, cx + r + 5, cy + r + 5,
             [=](float x, float y) { return dCercle(x, y, cx, cy, r + 5); },
             [=](float x, float y) {
                 float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
                 return laitonProfil(0.55f - 0.45f * (dx + dy) * 0.7f);
             });
    t.cercle(cx, cy, r + 0.8f, hex(0x1A1406));
    t.formeF(cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return dCercle(x, y, cx, cy, r); },
             [=](float x, float y) {
                 float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
                 // The face darkens with the square of the distance from the centre.
                 return melange(hex(0x0D1A16), hex(0x040807), d * d);
             });
    Coul vert = hex(0x3CE070);
    if (compas) {
        // The compass has 36 ticks, 10 degrees apart, starting at the top (with y pointing down,
        // -pi/2 is up). k%9==0 gives 9-px ticks at the four cardinal points, k%3==0 gives 6-px
        // ticks every 30 degrees, and the rest are 3.5 px.
        for (int k = 0; k < 36; ++k) {
            float a = k * kPi / 18 - kPi / 2;
            float l = (k % 9 == 0) ? 9.0f : (k % 3 == 0) ? 6.0f : 3.5f;
            t.trait(cx + std::cos(a) * (r - 3), cy + std::sin(a) * (r - 3), cx + std::cos(a) * (r - 3 - l),
                    cy + std::sin(a) * (r - 3 - l), k % 3 == 0 ? 1.4f : 0.9f, alpha(vert, k % 3 == 0 ? 1.0f : 0.6f));
        }
        // TRANSLATORS: the compass points of the heading dial: north, east, south, west.
        const char* points[] = {TrC("image : cap", "N"), TrC("image : cap", "E"), TrC("image : cap", "S"),
                                TrC("image : cap", "O")};
        for (int k = 0; k < 4; ++k) {
            // Angles of -90, 0, 90 and 180 degrees put N at the top, E on the right, S at the
            // bottom and O on the left, each 20 px in from the rim.
            float a = k * kPi / 2 - kPi / 2;
            ecritLueur(t, Police::SansGras, 11, points[k], cx + std::cos(a) * (r - 20), cy + std::sin(a) * (r - 20),
                       hex(0x9CFFB4), alpha(vert, 0.6f), 1);
        }
        // Compass rose.
        for (int k = 0; k < 4; ++k) {
            float a = k * kPi / 2 - kPi / 2, b = a + kPi / 4;
            t.polygone({{cx + std::cos(a) * (r * 0.42f), cy + std::sin(a) * (r * 0.42f)},
                        {cx + std::cos(b) * 4, cy + std::sin(b) * 4},
                        {cx + std::cos(b - kPi / 2) * 4, cy + std::sin(b - kPi / 2) * 4}},
                       alpha(vert, 0.35f));
        }
    } else {
        // The speed dial has 31 ticks, 9 degrees apart, sweeping 270 degrees clockwise from 135
        // degrees (lower left) to 405, that is 45 degrees (lower right). Every fifth tick is long,
        // and every tenth is labelled 0, 10, 20 or 30.
        for (int k = 0; k <= 30; ++k) {
            float a = kPi * 0.75f + k * (kPi * 1.5f / 30);
            float l = (k % 5 == 0) ? 8.0f : 4.0f;
            t.trait(cx + std::cos(a) * (r - 3), cy + std::sin(a) * (r - 3), cx + std::cos(a) * (r - 3 - l),
                    cy + std::sin(a) * (r - 3 - l), k % 5 == 0 ? 1.4f : 0.9f, alpha(vert, k % 5 == 0 ? 1.0f : 0.6f));
            if (k % 10 == 0)
                ecrit(t, Police::SansGras, 10, std::to_string(k), cx + std::cos(a) * (r - 19), cy + std::sin(a) * (r - 19),
                      hex(0x9CFFB4), Ancre::Centre);
        }
        // The red zone near full speed.
        t.forme(cx - r, cy - r, cx + r, cy + r,
                [=](float x, float y) {
                    // The angle is moved into 0..2pi so it can be compared with pi/4, where tick
                    // 30 lies. The red band starts 0.35 rad (about 2.2 ticks) before that angle
                    // and stops just past it, on a 3.2-px ring 5 px inside the rim.
                    float an = std::atan2(y - cy, x - cx);
                    if (an < 0) an += 2 * kPi;
                    float dedans = (an > kPi * 0.25f - 0.35f && an < kPi * 0.25f + 0.01f) ? -1.0f : 1.0f;
                    return std::max(std::fabs(dCercle(x, y, cx, cy, r - 5)) - 1.6f, dedans);
                },
                hex(0xE0402C));
        ecrit(t, Police::SansGras, 11, TrC("image", "NOEUDS"), cx, cy + r * 0.72f, hex(0x9CFFB4), Ancre::Centre, 0.6f);
    }
    // The needle points 35 degrees east of north on the compass and at tick 22 on the speed dial.
    // It runs from 9 px behind the centre to 8 px inside the rim.
    float an = compas ? (35.0f * kPi / 180 - kPi / 2) : (kPi * 0.75f + 22 * (kPi * 1.5f / 30));
    float nx = cx + std::cos(an) * (r - 8), ny = cy + std::sin(an) * (r - 8);
    float qx = cx - std::cos(an) * 9, qy = cy - std::sin(an) * 9;
    t.trait(qx + 1, qy + 1.5f, nx + 1, ny + 1.5f, 2.6f, Coul{0, 0, 0, 0.5f});
    t.forme(cx - r, cy - r, cx + r, cy + r,
            [=](float x, float y) {
                float d = dSegment(x, y, qx, qy, nx, ny);
                // s is the pixel's projection along the needle, clamped to 0..1, so the half-width
                // narrows from 1.8 at the tail to 0.6 at the tip.
                float s = borne(((x - qx) * (nx - qx) + (y - qy) * (ny - qy)) / ((nx - qx) * (nx - qx) + (ny - qy) * (ny - qy)));
                return d - (1.8f - 1.2f * s);
            },
            hex(0xFF4A2A));
    rivet(t, cx, cy, 3.6f);
    // Glass reflection.
    t.formeF(cx - r, cy - r, cx + r, cy + r,
             [=](float x, float y) {
                 // The reflection keeps what lies inside radius r-1 and outside a circle shifted
                 // toward the lower right by (0.25r, 0.3r), leaving a thin crescent of light at
                 // the upper left.
                 return std::max(dCercle(x, y, cx, cy, r - 1), -dCercle(x, y, cx + r * 0.25f, cy + r * 0.3f, r * 0.95f));
             },
             [](float, float) { return Coul{1, 1, 1, 0.10f}; });
}

void plaqueLaiton(Toile& t, int x, int y, int w, int h) {
    t.boite(x + 2.0f, y + 3.0f, w, h, 4, Coul{0, 0, 0, 0.55f});
    t.formeF(x, y, x + w, y + h,
             [=](float px_, float py_) { return dBoite(px_, py_, x + w / 2.0f, y + h / 2.0f, w / 2.0f, h / 2.0f, 4); },
             [=](float i, float j) {
                 float brosse = fbm(i / 70.0f, j / 1.4f, 31, 3);
                 // The tone is 0.55, varied by brushed noise by up to 0.15 either way and shaded
                 // by height: +0.125 on the top row, -0.125 on the bottom.
                 float v = 0.55f + 0.3f * (brosse - 0.5f) - 0.25f * ((j - y) / static_cast<float>(h) - 0.5f);
                 return laitonProfil(v);
             });
    relief(t, x, y, w, h, 2.5f, 0.6f, false);
    // Four flat screws sit 7 px in from each corner.
    for (float sx : {x + 7.0f, x + w - 7.0f})
        for (float sy : {y + 7.0f, y + h - 7.0f}) visPlate(t, sx, sy, 2.8f, sx * 0.7f + sy);
}

// Bevelled bezel around a sunk rectangle.
void logement(Toile& t, int x, int y, int w, int h, int ep) {
    // A dark rim and an inset bevel, ep pixels wide plus one, surround the rectangle. Callers fill
    // or place the content inside it afterwards.
    t.boite(x - ep - 0.5f, y - ep - 0.5f, w + 2 * ep + 1.0f, h + 2 * ep + 1.0f, 2, hex(0x0A0D10));
    relief(t, x - ep - 1.0f, y - ep - 1.0f, w + 2 * ep + 2.0f, h + 2 * ep + 2.0f, ep, 0.45f, true);
}

void grille(Toile& t, int x, int y, int w, int h) {
    // Slats are 3 rows high and start every 6 rows, with none allowed to pass the bottom: for h=18
    // they start at y, y+6 and y+12, and y+18 would end at y+21.
    for (int j = y; j + 3 <= y + h; j += 6) {
        t.boite(x, j, w, 3, 1.5f, hex(0x0B0E11));
        t.trait(x + 1.0f, j + 3.5f, x + w - 1.0f, j + 3.5f, 0.8f, Coul{1, 1, 1, 0.12f});
    }
}

}  // namespace

Toile fond(const Toile& p) {
    namespace P = zones::planche;
    namespace F = zones::fond;
    namespace A = zones::anim;
    // The canvas starts black, and that shows wherever neither plate is painted.
    Toile t(F::largeur, F::hauteur, pal::noir);
    // Upper plate: square. Lower plate: rounded like the window's outline.
    acier(t, 0, 0, 800, 201, hex(0x2F3945), 11);
    Toile bas(800, 600);
    acier(bas, 0, 200, 800, 400, hex(0x34404C), 12);
    // The lower plate is painted on its own canvas at the same coordinates and sampled through a
    // rounded box: centre (400,400), half-sizes 400 by 200, corner radius 32.
    t.formeF(0, 200, 800, 600, [](float x, float y) { return dBoite(x, y, 400, 400, 400, 200, 32); },
             [&bas](float x, float y) { return bas.en(x, y); });
    relief(t, 0, 0, 800, 201, 3, 0.5f, false);
    t.formeF(0, 200, 800, 600,
             [](float x, float y) {
                 float d = dBoite(x, y, 400, 400, 400, 200, 32);
                 // max(d, -(d+3)) is at most 0 only for d from -3 to 0, which gives a 3-px rim
                 // along the lower plate's outline. The rim is light on the left above row 300 and
                 // on the right above row 230, and shadowed elsewhere.
                 return std::max(d, -(d + 3.0f));
             },
             [](float x, float y) {
                 bool clair = y < 300 && (x < 400 ? true : y < 230);
                 return clair ? Coul{1, 1, 1, 0.25f} : Coul{0, 0, 0, 0.5f};
             });
    // The seam between the plates is a dark row at 200 over a light row at 201.
    t.remplit(0, 200, 800, 1, hex(0x0C0F12));
    t.remplit(0, 201, 800, 1, hex(0x5A6876));

    // Title strip along the top edge: the handle to drag the window.
    t.remplitF(1, 1, 782, 15, [](float x, float y) {
        // The title strip covers rows 1 to 15 and is 782 wide, ending where the 17-px close mark
        // begins at x 783; small random darkening gives it grain.
        float v = (y - 1) / 14.0f;
        Coul c = melange(hex(0x222A33), hex(0x151A20), v);
        return melange(c, pal::noir, alea(x, y, 8) * 0.1f);
    });
    t.remplit(1, 16, 782, 1, hex(0x56626F));
    // Rivets go every 48 px from x 12, skipping 330 to 470 where the name is written, so 348, 396
    // and 444 get none.
    for (int x = 12; x < 783; x += 48)
        if (x < 330 || x > 470) rivet(t, x, 8.5f, 2.4f);
    ecritGrave(t, Police::SerifGras, 12, "QuelVorn", 400, 8.5f, pal::laitonClair, Ancre::Centre, 1.5f, 0.8f);
    // Close mark at the right end of the strip.
    t.remplit(783, 0, 17, 17, hex(0x1A2027));
    // The close mark is a red 12 by 11 button on a dark base, crossed by two light strokes.
    t.boite(785, 2, 14, 13, 2, hex(0x0B0D10));
    t.boite(786, 3, 12, 11, 2, hex(0x8E2119));
    relief(t, 786, 3, 12, 11, 2, 0.5f, false);
    t.trait(789, 6, 795, 11, 1.6f, hex(0xFFE8E0));
    t.trait(789, 11, 795, 6, 1.6f, hex(0xFFE8E0));

    // Two gauges on the left.
    cadran(t, 78, 92, 52, true);
    // Both dials have radius 52. The label frames below them are 104 wide, the dial's diameter,
    // and centred under each dial.
    cadran(t, 212, 92, 52, false);
    // Each gauge's name on the strip under it, as wide as the dial.
    {
        const ACadre cadre(26, 148, 104, 16);
        ecritGrave(t, Police::SansGras, 11, TrC("image", "CAP"), 78, 156, kEtiquette, Ancre::Centre, 1.5f);
    }
    {
        const ACadre cadre(160, 148, 104, 16);
        ecritGrave(t, Police::SansGras, 11, TrC("image", "VITESSE"), 212, 156, kEtiquette, Ancre::Centre, 1.5f);
    }

    // Firing strip in its brass frame, showing the gun at rest.
    cadreLaiton(t, F::tir.x, F::tir.y, F::tir.w, F::tir.h, 3);
    // Frame 0 of bandeauTir is copied from the sprite sheet p into the brass frame.
    copie(t, p, P::bandeauTir(0), F::tir.x, F::tir.y);
    // Name plate.
    plaqueLaiton(t, 316, 70, 268, 58);
    {
        // The name is printed three times: a light copy one scaled pixel below, a dark copy one
        // above, then the letters in a dark gradient on top, so they look cut into the brass.
        Toile m = masqueTexte(Police::SerifGras, 38, "QUELVORN", 6);
        Pt o = placeMasque(m, 450, 99, Ancre::Centre);
        int ox = static_cast<int>(o.x), oy = static_cast<int>(o.y);
        imprime(t, m, ox, oy + m.e, [](int, int) { return Coul{1, 0.95f, 0.75f, 0.55f}; });
        imprime(t, m, ox, oy - m.e, [](int, int) { return Coul{0, 0, 0, 0.6f}; });
        imprime(t, m, ox, oy, [oy, &m](int, int y) {
            return melange(hex(0x1A1206), hex(0x3A2A10), (y - oy) / static_cast<float>(m.H));
        });
    }
    {
        const ACadre cadre(316, 136, 268, 14);
        ecritGrave(t, Police::SansGras, 11, TrC("image", "CONDUITE DE TIR  -  BATIMENT DE LIGNE"), 450, 143,
                   kEtiquette, Ancre::Centre, 0.8f);
    }

    // Enemy fleet panel: an empty slot until a battle starts, its frame on the panel itself (the panel
    // reaches the window's right edge). The frame's shadow falls on the steel below.
    t.forme(
        598, 60, 800, 134, [](float x, float y) { return dBoite(x, y, 700.5f, 97.0f, 100.0f, 35.0f, 2.7f); },
        Coul{0, 0, 0, 0.45f});
    {
        const zones::Zone& panneau = F::panneauEnnemi;
        // The slot is built at the panel's size, its frame composed onto it, and the result placed
        // at the panel's zone.
        Toile fente = fondPanneauEnnemi(panneau.w, panneau.h, panneau.x);
        fente.compose(cadrePanneauEnnemi(), 0, 0);
        place(t, fente, panneau);
    }
    {
        const ACadre cadre(F::panneauEnnemi.x, 38, F::panneauEnnemi.w, 16);
        ecritGrave(t, Police::SansGras, 11, TrC("image", "FLOTTE ENNEMIE"), 700, 46, kEtiquette, Ancre::Centre, 1.2f);
    }
    // Five lamps stand 38 px apart, from x 624 to 776; only the first is lit.
    for (int k = 0; k < 5; ++k) lampe(t, 624 + 38.0f * k, 30, 3.2f, pal::lampeRouge, k == 0);
    grille(t, 612, 140, 176, 18);

    // Status line, clock and the first decorative animation.
    logement(t, 102, 171, 591, 16, 3);
    // The status strip is filled after its bezel, inside the same rectangle.
    t.remplit(102, 171, 591, 16, pal::statut);
    logement(t, 710, 170, 80, 16, 3);
    t.copie(heure(), 710, 170);
    logement(t, 5, 164, 66, 32, 2);
    // The radar animation shows its frame 0 in the bezel at the left of the status line.
    copie(t, animRadar(), A::imageRadar(0), 5, 164);

    // Upper button bar as it looks at the start of a game.
    Toile barre(F::barreH.w, F::barreH.h);
    // The upper bar is built on its own canvas in bar coordinates, then made opaque and placed
    // inside its bezel.
    barre.remplitF([](float, float y) { return fondBarreH(y); });
    // TRANSLATORS: the weapons' labels, 30 pixels each; each holds the letter of its key ("touche : ...").
    const char* codes[] = {TrC("image", "S.TIR"), TrC("image", "SAT."), TrC("image", "CHER.")};
    for (int i = 0; i < 3; ++i) {
        copie(barre, p, P::interrupteurEteint, 31 * i, 10);
        copie(barre, p, P::armeEpuisee, 8 + 31 * i, 40);
        // Above its switch, clear of the panel's edge and of its neighbours; the last has room to the screws.
        const float x0 = 31.0f * i, large = i < 2 ? 31.0f : 36.0f;
        const ACadre cadre(x0, 0, large, 10, 1);
        ecrit(barre, Police::SansGras, 11, codes[i], x0 + large / 2, 5, hex(0xE6EBEF), Ancre::Centre, -0.4f);
    }
    logement(barre, 123, 17, 48, 16, 2);
    // Three digit windows at 123, 139 and 155, 16 px apart, fill the 48-wide slot and each shows
    // the digit 0.
    for (int k = 0; k < 3; ++k) copie(barre, p, P::chiffre(0), 123 + 16 * k, 17);
    {
        const ACadre cadre(104, 0, 86, 16);
        ecritGrave(barre, Police::SansGras, 11, TrC("image", "SALVE"), 147, 8, kEtiquette, Ancre::Centre, 1.2f);
    }
    for (float sx : {100.0f, 186.0f})
        for (float sy : {12.0f, 40.0f}) visPlate(barre, sx, sy, 2.4f, sx + sy);
    copie(barre, p, P::alerteEteinte, 206, 1);
    // The view buttons j=1..3 go at x 275, 375 and 475, all unpressed.
    for (int j = 1; j <= 3; ++j) copie(barre, p, P::boutonVue(j, false), 275 + 100 * (j - 1), 0);
    visPlate(barre, 573, 25, 2.4f, 1.0f);
    for (auto& q : barre.px) q.a = 1;
    logement(t, F::barreH.x, F::barreH.y, F::barreH.w, F::barreH.h, 2);
    place(t, barre, F::barreH);

    // Second animation, under the gauges.
    logement(t, 38, 211, 67, 34, 2);
    copie(t, animSonar(), A::imageSonar(0), 38, 211);
    {
        const ACadre cadre(30, 246, 83, 14);
        ecritGrave(t, Police::SansGras, 11, TrC("image", "SONAR"), 71, 253, kEtiquette, Ancre::Centre, 1.0f);
    }
    rivet(t, 14, 228, 2.6f);
    rivet(t, 129, 228, 2.6f);
    rivet(t, 152, 228, 2.6f);

    // Option bar with the options as they start: on top off, sound on, help on.
    Toile bv(F::barreV.w, F::barreV.h);
    bv.remplitF(fondBarreV);
    grille(bv, 9, 78, 22, 66);
    copie(bv, p, P::premierPlanEteint, 4, 4);
    copie(bv, p, P::sonAllume, 4, 42);
    copie(bv, p, P::aideAllumee, 6, 156);
    for (auto& q : bv.px) q.a = 1;
    logement(t, F::barreV.x, F::barreV.y, F::barreV.w, F::barreV.h, 2);
    place(t, bv, F::barreV);

    // Quit button under the option bar.
    logement(t, 380, 547, 38, 31, 2);
    t.remplit(380, 547, 38, 31, hex(0x2A323B));
    t.boite(381, 548, 36, 29, 4, hex(0x4A5663));
    relief(t, 381, 548, 36, 29, 2.5f, 0.55f, false);
    t.forme(380, 547, 418, 578,
            [](float x, float y) {
                // The power symbol's ring has radius 8 and is 2.8 px thick. Where |x-399| < 4.5
                // above row 562 the ring is removed, opening it at the top for the vertical stroke
                // drawn next from row 552 to 562.
                float arc = std::fabs(dCercle(x, y, 399, 563, 8)) - 1.4f;
                float breche = std::max(std::fabs(x - 399) - 4.5f, y - 562);
                return std::max(arc, -breche);
            },
            hex(0xFF4A3A));
    t.trait(399, 552, 399, 562, 2.6f, hex(0xFF4A3A));
    {
        const ACadre cadre(340, 581, 118, 16);
        ecritGrave(t, Police::SansGras, 11, TrC("image", "QUITTER"), 399, 589, kEtiquette, Ancre::Centre, 0.8f);
    }

    // The two screens, sunk into brass bezels.
    Toile e = ecran();
    for (const zones::Zone& z : {F::ecranG, F::ecranD}) {
        cadreLaiton(t, z.x, z.y, z.w, z.h, 6);
        place(t, e, z);
        for (float sx : {z.x - 3.0f, z.x + z.w + 3.0f})
            for (float sy : {z.y - 3.0f, z.y + z.h + 3.0f}) rivet(t, sx, sy, 2.2f);
        // The grid's column letters under the bezel; its row numbers are on the screen's glass.
        for (int c = 0; c < 9; ++c)
            ecritGrave(t, Police::SansGras, 11, std::string(1, static_cast<char>('A' + c)),
                       z.x + kGrilleX + kCase * c + kCase / 2.0f, z.y + z.h + 11.5f, kEtiquette, Ancre::Centre);
    }
    {
        const ACadre cadre(F::ecranG.x, 581, F::ecranG.w, 16);
        ecritGrave(t, Police::SansGras, 11, TrC("image", "NOTRE FLOTTE"), 206, 588, kEtiquette, Ancre::Centre, 1.6f);
    }
    {
        const ACadre cadre(F::ecranD.x, 581, F::ecranD.w, 16);
        ecritGrave(t, Police::SansGras, 11, TrC("image", "RADAR DE TIR  /  CARTE"), 592, 588, kEtiquette,
                   Ancre::Centre, 1.6f);
    }
    // Rivets run down both side edges from row 280 to 556, 46 apart, seven on each side.
    for (int y = 280; y < 560; y += 46) {
        rivet(t, 22, y, 2.6f);
        rivet(t, 778, y, 2.6f);
    }
    // Alpha is set to 1 everywhere, so the background returned is fully opaque.
    for (auto& q : t.px) q.a = 1;
    return t;
}

}  // namespace art
