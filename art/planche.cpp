// The sprite sheet: every small picture the board copies during a game.
#include <cstdio>
#include <cstdlib>

#include "art.h"
#include "decor.h"
#include "navires.h"
#include "police.h"
#include "langue.h"

namespace art {

Coul fondBarreH(float y) {
    float v = y / 50.0f;
    Coul c = melange(hex(0x47535F), hex(0x29323B), v);
    if (logique(y) == 0) c = hex(0x5C6977);
    if (logique(y) == 50) c = hex(0x161B21);
    return c;
}

Coul fondBarreV(float x, float y) {
    // A rounded column: lighter in the middle, darker at both sides.
    float u = (x + 0.5f) / 40.0f;
    float bombe = std::sin(u * 3.14159f);
    Coul c = melange(hex(0x232B34), hex(0x4A5663), bombe);
    (void)y;
    return c;
}

namespace {

// Image and mask side by side, pixel by pixel: f(x, y, image pixel, mask pixel).
template <class F>
void parMasque(Toile& image, Toile& masque, F f) {
    image.pourChaque([&](Coul& c, float x, float y) { f(x, y, c, masque.at(indice(x), indice(y))); });
}

// Darkens the picture's one-pixel border, a little window's frame.
void assombritBords(Toile& t, float force) {
    t.pourChaque([&t, force](Coul& c, float x, float y) {
        const int i = logique(x), j = logique(y);
        // The corners get both sides'.
        if (j == 0 || j == t.h - 1) c = melange(c, pal::noir, force);
        if (i == 0 || i == t.w - 1) c = melange(c, pal::noir, force);
    });
}

Toile toileBarreH(int w, int h, int dy) {
    Toile t(w, h);
    t.remplitF([dy](float, float y) { return fondBarreH(y + dy); });
    return t;
}

Toile toileBarreV(int w, int h, int dx, int dy) {
    Toile t(w, h);
    t.remplitF([dx, dy](float x, float y) { return fondBarreV(x + dx, y + dy); });
    return t;
}

// A steel plate with its bevel: the face of most buttons.
void plaque(Toile& t, float x, float y, float w, float h, float r, uint32_t graine, bool enfonce) {
    float cx = x + w / 2, cy = y + h / 2;
    t.forme(x, y, x + w + 2, y + h + 2,
            [=](float px_, float py_) { return dBoite(px_, py_, cx + 1, cy + 1.2f, w / 2, h / 2, r); },
            Coul{0, 0, 0, enfonce ? 0.25f : 0.5f});
    Toile acierT(t.w, t.h);
    acier(acierT, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w) + 1, static_cast<int>(h) + 1,
          enfonce ? hex(0x3C4753) : hex(0x56636F), graine);
    t.formeF(x, y, x + w, y + h, [=](float px_, float py_) { return dBoite(px_, py_, cx, cy, w / 2, h / 2, r); },
             [&](float i, float j) { return acierT.en(i, j); });
    // Bevel from the distance to the edge.
    t.formeF(x, y, x + w, y + h, [=](float px_, float py_) { return dBoite(px_, py_, cx, cy, w / 2, h / 2, r); },
             [=](float i, float j) {
                 float px_ = i + 0.5f, py_ = j + 0.5f;
                 float d = -dBoite(px_, py_, cx, cy, w / 2, h / 2, r);
                 float a = borne(1.0f - d / 2.2f);
                 bool haut = (py_ - y) < (y + h - py_) - (px_ - x < x + w - px_ ? 0 : 0);
                 bool gauche = (px_ - x) < (x + w - px_);
                 float lum = (haut ? 0.6f : -0.7f) + (gauche ? 0.2f : -0.2f);
                 if (enfonce) lum = -lum * 0.8f;
                 return lum > 0 ? Coul{1, 1, 1, a * lum * 0.55f} : Coul{0, 0, 0, a * -lum * 0.6f};
             });
}

Toile boutonCommande(int j, bool second) {
    Toile t = toileBarreH(92, 51, 0);
    const char* noms[] = {TrC("image", "CARTE"), TrC("image", "COMBAT"), TrC("image", "FLOTTE")};
    int dec = second ? 1 : 0;
    // Recess in the bar, then the plate.
    t.boite(1.5f, 1.5f, 89, 48, 6, hex(0x10151A));
    plaque(t, 3.0f + dec, 3.0f + dec, 85, 43, 5, 900 + j, second);
    for (float sx : {8.0f, 84.0f})
        for (float sy : {8.0f, 42.0f}) visPlate(t, sx + dec, sy + dec, 1.8f, 0.6f + sx * 0.1f + sy);
    lampe(t, 18.0f + dec, 25.0f + dec, 5.5f, second ? hex(0x39FF6A) : hex(0x2ED158), second);
    // Engraved name, centred between the lamp and the plate's right edge; the lit view gets a phosphor glow on
    // its letters.
    const ACadre cadre(27.0f + dec, 3.0f + dec, 58, 43);
    float cx = 56.0f + dec, cy = 25.0f + dec;
    if (second)
        ecritLueur(t, Police::SansGras, 12, noms[j - 1], cx, cy, hex(0xB8FFC8), alpha(hex(0x20FF60), 0.8f), 2,
                   Ancre::Centre, 0.6f);
    else
        ecritGrave(t, Police::SansGras, 12, noms[j - 1], cx, cy, hex(0xE6EBEF), Ancre::Centre, 0.6f);
    return t;
}

// A round red push button in its yellow and black guard, its name on a dark plate below it.
Toile boutonAlerte(bool allume) {
    Toile t = toileBarreH(48, 48, 1);
    t.boite(1, 1, 46, 46, 7, hex(0x10151A));
    plaque(t, 2.5f, 2.5f, 43, 43, 6, 777, false);
    const float cx = 24, cy = 19;
    t.formeF(0, 0, 48, 48, [=](float x, float y) { return std::fabs(dCercle(x, y, cx, cy, 14.6f)) - 1.9f; },
             [=](float x, float y) {
                 float a = std::atan2(y + 0.5f - cy, x + 0.5f - cx);
                 bool raie = static_cast<int>(std::floor((a + 3.14159f) / 3.14159f * 8)) % 2 == 0;
                 return raie ? hex(0xE0B52E) : hex(0x16181A);
             });
    t.cercle(cx, cy, 12.6f, hex(0x0E0F10));
    float dec = allume ? 0.6f : 0.0f;
    Coul base = allume ? hex(0xFF3B30) : hex(0x6A1A14);
    if (allume) {
        t.formeF(0, 0, 48, 48, [=](float x, float y) { return dCercle(x, y, cx, cy, 12.5f); },
                 [=](float x, float y) {
                     float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / 12.5f;
                     return alpha(hex(0xFF5A3A), 0.5f * (1 - d));
                 });
    }
    const float r = 11.2f;
    t.formeF(0, 0, 48, 48, [=](float x, float y) { return dCercle(x, y, cx + dec, cy + dec, r); },
             [=](float x, float y) {
                 float dx = (x + 0.5f - cx - dec) / r, dy = (y + 0.5f - cy - dec) / r;
                 float l = borne(0.55f - 0.35f * (dx + dy) - 0.25f * (dx * dx + dy * dy));
                 return melange(assombrit(base, 0.55f), eclaircit(base, allume ? 0.45f : 0.15f), l);
             });
    t.forme(0, 0, 48, 48, [=](float x, float y) { return dEllipse(x, y, cx - 4 + dec, cy - 4 + dec, 5.0f, 3.0f); },
            Coul{1, 1, 1, allume ? 0.55f : 0.22f});
    // The name plate, lit from within when the fleet is ready.
    t.boite(3.5f, 35, 41, 11, 2.5f, hex(0x07090B));
    Coul texte = allume ? hex(0xFFE6A8) : hex(0xC9D3DC);
    const ACadre cadre(3.5f, 35, 41, 11, 1);
    ecrit(t, Police::SansGras, 11, TrC("image", "ALERTE"), 24, 40.5f, texte, Ancre::Centre, -0.2f);
    return t;
}

Toile interrupteur(bool allume) {
    Toile t = toileBarreH(26, 30, 10);
    t.boite(0.5f, 0.5f, 25, 29, 3, hex(0x0F1317));
    plaque(t, 1.5f, 1.5f, 23, 27, 3, 333, false);
    // Square lens on top, toggle below.
    t.boite(4, 4, 18, 13, 2, hex(0x0B0C0D));
    t.formeF(4, 4, 22, 17, [](float x, float y) { return dBoite(x, y, 13, 10.5f, 8, 5.5f, 1.5f); },
             [allume](float x, float y) {
                 float dx = (x + 0.5f - 13) / 8, dy = (y + 0.5f - 10.5f) / 5.5f;
                 float v = borne(1 - 0.5f * (dx * dx + dy * dy));
                 return allume ? melange(hex(0xFF7A1E), hex(0xFFE9A0), v * v)
                               : melange(hex(0x2A0E06), hex(0x5A2410), v * 0.6f);
             });
    t.trait(6, 6.5f, 20, 6.5f, 1, Coul{1, 1, 1, allume ? 0.6f : 0.18f});
    t.boite(9, 20, 8, 6, 1.5f, hex(0x14181C));
    t.boite(10, 20.5f, 6, 3, 1, allume ? pal::acierClair : hex(0x4A5561));
    return t;
}

Toile marque(bool dispo) {
    Toile t = toileBarreH(10, 9, 40);
    t.boite(0.5f, 0.5f, 9, 8, 2, hex(0x0C0F12));
    t.formeF(1.5f, 1.5f, 8.5f, 7.5f, [](float x, float y) { return dBoite(x, y, 5, 4.5f, 3.5f, 3, 1.2f); },
             [dispo](float, float y) {
                 Coul c = dispo ? hex(0x4CFF74) : hex(0x17301D);
                 return y < 4 ? eclaircit(c, dispo ? 0.35f : 0.05f) : c;
             });
    return t;
}

// Option buttons of the vertical bar, each drawn for its one place on the bar.
Toile option(int quoi, bool actif, int w, int h, int dx, int dy) {
    Toile t = toileBarreV(w, h, dx, dy);
    t.boite(0.5f, 0.5f, w - 1.0f, h - 1.0f, 4, hex(0x0F1317));
    plaque(t, 1.5f, 1.5f, w - 3.0f, h - 3.0f, 3.5f, 500 + quoi, actif);
    float d = actif ? 0.7f : 0.0f;
    Coul icone = actif ? hex(0x7CFF96) : hex(0x1C232A);
    Coul halo = alpha(hex(0x20FF60), 0.7f);
    Toile ic(w, h);
    float cx = w / 2.0f + d, cy = h / 2.0f + d;
    if (quoi == 0) {  // keep on top: two stacked windows
        ic.boite(cx - 10, cy - 4, 12, 10, 1.5f, alpha(icone, 0.55f));
        ic.boite(cx - 3, cy - 8, 13, 11, 1.5f, icone);
        ic.boite(cx - 1.5f, cy - 5, 10, 6.5f, 1, actif ? hex(0x0C3A18) : hex(0x56636F));
    } else if (quoi == 1) {  // sound: a loudspeaker, with waves when on
        ic.polygone({{cx - 10, cy - 3}, {cx - 6, cy - 3}, {cx - 1, cy - 8}, {cx - 1, cy + 8}, {cx - 6, cy + 3},
                     {cx - 10, cy + 3}},
                    icone);
        if (actif) {
            for (int k = 0; k < 2; ++k) {
                float r = 5.0f + 4.0f * k;
                ic.forme(0, 0, w, h,
                         [=](float x, float y) {
                             float an = std::fabs(std::atan2(y - cy, x - (cx - 1)));
                             return std::max(std::fabs(dCercle(x, y, cx - 1, cy, r)) - 0.9f, (an - 0.8f) * r);
                         },
                         icone);
            }
        } else {
            ic.trait(cx + 3, cy - 4, cx + 10, cy + 4, 1.6f, hex(0x7A1C14));
            ic.trait(cx + 3, cy + 4, cx + 10, cy - 4, 1.6f, hex(0x7A1C14));
        }
    } else {  // help: a question mark
        Toile m = masqueTexte(Police::SansGras, 17, "?");
        Pt o = placeMasque(m, cx, cy, Ancre::Centre);
        imprime(ic, m, static_cast<int>(o.x), static_cast<int>(o.y), [icone](float, float) { return icone; });
    }
    if (actif) t.compose(ic.ombre(2, halo), 0, 0);
    else {
        // Unlit: the symbol is engraved.
        Toile clair = ic;
        for (auto& p : clair.px) p = Coul{1, 1, 1, p.a * 0.25f};
        t.compose(clair, 0, 1);
    }
    t.compose(ic, 0, 0);
    return t;
}

// A miss: splash rings spreading on the water, hollow in the middle where the shell went in.
Toile marqueurRate() {
    Toile m(32, 32);
    for (int k = 1; k < 3; ++k) {
        float r = 4.0f + 4.5f * k;
        float a = 1.0f - 0.2f * k;
        m.forme(0, 0, 32, 32,
                [=](float x, float y) { return std::fabs(dEllipse(x, y, 16.5f, 17, r, r * 0.8f)) - 0.75f; },
                alpha(pal::ecume, a));
    }
    Hasard h(71);
    for (int k = 0; k < 9; ++k) {
        float an = h.entre(0, 6.283f), r = h.entre(6, 12);
        m.cercle(16.5f + std::cos(an) * r, 17 + std::sin(an) * r * 0.8f, h.entre(0.6f, 1.2f), alpha(pal::ecume, 0.85f));
    }
    Toile t = caseMer();
    t.compose(m.ombre(2, alpha(hex(0x9FD8FF), 0.35f)), 0, 0);
    t.compose(m, 0, 0);
    return t;
}

// Flames from a distance field, yellow at the heart and red at the edge.
void flammes(Toile& t, float cx, float cy, float r, uint32_t graine) {
    t.formeF(cx - r * 2, cy - r * 2.5f, cx + r * 2, cy + r * 1.5f,
             [=](float x, float y) {
                 float dy = y - cy;
                 float etire = dy < 0 ? 1.0f + (-dy / r) * 0.9f : 1.0f;
                 float n = bruit(x / 3.0f, y / 2.0f, graine) * 0.9f;
                 return std::hypot((x - cx) * etire, dy * 0.75f) - r * (0.75f + n * 0.5f);
             },
             [=](float x, float y) {
                 float d = std::hypot(x + 0.5f - cx, (y + 0.5f - cy) * 0.9f) / r;
                 Coul c = melange(hex(0xFFF4C0), pal::feuClair, lisse(0.0f, 0.45f, d));
                 c = melange(c, pal::feu, lisse(0.35f, 0.95f, d));
                 return melange(c, hex(0xB81E0A), lisse(0.9f, 1.4f, d));
             });
}

// A hit: the burning wreck under a charred X, the board's own mark for a hit, so that it reads by its shape
// alone (a miss is rings, a radar contact a disc in a cross of ticks, the fire on a ship a tall flame).
Toile marqueurTouche() {
    Toile t = caseMer();
    // Glow of the fire on the water.
    t.formeF(0, 0, 32, 32, [](float x, float y) { return dCercle(x, y, 16.5f, 17, 15); },
             [](float x, float y) {
                 float d = std::hypot(x + 0.5f - 16.5f, y + 0.5f - 17.0f) / 15.0f;
                 return alpha(hex(0xFF6A20), 0.45f * (1 - d) * (1 - d));
             });
    // Broken hull, listing.
    std::vector<Pt> epave = {{5, 20}, {12, 15}, {20, 14}, {27, 17}, {25, 23}, {14, 25}, {7, 24}};
    t.polygone(epave, hex(0x0B0D10));
    std::vector<Pt> pont = {{8, 20.5f}, {13, 17}, {20, 16.5f}, {24.5f, 18.5f}, {23, 21.5f}, {14, 23}, {9, 22.5f}};
    t.polygone(pont, hex(0x3A3430));
    // The X: two burning bars corner to corner, outlined in black.
    auto croix = [](float x, float y, float demi) {
        return std::min(dSegment(x, y, 6.5f, 6.5f, 26.5f, 26.5f), dSegment(x, y, 26.5f, 6.5f, 6.5f, 26.5f)) - demi;
    };
    t.forme(0, 0, 32, 32, [&](float x, float y) { return croix(x, y, 4.2f); }, hex(0x140604));
    t.formeF(0, 0, 32, 32, [&](float x, float y) { return croix(x, y, 2.6f); },
             [](float x, float y) {
                 float d = std::hypot(x + 0.5f - 16.5f, y + 0.5f - 16.5f) / 14.0f;
                 Coul c = melange(hex(0xFFF4C0), pal::feuClair, lisse(0.0f, 0.4f, d));
                 return melange(c, pal::feu, lisse(0.35f, 1.0f, d));
             });
    flammes(t, 16.5f, 15.5f, 3.2f, 17);
    return t;
}

// A radar contact: a lit blip in its ring, and four ticks that set it in a sighting cross.
Toile marqueurRadar() {
    Toile t = caseMer();
    t.formeF(0, 0, 32, 32, [](float x, float y) { return dCercle(x, y, 16.5f, 16.5f, 14); },
             [](float x, float y) {
                 float d = std::hypot(x + 0.5f - 16.5f, y + 0.5f - 16.5f) / 14.0f;
                 return alpha(hex(0x18FF48), 0.35f * std::pow(1 - d, 2.2f));
             });
    t.anneau(16.5f, 16.5f, 10.0f, 1.6f, hex(0x36FF66));
    for (int k = 0; k < 4; ++k) {
        const float dx = k == 0 ? 1.0f : k == 1 ? -1.0f : 0.0f, dy = k == 2 ? 1.0f : k == 3 ? -1.0f : 0.0f;
        t.trait(16.5f + dx * 12.0f, 16.5f + dy * 12.0f, 16.5f + dx * 15.5f, 16.5f + dy * 15.5f, 2.4f, hex(0x36FF66));
    }
    t.formeF(0, 0, 32, 32, [](float x, float y) { return dCercle(x, y, 16.5f, 16.5f, 4.0f); },
             [](float x, float y) {
                 float d = std::hypot(x + 0.5f - 16.5f, y + 0.5f - 16.5f) / 4.0f;
                 return melange(hex(0xE8FFEC), hex(0x2CFF5C), lisse(0.1f, 1.0f, d));
             });
    return t;
}

// Fire drawn over the player's ship: a hard-edged blob (the mask says where).
// A tall flame with a charred rim, so that its outline reads on the grey ship without its colour.
void feuMasque(Toile& image, Toile& masque) {
    auto sdf = [](float x, float y) {
        float corps = dCercle(x, y, 16, 21, 8.0f);
        float pointe = dPolygone(x, y, {{8.5f, 19}, {16, 0.5f}, {23.5f, 19}});
        float langue1 = dPolygone(x, y, {{8, 22}, {4, 9}, {12.5f, 16}});
        float langue2 = dPolygone(x, y, {{19.5f, 16}, {28, 8}, {24, 22}});
        return std::min(std::min(corps, pointe), std::min(langue1, langue2)) +
               (bruit(x / 2.5f, y / 2.5f, 88) - 0.5f) * 1.6f;
    };
    parMasque(image, masque, [&](float x, float y, Coul& im, Coul& ma) {
        const float d0 = sdf(x + 0.5f, y + 0.5f);
        bool dedans = d0 < 0;
        ma = dedans ? pal::noir : pal::blanc;
        if (!dedans) {
            im = pal::noir;
            return;
        }
        float d = std::hypot(x + 0.5f - 16.0f, (y + 0.5f - 20.0f) * 0.9f) / 13.0f;
        float n = bruit(x / 3.0f, y / 2.0f, 99);
        Coul c = melange(hex(0xFFF6C8), pal::feuClair, lisse(0.0f, 0.35f, d + n * 0.2f));
        c = melange(c, pal::feu, lisse(0.3f, 0.8f, d + n * 0.25f));
        c = melange(c, hex(0x8E1A08), lisse(0.75f, 1.3f, d + n * 0.2f));
        c = melange(c, hex(0x2A0602), lisse(-1.6f, -0.6f, d0));
        c.a = 1;
        im = c;
    });
}

// The keyboard cursor, 38 x 38 around a cell that starts 3 pixels in: four phosphor corner brackets on a dark
// rim, joined by a dotted line along the cell's edge. Drawn masked, so the cell shows through.
void curseurClavier(Toile& image, Toile& masque) {
    constexpr int n = 38;
    constexpr float bras = 12.0f, ep = 3.0f, bord = 1.5f;
    // The four brackets, each two bars from a corner, as one distance field.
    auto crochets = [=](float x, float y) {
        float d = 1e9f;
        for (int coin = 0; coin < 4; ++coin) {
            const float cx = coin & 1 ? n - bord : bord, cy = coin & 2 ? n - bord : bord;
            const float sx = coin & 1 ? -1.0f : 1.0f, sy = coin & 2 ? -1.0f : 1.0f;
            const float barreX = dBoite(x, y, cx + sx * bras / 2, cy + sy * ep / 2, bras / 2, ep / 2);
            const float barreY = dBoite(x, y, cx + sx * ep / 2, cy + sy * bras / 2, ep / 2, bras / 2);
            d = std::min(d, std::min(barreX, barreY));
        }
        return d;
    };
    parMasque(image, masque, [&](float fx, float fy, Coul& im, Coul& ma) {
            const float px = fx + 0.5f, py = fy + 0.5f;
            const int x = logique(fx), y = logique(fy);
            const float d = crochets(px, py);
            // One pixel of dark rim keeps the green readable on the sea, on a ship and on the fire.
            const bool crochet = d < 1.0f;
            // Every other pixel of the cell's own edge: a frame the sea still shows through.
            const bool surLeBord = (x == 2 || x == n - 3 || y == 2 || y == n - 3) && x >= 2 && y >= 2 &&
                                   x <= n - 3 && y <= n - 3 && (x + y) % 2 == 0;
            if (!crochet && !surLeBord) {
                ma = pal::blanc;
                im = pal::noir;
                return;
            }
            ma = pal::noir;
            if (!crochet) {
                im = melange(pal::phosphore, pal::phosphoreVif, 0.3f);
                return;
            }
            // Bright at the bars' core, down to phosphor, then the rim.
            Coul c = melange(hex(0xD8FFE0), pal::phosphoreVif, lisse(-1.4f, -0.6f, d));
            c = melange(c, pal::phosphore, lisse(-0.6f, 0.1f, d));
            c = melange(c, hex(0x03140A), lisse(0.0f, 0.6f, d));
            c.a = 1;
            im = c;
        });
}

// Port marker: an anchor on a round badge. The image is black outside; the mask black inside.
void marqueurPort(Toile& image, Toile& masque) {
    Toile b(31, 31);
    const float c = 15.5f;
    b.cercle(c, c, 13.5f, hex(0x2A1F0C));
    b.formeF(0, 0, 31, 31, [=](float x, float y) { return dCercle(x, y, c, c, 12.6f); },
             [=](float x, float y) {
                 float dx = (x + 0.5f - c) / 12.6f, dy = (y + 0.5f - c) / 12.6f;
                 return laitonProfil(0.55f - 0.4f * (dx + dy));
             });
    b.formeF(0, 0, 31, 31, [=](float x, float y) { return dCercle(x, y, c, c, 10.2f); },
             [=](float x, float y) {
                 float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / 10.2f;
                 return melange(hex(0x0F5E63), hex(0x07302F), d);
             });
    Coul ancre = hex(0xF3E6B8);
    b.anneau(c, 8.2f, 1.7f, 1.1f, ancre);
    b.trait(c, 10, c, 22, 1.7f, ancre);
    b.trait(c - 4.5f, 12.5f, c + 4.5f, 12.5f, 1.4f, ancre);
    b.forme(0, 0, 31, 31,
            [=](float x, float y) {
                float arc = std::fabs(dCercle(x, y, c, 15.5f, 7.0f)) - 0.85f;
                return std::max(arc, 17.0f - y);
            },
            ancre);
    b.polygone({{c - 8.6f, 17.5f}, {c - 5.5f, 19.0f}, {c - 8.0f, 20.0f}}, ancre);
    b.polygone({{c + 8.6f, 17.5f}, {c + 5.5f, 19.0f}, {c + 8.0f, 20.0f}}, ancre);
    parMasque(image, masque, [&](float x, float y, Coul& im, Coul& ma) {
        bool dedans = dCercle(x + 0.5f, y + 0.5f, c, c, 13.5f) < 0;
        ma = dedans ? pal::noir : pal::blanc;
        Coul p = b.en(x, y);
        p = Coul{p.r * p.a, p.g * p.a, p.b * p.a, 1};
        im = dedans ? p : pal::noir;
    });
}

// Fleet and flagship markers: a ship on the sea of the cell (the marker starts one pixel in).
Toile marqueurFlotte(bool amiral) {
    Toile t(31, 31);
    t.remplitF([](float x, float y) { return merCase(x + 1, y + 1); });
    // A ring of the side's colour makes the marker stand out on the chart.
    t.anneau(15.5f, 15.5f, 13.6f, 1.2f, alpha(amiral ? hex(0xFF6A50) : hex(0x9FD8FF), 0.7f));
    Toile n = navire(amiral ? 2 : 3, 31, 31, 22, amiral ? 10.0f : 9.5f, amiral ? teinteRouge() : teinteBleue());
    // Wake behind the stern.
    Toile sillage(31, 31);
    sillage.forme(0, 0, 31, 31, [](float x, float y) { return dPolygone(x, y, {{2.5f, 13.5f}, {6, 14.8f}, {6, 16.2f}, {2.5f, 17.5f}}); },
                  alpha(pal::ecume, 0.55f));
    t.compose(sillage, 0, 0);
    t.compose(n.ombre(1, Coul{0, 0, 0, 0.6f}), 1, 2);
    t.compose(n, 0, 0);
    if (amiral) {
        // Mast and pennant of the admiral.
        t.trait(15.5f, 15, 15.5f, 4, 1.1f, hex(0x1A1A1A));
        t.polygone({{16, 4}, {26, 6.5f}, {16, 9}}, hex(0xFFE14A));
        t.polygone({{16, 4.6f}, {22, 6.5f}, {16, 8.4f}}, hex(0xE0261C));
    }
    return t;
}

// Side view of the turret for the firing strip; k = 0 at rest, 1..5 the shot.
Toile bandeauTir(int k) {
    Toile t(212, 35);
    t.remplitF([](float x, float y) {
            Coul c;
            if (y < 24) {
                float v = y / 24.0f;
                c = melange(hex(0x0D1526), hex(0x5A3A4A), v * v);
                c = melange(c, hex(0xD07040), lisse(0.7f, 1.0f, v) * 0.55f * (1 - std::fabs(x - 170.0f) / 220.0f));
            } else {
                float v = (y - 24) / 11.0f;
                c = melange(hex(0x1B3450), hex(0x08203F), v);
                if (alea(indice(x) / (3 * echelle()), indice(y), 12) > 0.8f) c = melange(c, hex(0x6A7FA0), 0.25f);
            }
            c.a = 1;
            return c;
        });
    // The distant horizon and a far ship.
    t.remplit(0, 24, 212, 1, hex(0x9A6A5A));
    t.polygone({{176, 24}, {178, 21}, {186, 21}, {187, 18}, {190, 18}, {191, 21}, {198, 21}, {200, 24}},
               alpha(hex(0x0A0E16), 0.9f));
    float recul = (k == 1) ? -3.0f : (k == 2) ? -2.0f : (k == 3) ? -1.0f : 0.0f;
    // Barrel, slightly raised, then the turret over its root.
    float bx0 = 40 + recul, by0 = 19, bx1 = 104 + recul, by1 = 15.5f;
    t.trait(bx0, by0 + 1, bx1, by1 + 1, 3.6f, hex(0x05070A));
    t.formeF(0, 0, 212, 35, [=](float x, float y) { return dSegment(x, y, bx0, by0, bx1, by1) - 1.6f; },
             [=](float, float y) { return melange(hex(0x8896A4), hex(0x2A333C), borne((y + 0.5f - 15.0f) / 5.0f)); });
    t.boite(bx1 - 3, by1 - 2.5f, 5, 5, 1, hex(0x39434D));
    t.polygone({{4, 30}, {8, 13}, {22, 10}, {44, 12}, {48, 30}}, hex(0x0B0E12));
    t.formeF(0, 0, 212, 35, [](float x, float y) { return dPolygone(x, y, {{5, 29}, {9, 14}, {22, 11}, {43, 13}, {47, 29}}); },
             [](float x, float y) {
                 float v = borne((y + 0.5f - 11.0f) / 18.0f);
                 Coul c = melange(hex(0x6E7D8C), hex(0x232B34), v);
                 return melange(c, pal::noir, (logique(x) % 7 == 0) ? 0.08f : 0.0f);
             });
    t.trait(9, 14.5f, 43, 14.5f, 0.8f, alpha(hex(0xC7D2DC), 0.5f));
    for (float rx : {14.0f, 24.0f, 34.0f}) rivet(t, rx, 24, 1.3f);
    t.remplit(0, 30, 212, 5, hex(0x1A1F25));
    t.remplit(0, 30, 212, 1, hex(0x3A444E));
    float mx = bx1 + 2, my = by1;
    if (k >= 3) {
        // Smoke drifting from the muzzle.
        Hasard h(400 + k);
        int nb = 6 + 2 * k;
        for (int i = 0; i < nb; ++i) {
            float s = (k - 2) / 3.0f;
            float px_ = mx + h.entre(-2, 24 + 26 * s), py_ = my + h.entre(-6, 5) - s * 4;
            float r = h.entre(3, 6) * (0.7f + s);
            float a = (k == 5 ? 0.35f : 0.65f) * h.entre(0.6f, 1.0f);
            t.cercle(px_, py_, r, alpha(melange(hex(0x9AA0A6), hex(0x4A4E54), h.reel()), a));
        }
    }
    if (k >= 1 && k <= 3) {
        float r = (k == 1) ? 5.0f : (k == 2) ? 12.0f : 7.0f;
        float force = (k == 3) ? 0.6f : 1.0f;
        t.formeF(mx - 2, my - r * 2, mx + r * 3, my + r * 2,
                 [=](float x, float y) {
                     float dx = x - mx, dy = y - my;
                     float an = std::atan2(dy, dx);
                     float rayons = 0.7f + 0.3f * std::cos(an * 7.0f);
                     float etire = dx > 0 ? 0.55f : 1.4f;
                     return std::hypot(dx * etire, dy) - r * rayons;
                 },
                 [=](float x, float y) {
                     float d = std::hypot((x + 0.5f - mx) * 0.55f, y + 0.5f - my) / r;
                     Coul c = melange(hex(0xFFFBE8), pal::feuClair, lisse(0.0f, 0.4f, d));
                     c = melange(c, pal::feu, lisse(0.3f, 1.0f, d));
                     return alpha(c, force);
                 });
    }
    if (k >= 2) {
        // The shell and its tracer.
        float sx = mx + 16 + (k - 2) * 30.0f, sy = my - 1 - (k - 2) * 1.2f;
        t.trait(sx - 14, sy + 0.8f, sx, sy, 1.0f, alpha(hex(0xFFC060), 0.45f));
        t.cercle(sx, sy, 1.6f, hex(0xFFF0B0));
    }
    // Frame of the little window.
    assombritBords(t, 0.6f);
    return t;
}

}  // namespace

Toile fondPanneauEnnemi(int w, int h, int x0) {
    Toile t(w, h);
    t.remplitF([=](float x, float y) {
            float v = y / static_cast<float>(h);
            Coul c = melange(hex(0x3A4E66), hex(0x16202C), v);
            c = melange(c, hex(0x6A5A66), lisse(0.55f, 0.75f, 1 - std::fabs(v - 0.62f) * 4) * 0.2f);
            if (logique(y) % 3 == 0) c = assombrit(c, 0.12f);
            c = melange(c, pal::noir, alea(x + x0, y, 61) * 0.06f);
            c.a = 1;
            return c;
        });
    return t;
}

Toile cadrePanneauEnnemi() {
    // Opaque steel under the frame's rounded corners: whatever glass lies beneath, the frame's pixels are the
    // same.
    Toile t(200, 70, pal::acierSombre);
    cadreLaiton(t, 3, 3, 194, 64, 3);
    // The frame's drop shadow covers its whole box: keep the glass clear, as when a panel is laid over it.
    t.remplit(3, 3, 194, 64, Coul{0, 0, 0, 0});
    return t;
}

namespace {

Toile silhouette(int type) {
    static const float L[] = {0, 62, 58, 50, 40, 36};
    Toile n = navire(type, 70, 40, L[type], type == 1 ? 17.0f : largeurNavire(type) * 0.85f, teinteSilhouette());
    return n.pivote();
}

void pieceEnnemie(Toile& t, int x0, int type) {
    Toile s = silhouette(type);
    // A red rim light from the burning horizon.
    Toile bord = s.ombre(1, alpha(hex(0xC0503A), 0.7f));
    t.compose(bord, x0 + (40 - s.w) / 2 + 1, (70 - s.h) / 2);
    t.compose(s, x0 + (40 - s.w) / 2, (70 - s.h) / 2);
    t.pourChaque([x0](Coul& c, float x, float) {
        if (logique(x) == x0) c = melange(c, pal::noir, 0.5f);
        if (logique(x) == x0 + 39) c = melange(c, pal::blanc, 0.08f);
    });
}

Toile explosion(int k) {
    Toile t = fondPanneauEnnemi(40, 70, 372 + 40 * k);
    pieceEnnemie(t, 0, 1);
    const float cx = 20, cy = 36;
    Hasard h(800 + k);
    if (k >= 2) {
        // Smoke rising.
        int nb = 6 + 3 * k;
        for (int i = 0; i < nb; ++i) {
            float s = (k - 1) / 4.0f;
            float r = h.entre(4, 8) * (0.6f + s);
            t.cercle(cx + h.entre(-9, 9), cy - h.entre(0, 26) * s - 2, r,
                     alpha(melange(hex(0x2A2624), hex(0x6A625C), h.reel()), (k == 4 ? 0.55f : 0.8f) * h.entre(0.6f, 1)));
        }
    }
    static const float rayons[] = {7, 13, 16, 11, 5};
    static const float forces[] = {1, 1, 0.9f, 0.75f, 0.6f};
    float r = rayons[k];
    t.formeF(0, 0, 40, 70, [=](float x, float y) { return dCercle(x, y, cx, cy, r * 2.0f); },
             [=](float x, float y) {
                 float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / (r * 2.0f);
                 return alpha(hex(0xFF7A2A), 0.55f * forces[k] * (1 - d) * (1 - d));
             });
    if (k <= 3) {
        uint32_t g = 900 + k;
        t.formeF(0, 0, 40, 70,
                 [=](float x, float y) {
                     return dCercle(x, y, cx, cy, r) + (bruit(x / 3.0f, y / 3.0f, g) - 0.5f) * r * 0.6f;
                 },
                 [=](float x, float y) {
                     float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
                     Coul coeur = k == 0 ? hex(0xFFFFFF) : hex(0xFFF4C0);
                     Coul c = melange(coeur, pal::feuClair, lisse(0.0f, 0.45f - 0.08f * k, d));
                     c = melange(c, pal::feu, lisse(0.3f, 0.9f, d));
                     c = melange(c, hex(0x7A1A0A), lisse(0.8f, 1.2f, d) * (k >= 2 ? 1.0f : 0.4f));
                     return alpha(c, forces[k]);
                 });
    } else {
        flammes(t, cx - 2, cy + 4, 3.5f, 71);
        flammes(t, cx + 4, cy - 6, 2.5f, 72);
    }
    // Sparks.
    if (k >= 1 && k <= 3)
        for (int i = 0; i < 10; ++i) {
            float an = h.entre(0, 6.283f), d = r * (1.0f + h.entre(0.1f, 0.8f));
            t.cercle(cx + std::cos(an) * d, cy + std::sin(an) * d, 0.8f, hex(0xFFE08A));
        }
    // The first ship's share of the frame: the left side, the top and the bottom.
    t.compose(cadrePanneauEnnemi(), 0, 0);
    for (auto& p : t.px) p.a = 1;
    return t;
}

}  // namespace

Toile spriteNavire(int type, bool horizontal) {
    int n = longueurNavire(type);
    int L = kCase * n;
    Toile mer(L, kCase);
    Toile c = caseMer();
    for (int k = 0; k < n; ++k) mer.copie(c, kCase * k, 0);
    float W = largeurNavire(type);
    float longueur = L - 6.0f;
    Toile bateau = navire(type, L, kCase, longueur, W, teinteGrise());
    // Foam along the hull, strongest at the bow.
    Toile ecumeT(L, kCase);
    auto h = coque((L - longueur) / 2.0f, kCase / 2.0f, longueur, W * (type == 1 ? 0.8f : 1.0f), false);
    ecumeT.formeF(0, 0, L, kCase, [&h](float x, float y) { return dPolygone(x, y, h) - 1.6f; },
                  [L](float x, float) { return alpha(pal::ecume, 0.15f + 0.5f * lisse(L * 0.6f, L * 0.97f, x + 0.5f)); });
    mer.compose(ecumeT.ombre(1, alpha(pal::ecume, 0.8f)), 0, 0);
    mer.compose(bateau.ombre(2, Coul{0, 0, 0, 0.65f}), 2, 2);
    mer.compose(bateau, 0, 0);
    for (auto& p : mer.px) p.a = 1;
    return horizontal ? mer : mer.pivote();
}

Toile panneauEnnemi() {
    Toile t = fondPanneauEnnemi(200, 70, 372);
    for (int k = 0; k < 5; ++k) pieceEnnemie(t, 40 * k, k + 1);
    t.compose(cadrePanneauEnnemi(), 0, 0);
    for (auto& p : t.px) p.a = 1;
    return t;
}

void place(Toile& feuille, const Toile& piece, const zones::Zone& z) {
    if (piece.w != z.w || piece.h != z.h || z.x < 0 || z.y < 0 || z.x + z.w > feuille.w ||
        z.y + z.h > feuille.h) {
        std::fprintf(stderr,
                     "quelvorn-art: piece de %d x %d pour la region (%d,%d) %d x %d d'une image de %d x %d\n",
                     piece.w, piece.h, z.x, z.y, z.w, z.h, feuille.w, feuille.h);
        std::exit(1);
    }
    feuille.copie(piece, z.x, z.y);
}

Toile planche() {
    namespace P = zones::planche;
    Toile t(P::largeur, P::hauteur, hex(0x101418));
    for (int j = 1; j <= 3; ++j) {
        place(t, boutonCommande(j, false), P::boutonVue(j, false));
        place(t, boutonCommande(j, true), P::boutonVue(j, true));
    }
    place(t, boutonAlerte(false), P::alerteEteinte);
    place(t, boutonAlerte(true), P::alerteAllumee);
    for (int d = 0; d < 10; ++d) place(t, chiffre(d), P::chiffre(d));
    for (int rang = 0; rang < 4; ++rang) {
        place(t, spriteNavire(rang + 1, true), P::navireX(rang));
        place(t, spriteNavire(rang + 1, false), P::navireY(rang));
    }
    place(t, caseMer(), P::eauGrille);
    place(t, caseMer(), P::eauCarte);
    for (int k = 0; k < 6; ++k) place(t, bandeauTir(k), P::bandeauTir(k));
    Toile port(31, 31), masque(31, 31);
    marqueurPort(port, masque);
    place(t, port, P::port);
    place(t, masque, P::masquePort);
    place(t, marqueurFlotte(false), P::flotte);
    place(t, marqueurFlotte(true), P::amiral);
    place(t, panneauEnnemi(), P::panneauEnnemi(5));
    for (int k = 0; k < 5; ++k) place(t, explosion(k), P::explosion(k));
    place(t, marqueurRate(), P::rate);
    place(t, marqueurTouche(), P::touche);
    place(t, marqueurRadar(), P::contactRadar);
    Toile feu(32, 32), feuMasqueT(32, 32);
    feuMasque(feu, feuMasqueT);
    place(t, feu, P::feu);
    place(t, feuMasqueT, P::masqueFeu);
    Toile curseur(P::curseurClavier.w, P::curseurClavier.h), curseurMasque(curseur.w, curseur.h);
    curseurClavier(curseur, curseurMasque);
    place(t, curseur, P::curseurClavier);
    place(t, curseurMasque, P::masqueCurseurClavier);
    place(t, interrupteur(true), P::interrupteurAllume);
    place(t, interrupteur(false), P::interrupteurEteint);
    place(t, marque(true), P::armeDisponible);
    place(t, marque(false), P::armeEpuisee);
    // Each option is drawn for its own place on the vertical bar, so its bar shading matches.
    place(t, option(2, false, 28, 28, 6, 156), P::aideEteinte);
    place(t, option(2, true, 28, 28, 6, 156), P::aideAllumee);
    place(t, option(1, false, 32, 26, 4, 42), P::sonEteint);
    place(t, option(1, true, 32, 26, 4, 42), P::sonAllume);
    place(t, option(0, false, 32, 26, 4, 4), P::premierPlanEteint);
    place(t, option(0, true, 32, 26, 4, 4), P::premierPlanAllume);
    for (char c = 'A'; c <= 'Z'; ++c) place(t, glyphe(c), P::glyphe(c - 'A'));
    for (char c = '0'; c <= '9'; ++c) place(t, glyphe(c), P::glyphe(P::glypheChiffres + (c - '0')));
    place(t, glyphe('\''), P::glyphe(P::glypheApostrophe));
    place(t, glyphe('_'), P::glyphe(P::glypheSouligne));
    place(t, glyphe(kCurseur), P::glyphe(P::glypheCurseur));
    place(t, glyphe(' '), P::glyphe(P::glypheBlanc));
    const Toile grille = ecran().extrait(kGrilleX, kGrilleY, 9 * kCase, 9 * kCase);
    place(t, grille, P::brouillonBataille);
    place(t, grille, P::brouillonCarte);
    for (auto& p : t.px) p.a = 1;
    return t;
}

}  // namespace art
