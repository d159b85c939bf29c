/*
 * Draws the console's shared pieces: the tiling sea cell and the bare screen built from it, lit
 * seven-segment digits, the status-line glyphs, and metal, brass and lamp helpers that paint into
 * a canvas they are given. The pictures are layered the same way each time: a background is filled
 * pixel by pixel, a glow or shadow made with ombre is composed under the ink, then alpha is forced
 * to 1 so the result is opaque. ecran copies caseMer tile by tile and closes the grid with
 * couleurGrille, so every sea square matches. The metal helpers draw in place, usually a shadow
 * first, then the body, then a highlight.
 */
#include "decor.h"

#include <array>
#include <string>

#include "police.h"

namespace art {

// Colour of one pixel of the sea cell, built in layers: noise between the two sea colours, wave
// crests, fine grain, a sheen, and finally the grid line on the top row and left column.
Coul merCase(float x, float y) {
    // Periodic noise (period 32 px) so that the cell tiles without a seam.
    float n = fbm((x + 0.5f) / 8.0f, (y + 0.5f) / 8.0f, 101, 2, 4);
    // The mix weight is 0.2 plus 0.4 times the noise, so for noise within 0..1 the water never
    // reaches either end colour.
    Coul c = melange(pal::merProfonde, pal::merClaire, 0.2f + 0.4f * n);
    float vague = bruit((x + 0.5f) / 8.0f, (y + 0.5f) / 2.0f, 202, 4, 16);
    // Crests show only above 0.72, and grow by 1.6 per unit above it: a value of 0.85 gives a
    // weight of 0.208. borne caps the weight at 1.
    if (vague > 0.72f) c = melange(c, hex(0x2F6FA8), borne((vague - 0.72f) * 1.6f));
    // The grain is centred on zero, so at most 0.5 × 0.035 = 0.0175 goes toward white or toward
    // black.
    float grain = alea(x, y, 303) - 0.5f;
    c = melange(c, grain > 0 ? pal::blanc : pal::noir, std::fabs(grain) * 0.035f);
    // A faint sheen at the top of each cell gives the glass some depth.
    c = melange(c, hex(0x1A4A7A), 0.10f * (1.0f - y / 31.0f));
    // The top-left pixel lies on both lines and takes the stronger 0.85 mix, so the crossing of
    // two grid lines reads darker.
    const bool gauche = x < 0.5f, haut = y < 0.5f;
    if (gauche || haut) c = melange(c, pal::grille, (gauche && haut) ? 0.85f : 0.6f);
    // Opaque, so a tile copied onto the screen fully replaces what is under it.
    c.a = 1;
    return c;
}

Toile caseMer() {
    Toile t(kCase, kCase);
    t.remplitF([](float x, float y) { return merCase(x, y); });
    return t;
}

// The grid blended over the sea midway between its two colours, at the same 0.6 weight merCase
// gives a single edge pixel.
Coul couleurGrille() {
    Coul c = melange(melange(pal::merProfonde, pal::merClaire, 0.5f), pal::grille, 0.6f);
    c.a = 1;
    return c;
}

// The glass uses a radial vignette, v = 1 − 0.5 r². It is 1 at the centre (154, 147) and 0 in the
// corners, where dx = dy = 1. Noise darkens it by up to 8%.
Toile ecran() {
    Toile t(308, 294, pal::vitre);
    t.remplitF([](float x, float y) {
        float dx = (x - 154.0f) / 154.0f, dy = (y - 147.0f) / 147.0f;
        float v = borne(1.0f - 0.5f * (dx * dx + dy * dy));
        Coul c = melange(hex(0x02060B), hex(0x0A1C30), v);
        return melange(c, pal::noir, alea(x, y, 404) * 0.08f);
    });
    // Each tile carries its own top and left line, so only the right and bottom edges of the 9 x 9
    // grid are left open.
    Toile mer = caseMer();
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) t.copie(mer, kGrilleX + kCase * c, kGrilleY + kCase * r);
    Coul g = couleurGrille();
    // fin = 8 + 288 = 296 and bas = 3 + 288 = 291. Both closing lines are one pixel longer than
    // the grid, so together they cover the corner pixel (296, 291).
    int fin = kGrilleX + 9 * kCase, bas = kGrilleY + 9 * kCase;
    t.remplit(fin, kGrilleY, 1, bas - kGrilleY + 1, g);
    t.remplit(kGrilleX, bas, fin - kGrilleX + 1, 1, g);
    // Row numbers on the right, ticks on the left: a plotting table's rulers.
    for (int r = 0; r < 9; ++r) {
        // cy is the middle of row r: row 0 gives 19. The number is centred at x 302.5, right of
        // the closing line.
        int cy = kGrilleY + kCase * r + 16;
        ecrit(t, Police::SansGras, 11, std::to_string(r + 1), fin + 6.5f, cy, hex(0x5CE67E), Ancre::Centre);
        // A 4-pixel tick at each row's middle, and a 2-pixel tick at each row's top edge.
        t.remplit(2, cy, 4, 1, alpha(pal::grille, 1));
        t.remplit(4, kGrilleY + kCase * r, 2, 1, alpha(pal::grille, 1));
    }
    return t;
}

// Scanline stripes: the colour depends only on the row, and odd rows are darker.
Coul fondAfficheur(float x, float y) {
    Coul c = hex(0x06120C);
    if (logique(y) % 2 == 1) c = hex(0x051009);
    (void)x;
    return c;
}

// d indexes motifs directly, so it must be 0 to 9.
Toile chiffre(int d) {
    Toile t(16, 16);
    t.remplitF(fondAfficheur);
    // Segments a b c d e f g as capsules, slightly slanted like an old LED display.
    const std::array<std::array<float, 4>, 7> seg = {{{5.0f, 2.0f, 10.5f, 2.0f},
                                                      {12.0f, 3.0f, 12.0f, 7.0f},
                                                      {12.0f, 9.0f, 12.0f, 13.0f},
                                                      {5.0f, 14.0f, 10.5f, 14.0f},
                                                      {3.5f, 9.0f, 3.5f, 13.0f},
                                                      {3.5f, 3.0f, 3.5f, 7.0f},
                                                      {5.0f, 8.0f, 10.5f, 8.0f}}};
    // Bit s of motifs[d] lights segment s, in the order of the seg table above.
    const std::array<uint8_t, 10> motifs = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // Shifts x by 0.12 per pixel above row 8: at y 2 by +0.72, at y 14 by −0.72. The digits lean
    // right.
    auto penche = [](float x, float y) { return x + (8.0f - y) * 0.12f; };
    Toile lueur(16, 16);
    for (int s = 0; s < 7; ++s) {
        bool allume = motifs[d] & (1 << s);
        auto& q = seg[s];
        float ax = penche(q[0], q[1]), ay = q[1], bx = penche(q[2], q[3]), by = q[3];
        // Distance to the slanted segment minus 1.05, which gives a capsule about 2.1 pixels
        // thick.
        auto sdf = [=](float x, float y) { return dSegment(x, y, ax, ay, bx, by) - 1.05f; };
        // Lit segments also go onto lueur, which feeds both the glow and the core test below.
        // Unlit segments are drawn only on t, in a dim colour.
        if (allume) {
            t.forme(0, 0, 16, 16, sdf, hex(0x5CFF7E));
            lueur.forme(0, 0, 16, 16, sdf, hex(0x00FF40));
        } else {
            t.forme(0, 0, 16, 16, sdf, hex(0x0E2617));
        }
    }
    // Order matters: the background first, then the glow, then the digit on top, so the halo never
    // covers the segments.
    Toile halo = lueur.ombre(1, alpha(hex(0x20FF50), 0.45f));
    Toile res(16, 16);
    res.remplitF(fondAfficheur);
    res.compose(halo, 0, 0);
    res.compose(t, 0, 0);
    // Cores of lit segments a little whiter.
    for (size_t i = 0; i < res.px.size(); ++i) {
        res.px[i].a = 1;
        if (lueur.px[i].a > 0.95f) res.px[i] = melange(res.px[i], hex(0xCFFFD8), 0.25f);
    }
    // Keep the outer border exactly on the display colour so that digits sit on it seamlessly.
    res.pourChaque([](Coul& c, float x, float y) {
        const int i = logique(x), j = logique(y);
        if (i == 0 || i == 15 || j == 0 || j == 15) c = fondAfficheur(x, y);
    });
    return res;
}

namespace {

// 5 x 7 square capitals, doubled to 10 x 14: bold, square and readable on the status line.
const char* motifGlyphe(char c) {
    switch (c) {
        case 'A': return "#####" "#...#" "#...#" "#####" "#...#" "#...#" "#...#";
        case 'B': return "####." "#...#" "#...#" "####." "#...#" "#...#" "####.";
        case 'C': return "#####" "#...." "#...." "#...." "#...." "#...." "#####";
        case 'D': return "####." "#...#" "#...#" "#...#" "#...#" "#...#" "####.";
        case 'E': return "#####" "#...." "#...." "####." "#...." "#...." "#####";
        case 'F': return "#####" "#...." "#...." "####." "#...." "#...." "#....";
        case 'G': return "#####" "#...." "#...." "#.###" "#...#" "#...#" "#####";
        case 'H': return "#...#" "#...#" "#...#" "#####" "#...#" "#...#" "#...#";
        case 'I': return "#####" "..#.." "..#.." "..#.." "..#.." "..#.." "#####";
        case 'J': return "....#" "....#" "....#" "....#" "#...#" "#...#" "#####";
        case 'K': return "#...#" "#..#." "#.#.." "##..." "#.#.." "#..#." "#...#";
        case 'L': return "#...." "#...." "#...." "#...." "#...." "#...." "#####";
        case 'M': return "#...#" "##.##" "#.#.#" "#.#.#" "#...#" "#...#" "#...#";
        case 'N': return "#...#" "##..#" "#.#.#" "#..##" "#...#" "#...#" "#...#";
        case 'O': return "#####" "#...#" "#...#" "#...#" "#...#" "#...#" "#####";
        case 'P': return "#####" "#...#" "#...#" "#####" "#...." "#...." "#....";
        case 'Q': return "#####" "#...#" "#...#" "#...#" "#.#.#" "#..#." "###.#";
        case 'R': return "#####" "#...#" "#...#" "#####" "#.#.." "#..#." "#...#";
        case 'S': return ".####" "#...." "#...." ".###." "....#" "....#" "####.";
        case 'T': return "#####" "..#.." "..#.." "..#.." "..#.." "..#.." "..#..";
        case 'U': return "#...#" "#...#" "#...#" "#...#" "#...#" "#...#" "#####";
        case 'V': return "#...#" "#...#" "#...#" "#...#" "#...#" ".#.#." "..#..";
        case 'W': return "#...#" "#...#" "#...#" "#.#.#" "#.#.#" "##.##" "#...#";
        case 'X': return "#...#" "#...#" ".#.#." "..#.." ".#.#." "#...#" "#...#";
        case 'Y': return "#...#" "#...#" ".#.#." "..#.." "..#.." "..#.." "..#..";
        case 'Z': return "#####" "....#" "...#." "..#.." ".#..." "#...." "#####";
        case '0': return "#####" "#...#" "#..##" "#.#.#" "##..#" "#...#" "#####";
        case '1': return "..#.." ".##.." "..#.." "..#.." "..#.." "..#.." ".###.";
        case '2': return "#####" "....#" "....#" "#####" "#...." "#...." "#####";
        case '3': return "#####" "....#" "....#" ".####" "....#" "....#" "#####";
        case '4': return "#...#" "#...#" "#...#" "#####" "....#" "....#" "....#";
        case '5': return "#####" "#...." "#...." "#####" "....#" "....#" "#####";
        case '6': return "#####" "#...." "#...." "#####" "#...#" "#...#" "#####";
        case '7': return "#####" "....#" "....#" "...#." "..#.." "..#.." "..#..";
        case '8': return "#####" "#...#" "#...#" "#####" "#...#" "#...#" "#####";
        case '9': return "#####" "#...#" "#...#" "#####" "....#" "....#" "#####";
        case '\'': return "..##." "..##." "..#.." ".#..." "....." "....." ".....";
        case '_': return "....." "....." "....." "....." "....." "....." "#####";
        case kCurseur: return "#####" "#####" "#####" "#####" "#####" "#####" "#####";
        default: return "....." "....." "....." "....." "....." "....." ".....";
    }
}

}  // namespace

// Each ink dot becomes a 2 x 2 block at (2 + 2k, 1 + 2r), so ink spans columns 2 to 11 and rows 1
// to 14 of the 14 x 16 cell.
Toile glyphe(char c) {
    Toile encre(14, 16);
    const char* m = motifGlyphe(c);
    for (int r = 0; r < 7; ++r)
        for (int k = 0; k < 5; ++k)
            if (m[r * 5 + k] == '#') encre.remplit(2 + 2 * k, 1 + 2 * r, 2, 2, pal::phosphoreVif);
    Toile t(14, 16, pal::statut);
    t.compose(encre.ombre(1, alpha(hex(0x2CFF5A), 0.5f)), 0, 0);
    t.compose(encre, 0, 0);
    t.remplit(13, 0, 1, 16, pal::statut);  // overlapped by the next character
    // The glow can spread one pixel past the ink, so both outer columns are reset to the status
    // colour.
    t.remplit(0, 0, 1, 16, pal::statut);
    for (auto& p : t.px) p.a = 1;
    return t;
}

void acier(Toile& t, int x, int y, int w, int h, Coul base, uint32_t graine, float grain) {
    t.remplitF(x, y, w, h, [=](float i, float j) {
            float brosse = fbm(i / 90.0f, j / 1.6f, graine, 3);
            float fin = alea(i, j, graine + 7) - 0.5f;
            float tache = fbm(i / 40.0f, j / 40.0f, graine + 13, 3);
            Coul c = melange(assombrit(base, 0.12f), eclaircit(base, 0.10f), brosse);
            c = melange(c, assombrit(base, 0.25f), lisse(0.6f, 0.9f, tache) * 0.35f);
            c = melange(c, fin > 0 ? pal::blanc : pal::noir, std::fabs(fin) * 0.06f * grain);
            c.a = 1;
            return c;
        });
}

// Bevel inside the rectangle's edges. d is the pixel centre's distance to the nearest edge.
// Strength falls linearly from force at the edge to 0 at ep: with ep 3 and force 0.5, d 1 gives
// 0.333. Pixels deeper than ep come back fully transparent.
void relief(Toile& t, float x, float y, float w, float h, float ep, float force, bool enfonce) {
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    t.peint(x0, y0, static_cast<int>(x + w) - x0, static_cast<int>(y + h) - y0, [=](float i, float j) {
        float dg = i + 0.5f - x, dd = x + w - (i + 0.5f), dh = j + 0.5f - y, db = y + h - (j + 0.5f);
        float d = std::min(std::min(dg, dd), std::min(dh, db));
        if (d > ep) return Coul{0, 0, 0, 0};
        // Top and left edges are light, bottom and right dark; enfonce swaps them for a sunken
        // look. Where two distances tie, as on the corner diagonals, the light side wins.
        bool clair = (d == dh || d == dg);
        if (enfonce) clair = !clair;
        float a = force * (1.0f - d / ep);
        return clair ? Coul{1, 1, 1, 0.7f * a} : Coul{0, 0, 0, a};
    });
}

// Two linear halves: 0 is dark brass, 0.5 is brass, 1 is light brass. Inputs outside 0..1 are
// clamped first.
Coul laitonProfil(float v) {
    v = borne(v);
    if (v < 0.5f) return melange(pal::laitonSombre, pal::laiton, v * 2);
    return melange(pal::laiton, pal::laitonClair, (v - 0.5f) * 2);
}

// A soft shadow offset down-right, then a dome lit from the top left: l = 0.75 at the centre,
// falling toward the bottom right and the rim. A pale dot marks the highlight.
void rivet(Toile& t, float cx, float cy, float r) {
    t.forme(cx - r - 2, cy - r - 2, cx + r + 3, cy + r + 3,
            [=](float x, float y) { return dCercle(x, y, cx + 0.7f, cy + 0.9f, r + 0.4f); }, Coul{0, 0, 0, 0.55f});
    t.formeF(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
             [=](float x, float y) { return dCercle(x, y, cx, cy, r); },
             [=](float x, float y) {
                 float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
                 float l = borne(0.75f - 0.55f * (dx + dy) * 0.7f - 0.25f * (dx * dx + dy * dy));
                 return laitonProfil(l);
             });
    t.cercle(cx - r * 0.35f, cy - r * 0.35f, r * 0.32f, Coul{1, 0.97f, 0.85f, 0.8f});
}

// A steel disc shaded along the diagonal, with a slot 1.6 r long through the centre. angle is in
// radians.
void visPlate(Toile& t, float cx, float cy, float r, float angle) {
    t.cercle(cx + 0.6f, cy + 0.8f, r + 0.3f, Coul{0, 0, 0, 0.5f});
    t.formeF(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1,
             [=](float x, float y) { return dCercle(x, y, cx, cy, r); },
             [=](float x, float y) {
                 float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
                 return melange(pal::acierClair, hex(0x2A323B), borne(0.5f + 0.45f * (dx + dy)));
             });
    float ux = std::cos(angle) * r * 0.8f, uy = std::sin(angle) * r * 0.8f;
    t.trait(cx - ux, cy - uy, cx + ux, cy + uy, 1.1f, hex(0x11161B));
}

// x, y, w, h is the opening; the frame extends ep beyond it on every side, with its outer corners
// rounded by 0.9 ep.
void cadreLaiton(Toile& t, float x, float y, float w, float h, float ep) {
    float ox = x - ep, oy = y - ep, ow = w + 2 * ep, oh = h + 2 * ep;
    float cx = ox + ow / 2, cy = oy + oh / 2;
    // Shadow of the frame on the panel.
    t.forme(ox, oy, ox + ow + 3, oy + oh + 3,
            [=](float px_, float py_) { return dBoite(px_, py_, cx + 1.5f, cy + 2.0f, ow / 2, oh / 2, ep * 0.9f); },
            Coul{0, 0, 0, 0.45f});
    t.formeF(
        ox, oy, ox + ow, oy + oh,
        [=](float px_, float py_) {
            float dOut = dBoite(px_, py_, cx, cy, ow / 2, oh / 2, ep * 0.9f);
            float dIn = dBoite(px_, py_, x + w / 2, y + h / 2, w / 2, h / 2, 0);
            // Inside the outer box and outside the opening: a ring.
            return std::max(dOut, -dIn);
        },
        [=](float i, float j) {
            float px_ = i + 0.5f, py_ = j + 0.5f;
            float dOut = -dBoite(px_, py_, cx, cy, ow / 2, oh / 2, ep * 0.9f);
            float u = borne(dOut / ep);  // 0 outer edge, 1 inner edge
            // u runs from 0 at the outer edge to 1 at the opening, so the sine peaks at mid-width
            // and the frame looks rounded.
            float bombe = std::sin(u * 3.14159f);
            // Light from the top left.
            float dh = py_ - oy, db = oy + oh - py_, dg = px_ - ox, dd = ox + ow - px_;
            float m = std::min(std::min(dh, db), std::min(dg, dd));
            // Sides are found in the order top, left, right, bottom. In the middle of the top side
            // v = 0.25 + 0.5 + 0.3 = 1.05, which laitonProfil clamps to full highlight.
            float cote = (m == dh) ? 0.3f : (m == dg) ? 0.15f : (m == dd) ? -0.15f : -0.3f;
            float v = 0.25f + 0.5f * bombe + cote + (alea(i, j, 55) - 0.5f) * 0.08f;
            return laitonProfil(v);
        });
    // A thin dark line where the frame meets the glass.
    t.forme(x - 1, y - 1, x + w + 1, y + h + 1,
            [=](float px_, float py_) {
                float dIn = dBoite(px_, py_, x + w / 2, y + h / 2, w / 2, h / 2, 0);
                // Negative only where 0 < dIn < 1: a one-pixel band just outside the opening.
                return std::max(dIn - 1.0f, -dIn);
            },
            Coul{0.05f, 0.04f, 0.02f, 0.9f});
}

// When lit, a halo of radius 2.4 r is drawn first. Its alpha falls as 0.55 (1 − d)², from 0.55 at
// the centre to 0 at its edge. The bezel and lens go over it.
void lampe(Toile& t, float cx, float cy, float r, Coul teinte, bool allumee) {
    if (allumee) {
        float R = r * 2.4f;
        t.formeF(cx - R, cy - R, cx + R, cy + R, [=](float x, float y) { return dCercle(x, y, cx, cy, R); },
                 [=](float x, float y) {
                     float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / R;
                     return alpha(teinte, 0.55f * (1 - d) * (1 - d));
                 });
    }
    t.cercle(cx, cy, r + 1.6f, hex(0x14181D));
    t.anneau(cx, cy, r + 1.0f, 1.0f, pal::acierClair);
    t.formeF(cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return dCercle(x, y, cx, cy, r); },
             [=](float x, float y) {
                 float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
                 // A lit lens is pale in the middle, reaches the tint by 0.7 of the radius, and
                 // darkens from 0.75 to the rim. An unlit lens is the tint darkened by 78%, with a
                 // plain gradient.
                 if (allumee) {
                     Coul c = melange(eclaircit(teinte, 0.75f), teinte, lisse(0.0f, 0.7f, d));
                     return melange(c, assombrit(teinte, 0.3f), lisse(0.75f, 1.0f, d));
                 }
                 Coul sombre = assombrit(teinte, 0.78f);
                 return melange(eclaircit(sombre, 0.08f), assombrit(sombre, 0.4f), d);
             });
    t.cercle(cx - r * 0.35f, cy - r * 0.4f, r * 0.28f, Coul{1, 1, 1, allumee ? 0.7f : 0.35f});
}

}  // namespace art
