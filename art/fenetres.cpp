// Pictures of the other windows: banners, port dialog, menu, intro, message dialog.
#include <optional>
#include <string>

#include "art.h"
#include "decor.h"
#include "navires.h"
#include "police.h"
#include "langue.h"

namespace art {

namespace {

// Pi, used by chercheur to set its four arms a quarter turn apart.
constexpr float kPi = 3.14159265f;

// Big letters: shadow, dark outline, then a vertical gradient with a bright upper edge.
void grandTitre(Toile& t, Police p, int taille, const std::string& s, float cx, float cy, float espacement,
                Coul haut, Coul bas, Coul contour, Coul halo) {
    Toile m = masqueTexte(p, taille, s, espacement);
    Pt o = placeMasque(m, cx, cy, Ancre::Centre);
    int ox = static_cast<int>(o.x), oy = static_cast<int>(o.y);
    // marge is 14 logical pixels times the mask's scale e, so with e=2 the padded canvas gains 28
    // physical pixels on every side; the shadows, halo and outline built from grand spread into
    // this margin instead of being cut off at the mask's edge.
    const int e = m.e, marge = 14 * e;
    Toile grand = Toile::physique(m.W + 2 * marge, m.H + 2 * marge, e, Coul{1, 1, 1, 0});
    grand.copieP(m, marge, marge);
    // The halo pass runs only when its alpha is positive, so a fully transparent halo colour skips
    // it.
    if (halo.a > 0) t.composeP(grand.ombre(6, halo), ox - marge, oy - marge);
    // The dark drop shadow is offset by 3 by 4 logical pixels and laid down before the outline and
    // the letters, which then cover most of it.
    t.composeP(grand.ombre(3, Coul{0, 0, 0, 0.8f}), ox - marge + 3 * e, oy - marge + 4 * e);
    Toile epais = grand.ombre(1, contour);
    // Tripling and clamping each alpha hardens the soft edge of the one-step shadow into a firm
    // outline, and contour.a then caps it; for example 0.2 becomes 0.6, and 0.5 becomes 1 before
    // the cap.
    for (auto& q : epais.px) q.a = borne(q.a * 3.0f) * contour.a;
    t.composeP(epais, ox - marge, oy - marge);
    imprime(t, m, ox, oy, [=, &m](int, int y) {
        // v is the row's place in the mask, 0 at its top and close to 1 at its foot, so haut
        // colours the tops of the letters and bas their feet.
        float v = (y - oy) / static_cast<float>(m.H);
        Coul c = melange(haut, bas, lisse(0.0f, 1.0f, v));
        if (v > 0.48f && v < 0.56f) c = eclaircit(c, 0.25f);  // polished band across the letters
        return c;
    });
    imprime(t, m, ox, oy - e, [](int, int) { return Coul{1, 1, 1, 0.0f}; });
}

// The sky is a two-stage gradient: the upper 60% of the band goes from haut to milieu and the rest
// from milieu to horizon. With y0=0 and y1=100, row 30 is halfway between haut and milieu, and row
// 80 is halfway between milieu and horizon. Alpha is forced to 1 so the sky hides whatever lay
// below it.
void ciel(Toile& t, int y0, int y1, Coul haut, Coul milieu, Coul horizon) {
    t.remplitF(0, y0, t.w, y1 - y0, [=](float, float y) {
        float v = (y - y0) / static_cast<float>(y1 - y0);
        Coul c = v < 0.6f ? melange(haut, milieu, v / 0.6f) : melange(milieu, horizon, (v - 0.6f) / 0.4f);
        c.a = 1;
        return c;
    });
}

// Cloud alpha comes from noise with a threshold set by densite: with densite 0.35 it ramps up as
// the noise goes from 0.65 to 0.9, so a larger densite covers more sky. etirement widens the noise
// along x only, which gives flat streaks, and alpha tops out at 85% of the tint's own alpha.
void nuages(Toile& t, int y0, int y1, Coul teinte, float densite, uint32_t graine, float etirement) {
    t.peint(0, y0, t.w, y1 - y0, [=](float x, float y) {
        float n = fbm(x / (60.0f * etirement), y / 14.0f, graine, 5);
        float a = lisse(1.0f - densite, 1.0f - densite + 0.25f, n);
        return a > 0 ? Coul{teinte.r, teinte.g, teinte.b, teinte.a * (a * 0.85f)} : Coul{0, 0, 0, 0};
    });
}

// The sea's depth fraction v runs from 0 at row y0 to 1 at the bottom, and the water colour blends
// from loin at the horizon to proche near the viewer.
void merReflets(Toile& t, int y0, Coul proche, Coul loin, float soleilX, Coul reflet, uint32_t graine) {
    const int h = t.h;
    t.remplitF(0, y0, t.w, h - y0, [=](float x, float y) {
            float v = (y - y0) / static_cast<float>(h - y0);
            Coul c = melange(loin, proche, v);
            // The noise scale grows with v, so waves near the viewer come out larger and taller
            // than those at the horizon.
            float vague = bruit(x / (10.0f + 30 * v), y / (1.0f + 2.5f * v), graine);
            c = melange(c, eclaircit(c, 0.3f), lisse(0.6f, 0.85f, vague) * 0.6f);
            // The sun's column is a bell curve around soleilX. Its width grows from 40 at the
            // horizon to 160 at the bottom: 40 px off centre at the horizon it weighs exp(-1),
            // about 0.37. It tints only wave crests whose noise is above 0.55.
            float colonne = std::exp(-std::pow((x - soleilX) / (40.0f + 120 * v), 2.0f));
            if (vague > 0.55f) c = melange(c, reflet, colonne * lisse(0.55f, 0.8f, vague));
            c.a = 1;
            return c;
        });
}

}  // namespace

// The banner is 800 by 143 with the horizon at row 100. Both branches paint sky, sea, ships and a
// title; afterwards the first and last rows get brass and every pixel is made opaque.
Toile banniere(bool victoire) {
    Toile t(800, 143);
    const int horizon = 100;
    if (victoire) {
        ciel(t, 0, horizon, hex(0x10204A), hex(0x6A4A78), hex(0xFFB45A));
        // The glow around the setting sun is bounded above the horizon by the fill rectangle. Its
        // alpha falls with the square of the distance: 0.55 at the centre, about 0.14 halfway out
        // (d=0.5), and 0 at radius 90.
        t.formeF(330, 40, 470, horizon, [](float x, float y) { return dCercle(x, y, 400, 102, 90); },
                 [](float x, float y) {
                     float d = std::hypot(x - 400.0f, y - 102.0f) / 90.0f;
                     return alpha(hex(0xFFD88A), 0.55f * (1 - d) * (1 - d));
                 });
        // Taking the max with y-100 cuts the disc off at row 100, so only the part above the sea
        // shows. Its colour runs from pale at row 74 to warm at row 100.
        t.formeF(360, 60, 440, horizon, [](float x, float y) { return std::max(dCercle(x, y, 400, 104, 30), y - 100.0f); },
                 [](float, float y) { return melange(hex(0xFFF6D8), hex(0xFFC860), (y - 74) / 26.0f); });
        nuages(t, 10, 92, alpha(hex(0x9A5A6A), 1), 0.35f, 41, 2.5f);
        merReflets(t, horizon, hex(0x0A2040), hex(0x3A3A6A), 400, hex(0xFFD27A), 7);
        // Ships of the victorious fleet on the horizon.
        for (int k = 0; k < 3; ++k) {
            // Each side gets three hulls, each one smaller and nearer the middle: k=0 at x 90 at
            // full size, k=1 at 220 scaled by 0.85, k=2 at 350 scaled by 0.7. The second polygon
            // mirrors them about x=400, at 710, 580 and 450.
            float x0 = 90 + 130.0f * k, s = 1.0f - 0.15f * k;
            t.polygone({{x0, 100}, {x0 + 6 * s, 95}, {x0 + 24 * s, 95}, {x0 + 27 * s, 89}, {x0 + 33 * s, 89},
                        {x0 + 35 * s, 95}, {x0 + 50 * s, 95}, {x0 + 56 * s, 100}},
                       hex(0x1A1428));
            t.polygone({{800 - x0, 100}, {800 - x0 - 6 * s, 95}, {800 - x0 - 24 * s, 95}, {800 - x0 - 27 * s, 89},
                        {800 - x0 - 33 * s, 89}, {800 - x0 - 35 * s, 95}, {800 - x0 - 50 * s, 95},
                        {800 - x0 - 56 * s, 100}},
                       hex(0x1A1428));
        }
        grandTitre(t, Police::SerifGras, 70, TrC("image", "VICTOIRE"), 400, 66, 10, pal::laitonClair, hex(0x8A6420),
                   hex(0x2A1A06, 0.95f), alpha(hex(0xFFD27A), 0.45f));
        // Brass rules flank the title: for s=-1 they run from x 150 out to 20, for s=1 from 650
        // out to 780. The thin second rule stops 20 px short of the outer end, and a small diamond
        // marks the inner end.
        for (int s : {-1, 1}) {
            float x0 = 400 + s * 250.0f, x1 = 400 + s * 380.0f;
            t.trait(x0, 66, x1, 66, 2.0f, pal::laiton);
            t.trait(x0, 70, x1 - s * 20, 70, 1.0f, alpha(pal::laiton, 0.7f));
            t.polygone({{x0 - s * 2, 66}, {x0 + s * 8, 60}, {x0 + s * 18, 66}, {x0 + s * 8, 72}}, pal::laitonClair);
        }
    } else {
        ciel(t, 0, horizon, hex(0x0B0E14), hex(0x20262E), hex(0x3A3E44));
        nuages(t, 0, horizon, alpha(hex(0x05070A), 1), 0.55f, 77, 1.5f);
        nuages(t, 0, 70, alpha(hex(0x4A4E56), 1), 0.25f, 78, 1.0f);
        merReflets(t, horizon - 4, hex(0x04080C), hex(0x1A2228), 650, hex(0x5A6A72), 13);
        // A ship going down by the stern, bow in the air, on the right.
        t.polygone({{606, 102}, {658, 37}, {662, 33}, {667, 45}, {675, 70}, {679, 102}}, hex(0x07090C));
        t.polygone({{664, 42}, {667, 45}, {675, 70}, {679, 102}, {672, 102}, {667, 66}}, hex(0x3A1410));
        t.trait(609, 99, 659, 37.5f, 1.0f, alpha(hex(0x8A9AB0), 0.6f));
        t.trait(630, 78, 646, 84, 1.0f, alpha(hex(0x1A2028), 1));
        t.cercle(656, 48, 1.4f, hex(0x1A2028));
        // The foam around the wreck is an ellipse whose distance is shifted by noise of up to 2.5
        // px either way, which makes its edge ragged.
        t.formeF(590, 94, 700, 110,
                 [](float x, float y) { return dEllipse(x, y, 643, 102, 46, 4.5f) + (bruit(x / 4.0f, y, 33) - 0.5f) * 5; },
                 [](float, float) { return alpha(pal::ecume, 0.45f); });
        // White horses on the swell.
        {
            // Fixed seeds (9 here, 5 for the rain) give the same scatter on every call.
            Hasard v(9);
            for (int k = 0; k < 160; ++k) {
                // Crest length grows with depth: (y-90)/40 is 0.25 at row 100 and 1.325 at row
                // 143, so crests near the viewer are drawn longer.
                float x = v.entre(0, 800), y = v.entre(100, 143), l = v.entre(4, 14) * (y - 90) / 40;
                t.trait(x, y, x + l, y - 0.6f, 0.9f, alpha(pal::ecume, v.entre(0.15f, 0.4f)));
            }
        }
        // Rain.
        Hasard h(5);
        for (int k = 0; k < 420; ++k) {
            // Each streak slants right by 0.35 of its length, up to 6.3 px. Starting x at -40 lets
            // streaks that begin off the canvas still cross the left edge.
            float x = h.entre(-40, 800), y = h.entre(-10, 143), l = h.entre(8, 18);
            t.trait(x, y, x + l * 0.35f, y + l, 0.7f, alpha(hex(0xA8B8C8), h.entre(0.12f, 0.3f)));
        }
        // Lightning.
        t.trait(180, 0, 172, 22, 1.6f, alpha(hex(0xDDE8FF), 0.8f));
        // The lightning is three joined segments, each thinner and fainter than the one above it.
        t.trait(172, 22, 184, 34, 1.4f, alpha(hex(0xDDE8FF), 0.7f));
        t.trait(184, 34, 176, 58, 1.1f, alpha(hex(0xDDE8FF), 0.6f));
        grandTitre(t, Police::SerifGras, 70, TrC("image", "DÉFAITE"), 400, 66, 10, hex(0xFF5A44), hex(0x8A120C), hex(0x1A0202, 0.95f),
                   alpha(hex(0xFF2A1A), 0.4f));
    }
    // Rows where logique(y) is 0 or 142, the ends of the 143-row height, are blended 80% toward
    // brass.
    t.pourChaque([](Coul& c, float, float y) {
        if (logique(y) == 0 || logique(y) == 142) c = melange(c, pal::laiton, 0.8f);
    });
    // Alpha is set to 1 everywhere, so the returned picture is opaque whatever the blends left
    // behind.
    for (auto& p : t.px) p.a = 1;
    return t;
}

namespace {

// The dark panel is drawn in three passes: a shadow offset by (2,3), then a fill darkening from
// top to bottom with up to 8% noise toward black, then a brass edge.
void panneauSombre(Toile& t, int x, int y, int w, int h) {
    t.boite(x + 2.0f, y + 3.0f, w, h, 4, Coul{0, 0, 0, 0.5f});
    t.formeF(x, y, x + w, y + h, [=](float px_, float py_) { return dBoite(px_, py_, x + w / 2.0f, y + h / 2.0f, w / 2.0f, h / 2.0f, 4); },
             [=](float i, float j) {
                 Coul c = melange(hex(0x0B1826), hex(0x050B12), (j - y) / static_cast<float>(h));
                 return melange(c, pal::noir, alea(i, j, 3) * 0.08f);
             });
    t.forme(x, y, x + w, y + h,
            [=](float px_, float py_) {
                float d = dBoite(px_, py_, x + w / 2.0f, y + h / 2.0f, w / 2.0f, h / 2.0f, 4);
                // |d+0.75|-0.75 is negative only for d between -1.5 and 0, which draws the brass
                // edge as a 1.5-px band just inside the rounded outline.
                return std::fabs(d + 0.75f) - 0.75f;
            },
            pal::laiton);
}

// Where the game's selection marker lands: 30 x 30 from the box's corner plus nine.
void logementMarque(Toile& t, int bx, int by) {
    // 24 is 9 + 30/2, the centre of the 30 by 30 spot nine pixels in from the box's corner; the
    // outer ring at 13.5 just encloses that spot.
    float cx = bx + 24.0f, cy = by + 24.0f;
    t.cercle(cx, cy, 13, hex(0x02060A));
    t.anneau(cx, cy, 13.5f, 1.2f, alpha(pal::laiton, 0.8f));
    t.anneau(cx, cy, 8, 0.8f, alpha(pal::phosphore, 0.35f));
}

// Each option is a 291 by 79 panel. The name and help text start at bx+48, clear of the marker
// slot whose ring ends at bx+37.5. The name fills a 24-row strip at the top, and the help a 20-row
// strip 56 rows down.
void boiteOption(Toile& t, int bx, int by, const std::string& nom, const std::string& aide) {
    panneauSombre(t, bx, by, 291, 79);
    logementMarque(t, bx, by);
    const ACadre cadreNom(bx + 44.0f, by + 4.0f, 243, 24);
    ecritLueur(t, Police::SansGras, 13, nom, bx + 48.0f, by + 16.0f, pal::phosphoreVif, alpha(hex(0x00FF40), 0.5f), 1,
               Ancre::Gauche, 0.8f);
    const ACadre cadreAide(bx + 44.0f, by + 56.0f, 243, 20);
    ecrit(t, Police::Sans, 11, aide, bx + 48.0f, by + 66.0f, hex(0x9FB0BF), Ancre::Gauche);
}

void boutonLarge(Toile& t, int x, int y, const std::string& texte, Coul levre) {
    // A dark base of 293 by 36 sits under the brushed face, which is drawn 2 px in from each side.
    t.boite(x + 0.5f, y + 0.5f, 293, 36, 5, hex(0x0B0E11));
    t.formeF(x + 2, y + 2, x + 292, y + 35,
             [=](float px_, float py_) { return dBoite(px_, py_, x + 147.0f, y + 18.5f, 145, 16.5f, 4); },
             [=](float i, float j) {
                 float brosse = fbm(i / 80.0f, j / 1.5f, 66, 3);
                 // The gradient spans the button's 37 rows, and brushed noise shifts it by up to
                 // 0.15 either way, which leaves faint horizontal streaks.
                 return melange(hex(0x5C6976), hex(0x3A4551), (j - y) / 37.0f + (brosse - 0.5f) * 0.3f);
             });
    relief(t, x + 2.0f, y + 2.0f, 290, 33, 2.5f, 0.6f, false);
    // The lamp sits 20 px in on the left. The label is centred at x+150 in a 236-wide frame
    // starting at x+32, past the lamp.
    lampe(t, x + 20.0f, y + 18.5f, 5, levre, false);
    const ACadre cadre(x + 32.0f, y + 2.0f, 236, 33);
    ecritGrave(t, Police::SansGras, 14, texte, x + 150.0f, y + 18.5f, hex(0xE6EBEF), Ancre::Centre, 2.0f, 0.7f);
}

void satellite(Toile& t, float cx, float cy) {
    t.trait(cx - 26, cy, cx + 26, cy, 1.0f, hex(0x8A96A2));
    for (int s : {-1, 1}) {
        // Each solar wing spans 18 px, from 9 to 27 px either side of the body. Its three dividers
        // fall at the quarters, every 4.5 px, and a horizontal line crosses it at mid-height.
        float x0 = cx + s * 9.0f, x1 = cx + s * 27.0f;
        t.boite(std::min(x0, x1), cy - 7, std::fabs(x1 - x0), 14, 1, hex(0x1B3F8A));
        for (int k = 1; k < 4; ++k) {
            float xx = std::min(x0, x1) + k * std::fabs(x1 - x0) / 4;
            t.trait(xx, cy - 7, xx, cy + 7, 0.7f, hex(0x5F8FE0));
        }
        t.trait(std::min(x0, x1), cy, std::max(x0, x1), cy, 0.7f, hex(0x5F8FE0));
    }
    t.boite(cx - 7, cy - 9, 14, 18, 2, hex(0xC9A64A));
    t.trait(cx - 4, cy - 9, cx - 4, cy + 9, 0.8f, hex(0x8A6A20));
    t.cercle(cx, cy + 11, 3, hex(0xDDE3E8));
    // Three beams down to the sea.
    for (int k = -1; k <= 1; ++k) t.trait(cx, cy + 13, cx + k * 10.0f, cy + 30, 1.0f, alpha(hex(0x6CFF8C), 0.5f));
}

void chercheur(Toile& t, float cx, float cy) {
    Coul vert = pal::phosphoreVif;
    for (int k = 0; k < 4; ++k) {
        // The four arms point at 0, 90, 180 and 270 degrees and run from radius 5 to 24. Each ends
        // in a triangle whose tip is 5 px beyond the arm and whose 8-px base lies along the
        // perpendicular (px_, py_).
        float a = k * kPi / 2;
        float ax = cx + std::cos(a) * 5, ay = cy + std::sin(a) * 5, bx = cx + std::cos(a) * 24, by = cy + std::sin(a) * 24;
        t.trait(ax, ay, bx, by, 2.0f, vert);
        float px_ = -std::sin(a), py_ = std::cos(a);
        t.polygone({{bx + std::cos(a) * 5, by + std::sin(a) * 5}, {bx + px_ * 4, by + py_ * 4}, {bx - px_ * 4, by - py_ * 4}}, vert);
    }
    t.cercle(cx, cy, 4, hex(0xFF5A1F));
    t.anneau(cx, cy, 7, 1, alpha(vert, 0.6f));
}

void superTir(Toile& t, float cx, float cy) {
    // Nine squares sit on an 11-px pitch around the centre, and only the middle one gets the
    // yellow dot.
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            float x = cx + i * 11.0f, y = cy + j * 11.0f;
            t.boite(x - 5, y - 5, 10, 10, 1.5f, hex(0x0E2A40));
            t.cercle(x, y, 3, (i == 0 && j == 0) ? hex(0xFFD23F) : hex(0xFF5A1F));
        }
    t.anneau(cx, cy, 20, 1.2f, alpha(pal::phosphoreVif, 0.6f));
}

}  // namespace

Toile escale() {
    Toile t(zones::port::largeur, zones::port::hauteur);
    acier(t, 0, 0, 640, 480, hex(0x2C3641), 21);
    relief(t, 0, 0, 640, 480, 3, 0.5f, false);
    // Title line.
    t.remplit(4, 4, 632, 28, hex(0x151A20));
    relief(t, 4, 4, 632, 28, 2, 0.5f, true);
    {
        const ACadre cadreTitre(8, 4, 300, 28);
        ecritGrave(t, Police::SerifGras, 16, TrC("image", "ESCALE AU PORT"), 24, 18, pal::laitonClair, Ancre::Gauche,
                   1.5f, 0.7f);
    }
    {
        const ACadre cadreConsigne(316, 4, 316, 28);
        ecrit(t, Police::Sans, 11, TrC("image", "Choisissez un renfort : un seul par escale"), 616, 18, hex(0xB8C4CF),
              Ancre::Droite);
    }
    const char* noms[] = {NC_("image", "PORTE-AVIONS"), NC_("image", "CROISEUR"), NC_("image", "ESCORTEUR"),
                          NC_("image", "VEDETTE")};
    const char* aides[] = {NC_("image", "Remis en état et rendu à la flotte"),
                           NC_("image", "Remis en état et rendu à la flotte"),
                           NC_("image", "Remis en état et rendu à la flotte"),
                           NC_("image", "Une vedette perdue reprend la mer")};
    for (int k = 0; k < 4; ++k) {
        // Rows start at 39 and step by 80 for 79-row panels, so k=0..3 land at 39, 119, 199 and
        // 279 with one row of steel between them.
        int by = 39 + 80 * k;
        boiteOption(t, 19, by, TrC("image", noms[k]), TrC("image", aides[k]));
        // navire gets type k+1 and two further numbers: 200 and 28 for k=0, otherwise 150-25k and
        // 17-k, which gives 125/16, 100/15 and 75/14.
        Toile bateau = navire(k + 1, 232, 34, k == 0 ? 200.0f : 150.0f - 25 * k, k == 0 ? 28.0f : 17.0f - k, teinteGrise());
        // The shadow is composited first, 2 px right and 3 px down from the hull, so the ship
        // covers its own shadow.
        t.compose(bateau.ombre(2, Coul{0, 0, 0, 0.7f}), 74, by + 29);
        t.compose(bateau, 72, by + 26);
    }
    // The empty box: what an option not on offer turns into.
    const zones::Zone& vide = zones::port::boiteVide;
    panneauSombre(t, vide.x, vide.y, vide.w, vide.h);
    // The hatching is faint and diagonal: a pixel is tinted where x+y is a multiple of 10, inside
    // a one-pixel inset from the panel's edge.
    for (int y = vide.y + 1; y < vide.y + vide.h - 1; ++y)
        for (int x = vide.x + 1; x < vide.x + vide.w - 1; ++x)
            if ((x + y) % 10 == 0) t.peint(x, y, 1, 1, [](float, float) { return Coul{1, 1, 1, 0.04f}; });
    const char* armes[] = {NC_("image", "SATELLITE ESPION"), NC_("image", "CHERCHEUR"), NC_("image", "SUPER TIR")};
    const char* effets[] = {NC_("image", "Révèle trois colonnes sur le radar"),
                            NC_("image", "Quatre rayons à partir de la cible"),
                            NC_("image", "Une salve sur 3 x 3 cases")};
    for (int k = 0; k < 3; ++k) {
        // The weapons column uses the same rows as the ships. It holds only three boxes, so the
        // third ends at row 278 and the space below holds the harbour plate from row 285.
        int by = 39 + 80 * k;
        boiteOption(t, 329, by, TrC("image", armes[k]), TrC("image", effets[k]));
        // Each weapon's emblem sits on the right of its box; the satellite is placed 10 px higher
        // than the other two.
        if (k == 0) satellite(t, 572, by + 30.0f);
        if (k == 1) chercheur(t, 578, by + 40.0f);
        if (k == 2) superTir(t, 578, by + 40.0f);
    }
    // Harbour plate between the weapons and the buttons.
    t.boite(331, 285, 287, 66, 6, alpha(hex(0x000000), 0.35f));
    {
        // The anchor is built on a blank canvas of its own, so its shadow comes from the anchor
        // shape alone and is laid under it at offset (1,2).
        Toile a(640, 480);
        float cx = 360, cy = 318;
        a.anneau(cx, cy - 14, 4, 2.2f, pal::laiton);
        a.trait(cx, cy - 10, cx, cy + 16, 3, pal::laiton);
        a.trait(cx - 10, cy - 5, cx + 10, cy - 5, 2.6f, pal::laiton);
        // The crown is a ring of radius 14 and 3.2 px thick; the max against cy+4-y keeps only its
        // part below row cy+4.
        a.forme(cx - 20, cy, cx + 20, cy + 20,
                [=](float x, float y) { return std::max(std::fabs(dCercle(x, y, cx, cy + 2, 14)) - 1.6f, cy + 4 - y); },
                pal::laiton);
        t.compose(a.ombre(1, Coul{0, 0, 0, 0.7f}), 1, 2);
        t.compose(a, 0, 0);
    }
    {
        const ACadre cadre(378, 297, 220, 22);
        ecritGrave(t, Police::SerifGras, 15, TrC("image", "ARSENAL DE LA FLOTTE"), 488, 309, pal::laiton, Ancre::Centre, 1.2f, 0.7f);
    }
    {
        const ACadre cadre(378, 322, 220, 16);
        ecrit(t, Police::Sans, 11, TrC("image", "Une escale par traversée"), 488, 330, hex(0xB8C4CF), Ancre::Centre);
    }
    // CANCEL (red lamp) sits above CONFIRM (green lamp), 41 rows apart.
    boutonLarge(t, 328, 359, TrC("image", "ANNULER"), pal::lampeRouge);
    boutonLarge(t, 328, 400, TrC("image", "CONFIRMER"), hex(0x2EE860));
    ecrit(t, Police::Sans, 11, "QuelVorn", 616, 465, hex(0xB8C4CF), Ancre::Droite);
    // Alpha is set to 1 everywhere, so the port picture is opaque.
    for (auto& p : t.px) p.a = 1;
    return t;
}

Toile menu() {
    namespace M = zones::menu;
    Toile t(M::largeur, M::hauteur);
    // TRANSLATORS: the menu's items; each holds the letter of its key ("touche : menu ...").
    const char* items[] = {NC_("image", "COMBAT"), NC_("image", "MISSION"), NC_("image", "AIDE"),
                           NC_("image", "INFORMATIONS"), NC_("image", "QUITTER")};
    const char* sous[] = {NC_("image", "une bataille, flotte contre flotte"), NC_("image", "une campagne sur la carte"),
                          NC_("image", "le manuel du commandant"), NC_("image", "à propos de QuelVorn"),
                          NC_("image", "rentrer au port")};
    // Two complete copies of the menu are drawn side by side, each 320 wide: the left half unlit
    // and the right half lit. M::item(k, allume) gives each item's place in its half.
    for (int moitie = 0; moitie < 2; ++moitie) {
        int x0 = 320 * moitie;
        bool allume = moitie == 1;
        acier(t, x0, 0, 320, 460, hex(0x2E3843), 31);
        relief(t, x0, 0, 320, 460, 3, 0.55f, false);
        for (float sx : {x0 + 12.0f, x0 + 308.0f})
            for (float sy : {12.0f, 448.0f}) rivet(t, sx, sy, 3);
        ecritGrave(t, Police::SerifGras, 28, "QuelVorn", x0 + 160.0f, 30, pal::laitonClair, Ancre::Centre, 1.5f, 0.8f);
        t.trait(x0 + 40.0f, 52, x0 + 280.0f, 52, 1.0f, alpha(pal::laiton, 0.8f));
        // The recess around the items, two pixels wider than the surface that shows them.
        const zones::Zone& z = M::items;
        // The recess is filled dark and given an inset bevel before any plate is drawn on it.
        t.remplit(x0 + z.x - 2, z.y - 2, z.w + 4, z.h + 4, hex(0x11161B));
        relief(t, x0 + z.x - 2, z.y - 2, z.w + 4, z.h + 4, 2, 0.5f, true);
        for (int k = 0; k < 5; ++k) {
            const zones::Zone item = M::item(k, allume);
            float px_ = item.x + 4.0f, py_ = item.y + 5.0f, pw = item.w - 8.0f, ph = item.h - 10.0f;
            t.boite(px_ + 1, py_ + 2, pw, ph, 6, Coul{0, 0, 0, 0.6f});
            // The plate's steel is painted on a separate canvas the size of the picture, so
            // plaque.en(x, y) can be sampled at the same coordinates by the rounded fill below.
            // The extra pixel in width and height covers the fractional edge of the plate.
            Toile plaque(640, 460);
            acier(plaque, static_cast<int>(px_), static_cast<int>(py_), static_cast<int>(pw) + 1, static_cast<int>(ph) + 1,
                  allume ? hex(0x4E5C6A) : hex(0x3E4955), 40 + k);
            t.formeF(px_, py_, px_ + pw, py_ + ph,
                     [=](float x, float y) { return dBoite(x, y, px_ + pw / 2, py_ + ph / 2, pw / 2, ph / 2, 6); },
                     [&plaque](float x, float y) { return plaque.en(x, y); });
            relief(t, px_, py_, pw, ph, 2.5f, 0.55f, false);
            if (allume) {
                // Lit plates: a phosphor rim and a glow behind the letters.
                t.forme(px_, py_, px_ + pw, py_ + ph,
                        [=](float x, float y) {
                            float d = dBoite(x, y, px_ + pw / 2, py_ + ph / 2, pw / 2, ph / 2, 6);
                            // |d+1.5|-1 is negative for d from -2.5 to -0.5, which draws a 2-px
                            // phosphor rim just inside the plate's edge.
                            return std::fabs(d + 1.5f) - 1.0f;
                        },
                        alpha(pal::phosphoreVif, 0.85f));
            }
            // The fifth item gets a red lamp; the other four get green.
            Coul teinte = k == 4 ? pal::lampeRouge : hex(0x2EE860);
            lampe(t, px_ + 22, py_ + ph / 2, 6.5f, teinte, allume);
            float tx = px_ + 128, ty = py_ + 25;
            // Name and subtitle keep clear of the lamp, centred where they always were.
            std::optional<ACadre> cadre(std::in_place, tx - 94, py_ + 13, 188, 24);
            if (allume)
                ecritLueur(t, Police::SansGras, 17, TrC("image", items[k]), tx, ty, hex(0xD8FFE0), alpha(hex(0x20FF60), 0.8f), 3,
                           Ancre::Centre, 1.2f);
            else
                ecritGrave(t, Police::SansGras, 17, TrC("image", items[k]), tx, ty, hex(0xC9D3DC), Ancre::Centre, 1.2f, 0.7f);
            // emplace replaces the name's frame with a new 188 by 18 strip 25 rows lower, so the
            // subtitle is written into a frame of its own.
            cadre.emplace(tx - 94, py_ + 38, 188, 18);
            ecrit(t, Police::Sans, 11, TrC("image", sous[k]), tx, py_ + 46, allume ? hex(0x9CFFB4) : hex(0xD6DDE4), Ancre::Centre);
        }
        const ACadre cadre(x0 + 40.0f, 428, 240, 20);
        ecrit(t, Police::Sans, 11, TrC("image", "DIRECTION DE TIR"), x0 + 160.0f, 438, hex(0xC8D0D8), Ancre::Centre, 2.0f);
    }
    for (auto& p : t.px) p.a = 1;
    return t;
}

// The intro is 640 by 480, with the horizon at row 300 and the sun centred on it at x 470.
Toile intro() {
    Toile t(640, 480);
    const int horizon = 300;
    ciel(t, 0, horizon, hex(0x0C1030), hex(0x553058), hex(0xF08A42));
    // The glow has radius 120, and its alpha falls with the square of the distance from 0.6 at the
    // centre.
    t.formeF(380, 150, 560, horizon, [](float x, float y) { return dCercle(x, y, 470, 300, 120); },
             [](float x, float y) {
                 float d = std::hypot(x - 470.0f, y - 300.0f) / 120.0f;
                 return alpha(hex(0xFFC070), 0.6f * (1 - d) * (1 - d));
             });
    // The max with y-299 keeps the sun's disc of radius 32 above the sea line.
    t.formeF(430, 250, 510, horizon, [](float x, float y) { return std::max(dCercle(x, y, 470, 296, 32), y - 299.0f); },
             [](float, float y) { return melange(hex(0xFFF2C8), hex(0xFF9A40), (y - 264) / 36.0f); });
    nuages(t, 60, 280, alpha(hex(0x3A2040), 1), 0.35f, 91, 3.0f);
    nuages(t, 180, 290, alpha(hex(0xE07050), 1), 0.18f, 92, 4.0f);
    // Stars in the high sky.
    Hasard h(3);
    // Stars fill only the top 120 rows. Their alpha is scaled by 1-y/140, so at row 120 it is
    // about 0.14 of the random pick.
    for (int k = 0; k < 90; ++k) {
        float x = h.entre(0, 640), y = h.entre(0, 120);
        t.cercle(x, y, h.entre(0.4f, 0.9f), alpha(pal::blanc, h.entre(0.2f, 0.8f) * (1 - y / 140)));
    }
    merReflets(t, horizon, hex(0x040A18), hex(0x3A2A48), 470, hex(0xFFB060), 17);
    // The warship, seen from the side, black against the sunset.
    Coul ombre = hex(0x07080E);
    // b, the ship's waterline, equals the horizon row, so the silhouette rests on the sea.
    float b = 300;
    std::vector<Pt> coqueP = {{60, b - 6}, {78, b + 12}, {420, b + 12}, {452, b - 10}, {420, b - 12}, {70, b - 12}};
    t.polygone(coqueP, ombre);
    t.polygone({{130, b - 12}, {130, b - 22}, {360, b - 22}, {360, b - 12}}, ombre);
    t.polygone({{200, b - 22}, {205, b - 44}, {262, b - 44}, {268, b - 22}}, ombre);
    t.polygone({{222, b - 44}, {226, b - 66}, {246, b - 66}, {248, b - 44}}, ombre);
    t.polygone({{230, b - 66}, {234, b - 78}, {242, b - 78}, {244, b - 66}}, ombre);
    t.trait(238, b - 78, 238, b - 118, 2.2f, ombre);
    t.trait(226, b - 104, 252, b - 104, 1.6f, ombre);
    // Two thin stays run from the masthead, one toward the fore end and one toward the aft end of
    // the hull.
    t.trait(238, b - 118, 120, b - 14, 0.6f, alpha(ombre, 0.8f));
    t.trait(238, b - 118, 360, b - 22, 0.6f, alpha(ombre, 0.8f));
    t.polygone({{282, b - 22}, {286, b - 52}, {304, b - 52}, {308, b - 22}}, ombre);
    t.polygone({{286, b - 52}, {304, b - 52}, {306, b - 56}, {284, b - 56}}, hex(0x1A1416));
    // Turrets and their guns: two forward, one aft.
    for (auto [tx, dir] : {std::pair{370.0f, 1.0f}, std::pair{330.0f, 1.0f}, std::pair{150.0f, -1.0f}}) {
        // The turret at x 330 stands 8 px higher than the other two. With dir -1, the aft turret
        // at 150 points its two barrels to the left.
        float ty = tx == 330 ? b - 30 : b - 22;
        t.polygone({{tx - 16, ty}, {tx - 13, ty - 11}, {tx + 13, ty - 11}, {tx + 16, ty}}, ombre);
        t.trait(tx + dir * 8, ty - 6, tx + dir * 44, ty - 9, 2.4f, ombre);
        t.trait(tx + dir * 8, ty - 3, tx + dir * 44, ty - 5, 2.4f, ombre);
    }
    if (true) t.polygone({{312, b - 22}, {312, b - 30}, {348, b - 30}, {348, b - 22}}, ombre);
    // Smoke trailing from the funnel.
    for (int k = 0; k < 16; ++k) {
        // s runs from 0 to 1 across the 16 puffs. Each puff drifts up to 170 px left and 30 px up,
        // grows from radius 6 to 20, and fades from alpha 0.55 to 0.22, with a sine wobble of up
        // to 4 px.
        float s = k / 15.0f;
        t.cercle(292 - 170 * s + std::sin(k * 1.7f) * 4, b - 62 - 30 * s, 6 + 14 * s, alpha(hex(0x2A2230), 0.55f * (1 - s * 0.6f)));
    }
    // Lit portholes and a signal lamp.
    for (int k = 0; k < 14; ++k) t.cercle(100 + 22.0f * k, b + 2, 1.0f, alpha(hex(0xFFD27A), 0.8f));
    // The red signal lamp sits where the mast's crossbar meets it, at b-104.
    t.cercle(238, b - 104, 2.0f, hex(0xFF5040));
    // Wake and the dark water under the ship.
    for (int k = 0; k < 40; ++k) {
        // Forty wake dashes lie 10 px apart from x 60, and k%3 staggers their rows by 0, 1 or 2
        // px.
        float x = 60 + k * 10.0f;
        t.trait(x, b + 13 + (k % 3), x + 7, b + 13 + (k % 3), 1.0f, alpha(hex(0xFFC890), 0.25f));
    }
    // Title.
    grandTitre(t, Police::SerifGras, 76, "QuelVorn", 320, 70, 4, pal::laitonClair, hex(0x8A6420), hex(0x1A1006, 0.95f),
               alpha(hex(0xFFC070), 0.35f));
    const ACadre cadre(20, 116, 600, 24);
    ecritLueur(t, Police::SansGras, 13, TrC("image", "BATAILLE NAVALE  -  DIRECTION DE TIR"), 320, 128, hex(0xF2E2C0),
               alpha(hex(0x000000), 0.8f), 2, Ancre::Centre, 3.0f);
    // Link lines, each centred on its click area.
    t.boite(186, 388, 286, 40, 8, alpha(hex(0x02040A), 0.55f));
    // Two dark boxes sit behind the link lines; the second is narrower and 50 rows lower.
    t.boite(229, 438, 204, 40, 8, alpha(hex(0x02040A), 0.55f));
    // A language longer than the link's box is drawn smaller, within it.
    auto lien = [&t](const std::string& s, float cx, float cy, float largeur) {
        // The text is first set at size 15. While the mask is wider than the box less 12 px (in
        // the mask's scaled units), it is retried at 14, 13 and so on down to 8. The loop stops
        // after size 8 at the latest, so an overlong text stays at 8 even if it still overflows.
        Toile m = masqueTexte(Police::SansGras, 15, s);
        for (int taille = 14; m.W > (largeur - 12) * m.e && taille >= 8; --taille)
            m = masqueTexte(Police::SansGras, taille, s);
        Pt o = placeMasque(m, cx, cy, Ancre::Centre);
        const int e = m.e;
        // A dark copy, one scaled pixel down and right, is printed before the text as its shadow.
        imprime(t, m, static_cast<int>(o.x) + e, static_cast<int>(o.y) + e, [](int, int) { return Coul{0, 0, 0, 0.8f}; });
        imprime(t, m, static_cast<int>(o.x), static_cast<int>(o.y), [](int, int) { return hex(0xFFE2A0); });
        // o and the mask sizes are in scaled units, so dividing by e gives picture coordinates.
        // The underline runs the width of the text, 2.5 px below its box.
        const float gx = o.x / e, bas = (o.y + m.H) / e + 2.5f;
        t.trait(gx, bas, gx + static_cast<float>(m.W) / e, bas, 1.0f, alpha(hex(0xFFE2A0), 0.8f));
    };
    // The centres match the boxes: 192+137=329 is the middle of the 286-wide box starting at 186,
    // and 235+96=331 the middle of the 204-wide box starting at 229.
    lien(TrC("image", "zefscore : le site du jeu"), 192 + 137, 394 + 13, 286);
    lien(TrC("image", "nouvelles et mises à jour"), 235 + 96, 444 + 13, 204);
    // The cut corner gets a brass edge of its own; below it stays plain.
    t.pourChaque([](Coul& c, float x, float y) {
        // Only pixels right of 439.5 and below 393.5 are tested against the line from (639,394) to
        // (450,479). For the corner pixel (639,479), cote is 0*85 - 85*(-189) = 16065, which is
        // positive, so that pixel is filled dark.
        if (x < 439.5f || y < 393.5f) return;
        float cote = (x - 639.0f) * (479 - 394) - (y - 394.0f) * (450 - 639);  // > 0 below the diagonal
        if (cote > 0) c = hex(0x05070C);
    });
    // The brass stroke is drawn along the same diagonal after the fill, covering the stepped edge
    // left by the per-pixel test.
    t.trait(639, 394, 450, 479, 2.2f, pal::laiton);
    // The outer border columns and then the border rows are blended toward brass after the corner
    // is cut, so the frame runs through the dark corner too.
    t.pourChaque([](Coul& c, float x, float) {
        if (logique(x) == 0 || logique(x) == 639) c = melange(c, pal::laiton, 0.8f);
    });
    t.pourChaque([](Coul& c, float, float y) {
        if (logique(y) == 0 || logique(y) == 479) c = melange(c, pal::laiton, 0.8f);
    });
    for (auto& p : t.px) p.a = 1;
    return t;
}

// The message dialog can be any size: a brushed light face, a painted 20-row title strip with the
// name and two rivets, a raised bevel, and dark bottom and right edges.
Toile message(int w, int h) {
    Toile t(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The face gradient spans the full height, with y/(fh-1) going from 0 on the top row to 1 on
    // the last. Brushed noise pushes each pixel toward white or grey by at most 10%.
    t.remplitF([fh](float x, float y) {
        float brosse = fbm(x / 80.0f, y / 1.5f, 12, 3);
        Coul c = melange(hex(0xE8ECEF), hex(0xD6DCE1), y / (fh - 1));
        return melange(c, brosse > 0.5f ? pal::blanc : hex(0xB8C2CA), std::fabs(brosse - 0.5f) * 0.2f);
    });
    // Painted title strip.
    t.remplitF(0, 0, w, 20, [](float, float y) { return melange(hex(0x2E3843), hex(0x1B232C), y / 19.0f); });
    // A brass row at 20 and a darker row at 21 close off the title strip.
    t.remplit(0, 20, w, 1, pal::laiton);
    t.remplit(0, 21, w, 1, hex(0x5E4717));
    ecritGrave(t, Police::SerifGras, 12, "QuelVorn", fw / 2, 10, pal::laitonClair, Ancre::Centre, 1.2f, 0.8f);
    rivet(t, 10, 10, 2.4f);
    rivet(t, fw - 10, 10, 2.4f);
    relief(t, 0, 0, fw, fh, 2, 0.6f, false);
    // The bottom row and right column are darkened after the bevel, so they are drawn over it.
    t.remplit(0, h - 1, w, 1, hex(0x3A434C));
    t.remplit(w - 1, 0, 1, h, hex(0x3A434C));
    for (auto& p : t.px) p.a = 1;
    return t;
}

}  // namespace art
