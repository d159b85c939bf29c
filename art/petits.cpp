// Small pictures: clock face, radar bar, close mark, buttons, pointer, icons, animation strips.
#include "art.h"
#include "decor.h"
#include "navires.h"
#include "police.h"
#include "langue.h"

namespace art {

namespace {
constexpr float kPi = 3.14159265f;
}

// Zero digits fill the four outer 16 px columns. The middle column, x 32 to 48, gets the display
// background and two dots at its centre x = 40. Their glow is composed first, so the dots sit on
// top of it.
Toile heure() {
    Toile t(80, 16);
    Toile zero = chiffre(0);
    for (int x0 : {0, 16, 48, 64}) t.copie(zero, x0, 0);
    t.remplitF(32, 0, 16, 16, fondAfficheur);
    Toile points(80, 16);
    points.cercle(40, 5.5f, 1.4f, hex(0x5CFF7E));
    points.cercle(40, 11.5f, 1.4f, hex(0x5CFF7E));
    t.compose(points.ombre(1, alpha(hex(0x20FF50), 0.5f)), 0, 0);
    t.compose(points, 0, 0);
    // Every alpha is forced to 1, so the picture is fully opaque.
    for (auto& p : t.px) p.a = 1;
    return t;
}

Toile barreRadar() {
    Toile t(3, 288);
    t.remplitF([](float x, float y) {
        // v ripples between 0.7 and 1.0 with a period of about 9 px (2π / 0.7). logique(x) picks
        // the column, and only the first two columns use v.
        float v = 0.85f + 0.15f * std::sin(y * 0.7f);
        const int colonne = logique(x);
        if (colonne == 0) return melange(hex(0x006E10), pal::phosphore, v);
        if (colonne == 1) return melange(pal::phosphore, hex(0xB8FFC4), 0.55f * v);
        return hex(0x00A000);
    });
    return t;
}

Toile ferme() {
    Toile t(20, 20, hex(0x1A2027));
    t.boite(0.5f, 0.5f, 19, 19, 3, hex(0x0B0D10));
    t.formeF(1.5f, 1.5f, 18.5f, 18.5f, [](float x, float y) { return dBoite(x, y, 10, 10, 8.5f, 8.5f, 2.5f); },
             [](float, float y) { return melange(hex(0xC0362A), hex(0x6E1510), y / 19.0f); });
    relief(t, 1.5f, 1.5f, 17, 17, 2, 0.5f, false);
    t.trait(6.5f, 6.5f, 13.5f, 13.5f, 2.0f, hex(0xFFF0EA));
    t.trait(6.5f, 13.5f, 13.5f, 6.5f, 2.0f, hex(0xFFF0EA));
    for (auto& p : t.px) p.a = 1;
    return t;
}

Toile bouton(int i) {
    Toile t(112, 38, hex(0x8F99A3));
    t.remplitF([i](float x, float y) {
        // Sampling at x/60 and y/1.5 makes the noise vary forty times faster down than across,
        // which gives horizontal streaks. The seed 70 + i makes each button different.
        float brosse = fbm(x / 60.0f, y / 1.5f, 70 + i, 3);
        Coul c = melange(hex(0xDCE2E7), hex(0xC4CCD3), y / 37.0f);
        return melange(c, brosse > 0.5f ? pal::blanc : hex(0xA8B2BB), std::fabs(brosse - 0.5f) * 0.25f);
    });
    relief(t, 0, 0, 112, 38, 3, 0.7f, false);
    // The one-pixel edges are drawn after relief, so relief leaves them unshaded. Top and left
    // share one shade; bottom and right share another.
    t.remplit(0, 0, 112, 1, hex(0x5A6570));
    t.remplit(0, 37, 112, 1, hex(0x3A434C));
    t.remplit(0, 0, 1, 38, hex(0x5A6570));
    t.remplit(111, 0, 1, 38, hex(0x3A434C));
    // A coloured lip tells the two answers apart without touching the caption.
    Coul levre = i == 0 ? hex(0x2E9E4A) : hex(0xB8362A);
    t.remplit(6, 31, 100, 2, levre);
    t.remplit(6, 33, 100, 1, assombrit(levre, 0.4f));
    for (auto& p : t.px) p.a = 1;
    return t;
}

// Brass arrow whose tip is the hot spot (0, 0).
Toile pointeur() {
    Toile t(32, 32);
    std::vector<Pt> fleche = {{1, 1}, {1, 22}, {6.5f, 17}, {10.5f, 26}, {14.5f, 24.2f}, {10.6f, 15.4f}, {17.5f, 15.4f}};
    Toile f(32, 32);
    // The arrow gets its own canvas: a dark outline grown 1 px, a brass fill that darkens toward
    // the lower right, then a glint. Its shadow is composed 2 px down and right before the arrow.
    f.forme(0, 0, 32, 32, [&](float x, float y) { return dPolygone(x, y, fleche) - 1.0f; }, hex(0x1A1206));
    f.formeF(0, 0, 32, 32, [&](float x, float y) { return dPolygone(x, y, fleche); },
             [](float x, float y) { return laitonProfil(0.95f - (x + y) / 34.0f); });
    f.trait(2.5f, 4, 2.5f, 18, 0.8f, Coul{1, 1, 0.9f, 0.6f});
    t.compose(f.ombre(1, Coul{0, 0, 0, 0.55f}), 2, 2);
    t.compose(f, 0, 0);
    return t;
}

Toile icone(int taille) {
    const int n = 256;
    Toile t(n, n);
    auto rond = [](float x, float y) { return dBoite(x, y, 128, 128, 124, 124, 44); };
    Toile acierT(n, n);
    acier(acierT, 0, 0, n, n, hex(0x3A4653), 91, 0.5f);
    t.formeF(0, 0, n, n, rond, [&](float x, float y) { return acierT.en(x, y); });
    // max(rond, −(rond + 6)) keeps a 6 px band just inside the edge. It is lit where x + y < 256
    // (upper left) and shaded elsewhere.
    t.formeF(0, 0, n, n, [&](float x, float y) { return std::max(rond(x, y), -(rond(x, y) + 6)); },
             [](float x, float y) { return (x + y < 256) ? Coul{1, 1, 1, 0.3f} : Coul{0, 0, 0, 0.5f}; });
    for (float c : {30.0f, 226.0f})
        for (float d : {30.0f, 226.0f}) rivet(t, c, d, 7);
    float cx = 128, cy = 128, r = 92;
    t.formeF(0, 0, n, n, [=](float x, float y) { return dCercle(x, y, cx, cy, r + 12); },
             [=](float x, float y) { return laitonProfil(0.55f - 0.5f * ((x - cx) + (y - cy)) / (r + 12)); });
    t.cercle(cx, cy, r + 1.5f, hex(0x1A1406));
    t.formeF(0, 0, n, n, [=](float x, float y) { return dCercle(x, y, cx, cy, r); },
             [=](float x, float y) {
                 float d = std::hypot(x - cx, y - cy) / r;
                 float an = std::atan2(y - cy, x - cx);
                 // This is the angle past the beam at −π/4. Adding 4π keeps fmod's argument
                 // positive, because atan2 lies in [−π, π]. The trail falls from 1 at the beam to
                 // 0 at 1.6 rad and is squared for a sharper head.
                 float sweep = std::fmod(an - (-kPi / 4) + 4 * kPi, 2 * kPi);
                 float trace = sweep < 1.6f ? (1 - sweep / 1.6f) : 0.0f;
                 Coul c = melange(hex(0x0A2A18), hex(0x020806), d * d);
                 return melange(c, hex(0x1CC048), 0.7f * trace * trace);
             });
    for (float rr : {30.0f, 60.0f}) t.anneau(cx, cy, rr, 1.5f, alpha(hex(0x3CE070), 0.45f));
    t.trait(cx - r, cy, cx + r, cy, 1.5f, alpha(hex(0x3CE070), 0.35f));
    t.trait(cx, cy - r, cx, cy + r, 1.5f, alpha(hex(0x3CE070), 0.35f));
    t.trait(cx, cy, cx + std::cos(-kPi / 4) * r, cy + std::sin(-kPi / 4) * r, 3, hex(0xB8FFC8));
    Toile bateau = navire(2, 150, 50, 136, 30, teinteGrise());
    // The shadow is composed 4 px right and 5 px down of the ship.
    t.compose(bateau.ombre(4, Coul{0, 0, 0, 0.7f}), 57, 108);
    t.compose(bateau, 53, 103);
    t.cercle(176, 78, 6, hex(0xE8FFEC));
    // The blip's glow is built on its own canvas, then composed over the whole icon after the
    // blip's core.
    t.compose([&] {
        Toile g(n, n);
        g.cercle(176, 78, 11, hex(0x30FF60));
        return g.ombre(5, alpha(hex(0x30FF60), 0.8f));
    }(), 0, 0);
    t.formeF(0, 0, n, n,
             [=](float x, float y) {
                 // A disc minus a disc shifted down and right leaves a faint crescent at the upper
                 // left.
                 return std::max(dCercle(x, y, cx, cy, r - 2), -dCercle(x, y, cx + 30, cy + 36, r * 0.98f));
             },
             [](float, float) { return Coul{1, 1, 1, 0.12f}; });
    // The icon is always drawn at 256 px and is reduced only when taille differs.
    return taille == n ? t : t.reduit(taille, taille);
}

// Anim 1: a small radar scope whose sweep turns, beside blinking lamps.
Toile animRadar() {
    namespace A = zones::anim;
    const int W = A::imageRadar(0).w, H = A::imageRadar(0).h;
    // Frames sit side by side. place stops the program if a frame's size differs from its zone.
    Toile t(W * A::imagesRadar, H);
    for (int k = 0; k < A::imagesRadar; ++k) {
        Toile f(W, H, hex(0x11161B));
        relief(f, 0, 0, W, H, 2, 0.5f, true);
        float cx = 16.5f, cy = 16, r = 13;
        // Each frame turns the sweep by 2π / imagesRadar, starting at −π/2, which points straight
        // up because y grows downward.
        float balai = k * (2 * kPi / A::imagesRadar) - kPi / 2;
        f.anneau(cx, cy, r + 0.5f, 1.5f, pal::laiton);
        f.formeF(0, 0, W, H, [=](float x, float y) { return dCercle(x, y, cx, cy, r); },
                 [=](float x, float y) {
                     float an = std::atan2(y + 0.5f - cy, x + 0.5f - cx);
                     // ecart is how far the pixel's angle lags behind the sweep, in [0, 2π). The
                     // trail covers the 1.4 rad behind it.
                     float ecart = std::fmod(balai - an + 4 * kPi, 2 * kPi);
                     float trace = ecart < 1.4f ? (1 - ecart / 1.4f) : 0.0f;
                     Coul c = melange(hex(0x03140A), hex(0x0A3A1A), trace * trace);
                     return c;
                 });
        f.anneau(cx, cy, 7, 0.6f, alpha(hex(0x3CE070), 0.4f));
        f.trait(cx, cy, cx + std::cos(balai) * r, cy + std::sin(balai) * r, 1.2f, hex(0x9CFFB4));
        // Two echoes that glow after the sweep has passed.
        const float echos[][2] = {{0.6f, 8}, {2.9f, 10}};
        for (auto& e : echos) {
            float ecart = std::fmod(balai - e[0] + 4 * kPi, 2 * kPi);
            // v is 1 just after the sweep passes an echo and reaches 0 a full turn later, so alpha
            // fades from 1 to 0.25.
            float v = 1 - ecart / (2 * kPi);
            f.cercle(cx + std::cos(e[0]) * e[1], cy + std::sin(e[0]) * e[1], 1.4f, alpha(hex(0x7CFF9A), 0.25f + 0.75f * v * v));
        }
        // Lamps: a slow walking pattern.
        static const uint8_t motif[] = {0b001, 0b011, 0b010, 0b110, 0b100, 0b101, 0b001, 0b111};
        const Coul teintes[] = {pal::lampeRouge, hex(0xFFB020), hex(0x2EE860)};
        // Bit i of motif[k] lights lamp i. motif has eight entries, so imagesRadar must not exceed
        // eight.
        for (int i = 0; i < 3; ++i) lampe(f, 40, 7 + 9.0f * i, 2.8f, teintes[i], motif[k] & (1 << i));
        // Level meter.
        int niveau = (k * 5 + 3) % 8 + 1;
        // niveau steps by 5 modulo 8, so frames 0, 1 and 2 light 4, 2 and 6 segments. Segments
        // climb 3 px each from y = 26, and unlit ones are darkened.
        for (int s = 0; s < 8; ++s) {
            bool on = s < niveau;
            Coul c = s >= 6 ? pal::lampeRouge : s >= 4 ? hex(0xFFB020) : hex(0x2EE860);
            f.remplit(50, 26 - 3 * s, 11, 2, on ? c : assombrit(c, 0.8f));
        }
        for (auto& p : f.px) p.a = 1;
        place(t, f, A::imageRadar(k));
    }
    return t;
}

// Anim 2: the sonar's echo trace, the pulse walking along it, and a depth needle.
Toile animSonar() {
    namespace A = zones::anim;
    const int W = A::imageSonar(0).w, H = A::imageSonar(0).h;
    Toile t(W * A::imagesSonar, H);
    for (int k = 0; k < A::imagesSonar; ++k) {
        Toile f(W, H, hex(0x11161B));
        relief(f, 0, 0, W, H, 2, 0.5f, true);
        // Scope screen.
        f.remplitF(3, 3, 42, 28, [](float fx, float fy) {
            const int x = logique(fx), y = logique(fy);
            return ((x - 3) % 7 == 0 || (y - 3) % 7 == 0) ? hex(0x0C2A16) : hex(0x04120A);
        });
        // The pulse moves 6 px per frame: x = 8 in frame 0 and 38 in frame 5.
        float echo = 8.0f + k * 6.0f;
        Toile trace(W, H);
        for (int x = 3; x < 44; ++x) {
            auto onde = [&](float xx) {
                float d = xx - echo;
                // A sine under a Gaussian envelope centred on echo. The noise changes per frame
                // through k * 3, and depart dies out over the first 7 px. Every term is subtracted
                // from the baseline 17 because y grows downward.
                float impulsion = std::exp(-d * d / 6.0f) * 9.0f * std::sin(xx * 2.1f);
                float bruitBas = (bruit(xx / 2.0f, k * 3.0f, 510) - 0.5f) * 2.5f;
                float depart = xx < 7 ? 10.0f * std::sin(xx * 2.5f) * (7 - xx) / 4 : 0.0f;
                return 17.0f - impulsion - bruitBas - depart * 0.5f;
            };
            float y0 = onde(x + 0.0f), y1 = onde(x + 1.0f);
            trace.trait(x, y0, x + 1.0f, y1, 1.0f, hex(0x8CFFA8));
        }
        f.compose(trace.ombre(1, alpha(hex(0x20FF50), 0.6f)), 0, 0);
        f.compose(trace, 0, 0);
        // Depth gauge.
        float cx = 56, cy = 19, r = 9;
        f.cercle(cx, cy, r + 1.5f, pal::laiton);
        f.cercle(cx, cy, r, hex(0xE9E4D2));
        for (int i = 0; i <= 8; ++i) {
            // Nine ticks cover 1.4π starting at 0.8π, the same arc the needle uses.
            float a = kPi * 0.8f + i * (kPi * 1.4f / 8);
            f.trait(cx + std::cos(a) * (r - 1), cy + std::sin(a) * (r - 1), cx + std::cos(a) * (r - 3),
                    cy + std::sin(a) * (r - 3), 0.7f, hex(0x222222));
        }
        // One depth per frame, so imagesSonar must not exceed six. For 0.5, the angle is 0.8π +
        // 0.7π = 1.5π, straight up.
        static const float profondeurs[] = {0.2f, 0.35f, 0.55f, 0.7f, 0.5f, 0.3f};
        float a = kPi * 0.8f + profondeurs[k] * kPi * 1.4f;
        f.trait(cx, cy, cx + std::cos(a) * (r - 2), cy + std::sin(a) * (r - 2), 1.1f, hex(0xC0201A));
        f.cercle(cx, cy, 1.4f, hex(0x222222));
        // Between the frame's bevel and the gauge: room for letters 5 pixels high.
        const AHauteurLimitee garde(5);
        const ACadre cadre(cx - 12, 0, 24, 10, 1);
        ecrit(f, Police::SansGras, 8, TrC("image", "PROF."), cx, 5, hex(0xE6EBEF), Ancre::Centre, -0.3f);
        for (auto& p : f.px) p.a = 1;
        place(t, f, A::imageSonar(k));
    }
    return t;
}

}  // namespace art
