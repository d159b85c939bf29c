/*
 * Builds the warship pictures from distance fields. navire centres a ship of length L and beam W
 * on a transparent canvas, outlines its hull with coque, then stacks the parts of one class
 * through Dessin, which turns a fraction of the length into a pixel column. Each call paints over
 * the earlier ones, so the order of the calls decides what covers what. The tints supply the
 * colours; largeurNavire and longueurNavire give the beam and the cell count used to size a ship.
 */
#include "navires.h"

#include "decor.h"

namespace art {

// Each tint gives five colours in the order of Teinte's fields: outline, hull, deck, detail,
// highlight.
Teinte teinteGrise() {
    return Teinte{hex(0x12171C), hex(0x6C7781), hex(0xA3ACB5), hex(0x56616C), hex(0xE9EEF2)};
}
Teinte teinteSilhouette() {
    return Teinte{hex(0x000000), hex(0x10151B), hex(0x171E26), hex(0x222A33), hex(0x3A4652)};
}
Teinte teinteBleue() {
    return Teinte{hex(0x061633), hex(0x2563C8), hex(0x4F8FEA), hex(0x3B7AD9), hex(0xE6F0FF)};
}
Teinte teinteRouge() {
    return Teinte{hex(0x2A0505), hex(0xB3261E), hex(0xE0463A), hex(0xC93A2F), hex(0xFFE7E0)};
}

// Types 4, 5 and any other value share the narrowest beam.
float largeurNavire(int type) {
    switch (type) {
        case 1: return 24.0f;
        case 2: return 15.0f;
        case 3: return 13.0f;
        default: return 11.0f;
    }
}

int longueurNavire(int type) {
    // Indexed directly by type, so the table covers types 0 to 5 only.
    static const int l[] = {0, 5, 4, 3, 2, 2};
    return l[type];
}

namespace {

// Half-beam as a fraction of W/2, for u from the stern (0) to the bow (1). It rises from 0.8 at u
// = 0 to 1 at u = 0.05, stays full to 0.58, then tapers to 0 at u = 1. At u = 0.79, t = 0.5, 1 −
// 0.5^1.9 ≈ 0.73, and 0.73^0.8 ≈ 0.78.
float demiLargeur(float u) {
    if (u < 0.05f) return 0.8f + 0.2f * std::sqrt(u / 0.05f);
    if (u < 0.58f) return 1.0f;
    float t = (u - 0.58f) / 0.42f;
    return std::pow(std::max(0.0f, 1.0f - std::pow(t, 1.9f)), 0.8f);
}

// Ship frame: stern at x0, centre line cy, length L, beam W. Parts are placed by a length fraction
// u and a cross offset from cy.
struct Dessin {
    Toile& t;
    const Teinte& c;
    float x0, cy, L, W;
    float X(float u) const { return x0 + u * L; }

    template <class S>
    void remplit(S sdf, Coul coul) {
        t.forme(0, 0, static_cast<float>(t.w), static_cast<float>(t.h), sdf, coul);
    }
    // A shape with its outline and a light from the top.
    template <class S>
    void piece(S sdf, Coul fond, float bord = 0.9f) {
        // The whole shape is painted in the outline colour, then the shape shrunk by bord is
        // painted in the fill, which leaves an outline ring bord px wide. v runs from 0 at cy −
        // W/2 to 1 at cy + W/2.
        remplit(sdf, c.trait);
        t.formeF(0, 0, static_cast<float>(t.w), static_cast<float>(t.h), [&](float x, float y) { return sdf(x, y) + bord; },
                 [&](float, float y) {
                     float v = borne((y + 0.5f - (cy - W / 2)) / W);
                     return melange(eclaircit(fond, 0.18f), assombrit(fond, 0.15f), v);
                 });
    }
    // sens +1 aims the barrels at the bow and −1 at the stern. canons 1 puts one barrel on the
    // axis; 2 puts two at ±0.38 r. Barrels reach r + 1.7 r from the centre, 10.8 px for r = 4.
    // They are drawn before the housing, so it hides their roots.
    void tourelle(float u, float dy, float r, int sens, int canons) {
        float cx = X(u), cyy = cy + dy;
        float lg = r * 1.7f, ep = std::max(0.9f, r * 0.28f);
        for (int k = 0; k < canons; ++k) {
            float oy = canons == 1 ? 0.0f : (k == 0 ? -r * 0.38f : r * 0.38f);
            float ax = cx, bx = cx + sens * (r + lg);
            // Each barrel is drawn twice: a band 0.5 px wider in the outline colour, then the
            // darkened fill over it.
            remplit([=](float x, float y) { return dSegment(x, y, ax, cyy + oy, bx, cyy + oy) - ep / 2 - 0.5f; },
                    c.trait);
            remplit([=](float x, float y) { return dSegment(x, y, ax, cyy + oy, bx, cyy + oy) - ep / 2; },
                    assombrit(c.detail, 0.2f));
        }
        // The housing sits 0.15 r behind the centre, away from the barrels, and its highlight sits
        // 0.3 r further back and up.
        piece([=](float x, float y) { return dBoite(x, y, cx - sens * r * 0.15f, cyy, r * 1.05f, r * 0.9f, r * 0.7f); },
              c.detail);
        t.cercle(cx - sens * r * 0.3f, cyy - r * 0.3f, std::max(0.6f, r * 0.22f), alpha(c.clair, 0.55f));
    }
    void cheminee(float u, float rx, float ry) {
        float cx = X(u), cyy = cy;
        piece([=](float x, float y) { return dEllipse(x, y, cx, cyy, rx, ry); }, assombrit(c.detail, 0.1f));
        remplit([=](float x, float y) { return dEllipse(x, y, cx, cyy, rx * 0.6f, ry * 0.6f); }, hex(0x0C0D0F));
    }
    void bloc(float u0, float u1, float dy0, float dy1, Coul fond) {
        float ax = X(u0), bx = X(u1);
        float cx = (ax + bx) / 2, hx = (bx - ax) / 2, cyy = cy + (dy0 + dy1) / 2, hy = (dy1 - dy0) / 2;
        // The corner radius is 0.35 of the smaller half-side, so it scales with the block.
        piece([=](float x, float y) { return dBoite(x, y, cx, cyy, hx, hy, std::min(hx, hy) * 0.35f); }, fond);
    }
};

// Fuselage, two swept wings and a tail bar are joined as the minimum of four capsule distances,
// nose to the right. Pass 0 grows the shape by 0.45 px in the outline colour, and pass 1 paints c
// over it.
void avion(Toile& t, float x, float y, float s, Coul c, Coul trait) {
    for (int passe = 0; passe < 2; ++passe) {
        Coul k = passe == 0 ? trait : c;
        float e = passe == 0 ? 0.9f : 0.0f;
        t.forme(x - s, y - s, x + s, y + s,
                [=](float px_, float py_) {
                    float f = dSegment(px_, py_, x - s * 0.5f, y, x + s * 0.55f, y) - s * 0.12f;
                    float a = dSegment(px_, py_, x + s * 0.05f, y, x - s * 0.15f, y - s * 0.5f) - s * 0.09f;
                    float b = dSegment(px_, py_, x + s * 0.05f, y, x - s * 0.15f, y + s * 0.5f) - s * 0.09f;
                    float q = dSegment(px_, py_, x - s * 0.45f, y - s * 0.22f, x - s * 0.45f, y + s * 0.22f) - s * 0.07f;
                    return std::min(std::min(f, a), std::min(b, q)) - e * 0.5f;
                },
                k);
    }
}

}  // namespace

// The carrier's flight deck uses eleven fixed points, given as fractions of L along and of W
// across from cy. Any other hull walks the upper edge in 31 samples from stern to bow, then the
// lower edge in 30 back. u = 1 is not repeated, so the polygon has 61 points and is symmetric
// about cy.
std::vector<Pt> coque(float x0, float cy, float L, float W, bool porteAvions) {
    std::vector<Pt> p;
    if (porteAvions) {
        const float pts[][2] = {{0.00f, -0.26f}, {0.26f, -0.50f}, {0.60f, -0.50f}, {0.70f, -0.34f},
                                {0.93f, -0.24f}, {1.00f, -0.08f}, {1.00f, 0.12f},  {0.94f, 0.24f},
                                {0.70f, 0.38f},  {0.06f, 0.38f},  {0.00f, 0.28f}};
        for (auto& q : pts) p.push_back(Pt{x0 + q[0] * L, cy + q[1] * W});
        return p;
    }
    const int n = 30;
    for (int i = 0; i <= n; ++i) {
        float u = static_cast<float>(i) / n;
        p.push_back(Pt{x0 + u * L, cy - demiLargeur(u) * W / 2});
    }
    for (int i = n - 1; i >= 0; --i) {
        float u = static_cast<float>(i) / n;
        p.push_back(Pt{x0 + u * L, cy + demiLargeur(u) * W / 2});
    }
    return p;
}

Toile navire(int type, int cw, int ch, float L, float W, const Teinte& c) {
    Toile t(cw, ch);
    // Centring example: with cw = 150 and L = 136, the stern is at x0 = 7 and the bow at 143.
    float x0 = (cw - L) / 2.0f, cy = ch / 2.0f;
    Dessin d{t, c, x0, cy, L, W};
    if (type == 1) {
        // Hull just visible under the overhanging flight deck.
        auto h = coque(x0 + L * 0.02f, cy, L * 0.98f, W * 0.62f, false);
        d.piece([&h](float x, float y) { return dPolygone(x, y, h); }, c.coque);
        auto pont = coque(x0, cy, L, W, true);
        // The deck polygon is drawn after the hull, which uses only 62 % of the beam, so the deck
        // overhangs it.
        d.piece([&pont](float x, float y) { return dPolygone(x, y, pont); }, assombrit(c.pont, 0.38f));
        // Elevators, then the deck markings.
        d.bloc(0.30f, 0.38f, W * 0.08f, W * 0.30f, assombrit(c.pont, 0.48f));
        d.bloc(0.76f, 0.83f, -W * 0.18f, W * 0.02f, assombrit(c.pont, 0.48f));
        Coul marque = alpha(c.clair, 0.8f);
        float ax = d.X(0.04f), ay = cy + W * 0.12f, bx = d.X(0.62f), by = cy - W * 0.36f;
        // One dash per 9 px of length: L = 154 gives 17 dashes, each filling 0.1 to 0.55 of its
        // slot on the slanted line.
        int tirets = static_cast<int>(L / 9);
        for (int k = 0; k < tirets; ++k) {
            float s0 = (k + 0.1f) / tirets, s1 = (k + 0.55f) / tirets;
            t.trait(ax + (bx - ax) * s0, ay + (by - ay) * s0, ax + (bx - ax) * s1, ay + (by - ay) * s1,
                    std::max(0.8f, W * 0.05f), marque);
        }
        t.trait(d.X(0.66f), cy - W * 0.02f, d.X(0.97f), cy - W * 0.02f, std::max(0.8f, W * 0.05f),
                alpha(hex(0xFFD23F), 0.75f));
        // Island on the starboard side, with its funnel and mast.
        d.bloc(0.56f, 0.70f, W * 0.24f, W * 0.40f, c.detail);
        d.remplit([&](float x, float y) { return dEllipse(x, y, d.X(0.615f), cy + W * 0.32f, L * 0.018f, W * 0.05f); },
                  hex(0x0C0D0F));
        float s = W * 0.32f;
        avion(t, d.X(0.86f), cy - W * 0.12f, s, c.clair, c.trait);
        avion(t, d.X(0.86f), cy + W * 0.12f, s, c.clair, c.trait);
        avion(t, d.X(0.46f), cy - W * 0.28f, s, c.clair, c.trait);
        avion(t, d.X(0.15f), cy - W * 0.05f, s, c.clair, c.trait);
        return t;
    }
    auto h = coque(x0, cy, L, W, false);
    d.piece([&h](float x, float y) { return dPolygone(x, y, h); }, c.coque, 0.9f);
    // The deck is the hull shrunk by 0.11 W with a 0.6 px outline, so a band of hull colour stays
    // visible around it.
    d.piece([&h, W](float x, float y) { return dPolygone(x, y, h) + W * 0.11f; }, c.pont, 0.6f);
    // Deck planking lines.
    for (float k = -0.2f; k <= 0.21f; k += 0.2f)
        d.remplit(
            [&h, W, cy, k](float x, float y) {
                // k takes −0.2, 0 and 0.2; the 0.21 bound absorbs float rounding of the sum. Each
                // band is 0.5 px wide at cy + k W, and max clips it to the hull shrunk by 0.2 W.
                return std::max(std::fabs(y - (cy + k * W)) - 0.25f, dPolygone(x, y, h) + W * 0.2f);
            },
            alpha(c.trait, 0.12f));
    if (type == 2) {
        float r = W * 0.27f;
        d.tourelle(0.20f, 0, r, -1, 2);
        d.bloc(0.36f, 0.62f, -W * 0.22f, W * 0.22f, c.detail);
        d.cheminee(0.41f, L * 0.028f, W * 0.12f);
        d.cheminee(0.50f, L * 0.028f, W * 0.12f);
        d.bloc(0.55f, 0.62f, -W * 0.18f, W * 0.18f, eclaircit(c.detail, 0.15f));
        d.tourelle(0.68f, 0, r, 1, 2);
        // The turret at 0.79 is drawn last, so it covers the one at 0.68 wherever they overlap.
        d.tourelle(0.79f, 0, r * 1.05f, 1, 2);
    } else if (type == 3) {
        float r = W * 0.27f;
        d.tourelle(0.17f, 0, r * 0.9f, -1, 1);
        d.bloc(0.36f, 0.64f, -W * 0.22f, W * 0.22f, c.detail);
        d.cheminee(0.44f, L * 0.04f, W * 0.13f);
        d.bloc(0.56f, 0.64f, -W * 0.17f, W * 0.17f, eclaircit(c.detail, 0.15f));
        d.tourelle(0.76f, 0, r, 1, 1);
        for (int k = 0; k < 2; ++k) t.cercle(d.X(0.05f), cy + (k ? 1 : -1) * W * 0.22f, W * 0.08f, c.trait);
    } else {
        // Every type other than 1, 2 and 3 takes this branch.
        float r = W * 0.22f;
        d.bloc(0.34f, 0.62f, -W * 0.24f, W * 0.24f, c.detail);
        d.bloc(0.50f, 0.62f, -W * 0.2f, W * 0.2f, eclaircit(c.detail, 0.2f));
        t.trait(d.X(0.59f), cy - W * 0.14f, d.X(0.59f), cy + W * 0.14f, std::max(0.7f, W * 0.06f),
                hex(0x101418));
        d.tourelle(0.76f, 0, r, 1, 1);
        d.tourelle(0.18f, 0, r * 0.8f, -1, 1);
    }
    return t;
}

}  // namespace art
