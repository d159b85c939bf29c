// Pictures shown on the two screens: placement panel, fleet report, campaign maps, ship cursors.
#include <string>

#include "art.h"
#include "decor.h"
#include "navires.h"
#include "police.h"
#include "langue.h"

namespace art {

namespace {

// TRANSLATORS: labels drawn on the placement panel and the fleet report.
const char* kNoms[] = {"", NC_("image", "PORTE AVIONS"), NC_("image", "CROISEUR"), NC_("image", "ESCORTEUR"),
                       NC_("image", "VEDETTE"), NC_("image", "VEDETTE")};

Teinte teinteEcran() {
    return Teinte{hex(0x2EF070), hex(0x0A3A1C), hex(0x0D4A24), hex(0x127034), hex(0x9CFFB4)};
}

// A ship on the water with its foam and shadow, for the larger pictures.
void naviresurMer(Toile& t, int type, float cx, float cy, float L, float W) {
    int cw = static_cast<int>(L) + 16, ch = static_cast<int>(W) + 16;
    Toile n = navire(type, cw, ch, L, W, teinteGrise());
    int x0 = static_cast<int>(cx - cw / 2.0f), y0 = static_cast<int>(cy - ch / 2.0f);
    Toile ecumeT(cw, ch);
    auto h = coque((cw - L) / 2.0f, ch / 2.0f, L, W * (type == 1 ? 0.8f : 1.0f), false);
    ecumeT.formeF(0, 0, cw, ch, [&h](float x, float y) { return dPolygone(x, y, h) - 2.0f; },
                  [cw](float x, float) { return alpha(pal::ecume, 0.15f + 0.6f * lisse(cw * 0.65f, cw * 0.95f, x + 0.5f)); });
    t.compose(ecumeT.ombre(2, alpha(pal::ecume, 0.7f)), x0, y0);
    t.compose(n.ombre(3, Coul{0, 0, 0, 0.7f}), x0 + 3, y0 + 3);
    t.compose(n, x0, y0);
}

void carteBande(Toile& t, int x, int y, int w, int h, int type, float L, float W) {
    float ax = x + 4.0f, ay = y + 4.0f, bw = w - 8.0f, bh = h - 8.0f;
    t.boite(ax, ay, bw, bh, 5, alpha(hex(0x02101C), 0.62f));
    t.forme(ax, ay, ax + bw, ay + bh,
            [=](float px_, float py_) {
                float d = dBoite(px_, py_, ax + bw / 2, ay + bh / 2, bw / 2, bh / 2, 5);
                return std::fabs(d + 0.5f) - 0.5f;
            },
            alpha(pal::phosphore, 0.55f));
    // Corner brackets of a sighting frame.
    Coul vif = alpha(pal::phosphoreVif, 0.9f);
    for (int c = 0; c < 4; ++c) {
        float cx = (c % 2) ? ax + bw - 2 : ax + 2, cy = (c / 2) ? ay + bh - 2 : ay + 2;
        float sx = (c % 2) ? -1.0f : 1.0f, sy = (c / 2) ? -1.0f : 1.0f;
        t.trait(cx, cy, cx + 8 * sx, cy, 1.2f, vif);
        t.trait(cx, cy, cx, cy + 8 * sy, 1.2f, vif);
    }
    // The name on the left three fifths of the band's top line, the length on the rest.
    {
        const ACadre cadre(ax, ay, bw * 0.6f, 22);
        ecritLueur(t, Police::SansGras, 11, TrC("image", kNoms[type]), ax + 10, ay + 11, pal::phosphoreVif,
                   alpha(hex(0x00FF40), 0.55f), 1, Ancre::Gauche, 0.8f);
    }
    // TRANSLATORS: drawn on the placement panel: the ship's length; %d is the number of cells.
    std::string cases = TrC("image", "%d CASES");
    cases.replace(cases.find("%d"), 2, std::to_string(longueurNavire(type)));
    {
        const ACadre cadre(ax + bw * 0.6f, ay, bw * 0.4f, 22);
        ecrit(t, Police::Sans, 11, cases, ax + bw - 10, ay + 11, hex(0x56D87A), Ancre::Droite);
    }
    naviresurMer(t, type, x + w / 2.0f, ay + bh * 0.62f, L, W);
}

}  // namespace

Toile panneauPlacement() {
    Toile t = ecran();
    // Each card within its band, clear of the glass margin at the screen's sides: a band blanked by the
    // game leaves nothing of its card behind.
    const float longueurs[6] = {0, 206, 178, 146, 100, 100}, largeurs[6] = {0, 36, 24, 21, 17, 17};
    const int marge = 6;
    for (int k = 1; k <= 5; ++k) {
        const zones::Zone b = zones::panneau::bande(k);
        const int x0 = std::max(b.x, marge), x1 = std::min(b.x + b.w, t.w - marge);
        carteBande(t, x0, b.y, x1 - x0, b.h, k, longueurs[k], largeurs[k]);
    }
    for (auto& p : t.px) p.a = 1;
    return t;
}

Toile rapportFlotte() {
    const Toile nu = ecran();
    Toile t = nu;
    // A green phosphor page over the grid area.
    t.remplitF(kGrilleX, kGrilleY, 288, 288, [](float x, float y) {
        Coul c = melange(hex(0x041A0E), hex(0x020A06), std::hypot(x - 152.0f, y - 147.0f) / 200.0f);
        if (logique(y) % 2 == 0) c = assombrit(c, 0.15f);
        return c;
    });
    static const int base[] = {0, 35, 99, 163, 227, 290};
    for (int k = 1; k <= 5; ++k) {
        int yk = 64 * (k - 1);
        int n = longueurNavire(k);
        const ACadre cadre(8, yk + 2.0f, 184, 20);
        ecritLueur(t, Police::SansGras, 11, TrC("image", kNoms[k]), 16, yk + 12.0f, pal::phosphoreVif, alpha(hex(0x00FF40), 0.5f),
                   1, Ancre::Gauche, 0.8f);
        float L = 30.0f * n + 10, W = k == 1 ? 16.0f : largeurNavire(k) * 0.85f;
        Toile s = navire(k, static_cast<int>(L) + 6, 22, L, W, teinteEcran());
        t.compose(s.ombre(1, alpha(hex(0x00FF40), 0.5f)), 14, yk + 16);
        t.compose(s, 14, yk + 16);
        // Gauge: the game fills x 200 to 232 from the base up to 32 pixels above it. Rails and corner marks
        // stay within those rows: the first gauge starts on the grid's top row, the last ends on its bottom
        // row.
        int b = base[k];
        t.remplit(199, b - 32, 35, 33, hex(0x010502));
        t.remplit(199, b - 32, 1, 33, hex(0x1F7A3A));
        t.remplit(233, b - 32, 1, 33, hex(0x1F7A3A));
        for (int yc : {b - 32, b}) {
            t.remplit(200, yc, 3, 1, hex(0x1F7A3A));
            t.remplit(230, yc, 3, 1, hex(0x1F7A3A));
        }
        for (int g = 0; g <= 4; ++g) t.remplit(194, b - 8 * g, g % 2 ? 3 : 4, 1, alpha(pal::phosphore, 0.8f));
        if (k < 5)
            for (int x = 14; x < 290; x += 4) t.remplit(x, yk + 52, 2, 1, alpha(pal::phosphore, 0.35f));
    }
    // Around the grid area the report is the bare screen: the battle and map views bring back only the grid
    // area, and the frame must not keep anything of the report.
    for (int j = 0; j < t.H; ++j)
        for (int i = 0; i < t.W; ++i) {
            const int x = i / t.e, y = j / t.e;
            if (x < kGrilleX || x >= kGrilleX + 288 || y < kGrilleY || y >= kGrilleY + 288) t.at(i, j) = nu.at(i, j);
        }
    for (auto& p : t.px) p.a = 1;
    return t;
}

Toile curseurNavire(int k, int d) {
    Toile t = spriteNavire(k + 1, d == 1);
    // Lighter, as if seen through the hand that holds it.
    const int w = t.w, h = t.h;
    t.pourChaque([w, h](Coul& p, float fx, float fy) {
        const int x = logique(fx), y = logique(fy);
        Coul c = melange(p, hex(0xD4ECFF), 0.38f);
        bool bord = x == 0 || y == 0 || x == w - 1 || y == h - 1;
        if (bord && ((x + y) / 3) % 2 == 0) c = hex(0xE8FFF0);
        c.a = 1;
        p = c;
    });
    return t;
}

namespace {

enum class Terrain { Mer, Terre, Mines };

// Straight runs of forbidden squares are mine barrages; every other patch is land.
std::array<Terrain, 81> terrains(const Carte& c) {
    std::array<Terrain, 81> z{};
    std::array<int, 81> groupe{};
    groupe.fill(-1);
    int nb = 0;
    for (int i = 0; i < 81; ++i) z[i] = c[i] == 0 ? Terrain::Terre : Terrain::Mer;
    for (int i = 0; i < 81; ++i) {
        if (c[i] != 0 || groupe[i] >= 0) continue;
        std::vector<int> pile = {i}, membres;
        groupe[i] = nb;
        while (!pile.empty()) {
            int q = pile.back();
            pile.pop_back();
            membres.push_back(q);
            int qx = q % 9, qy = q / 9;
            const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                int nx = qx + dx[k], ny = qy + dy[k];
                if (nx < 0 || ny < 0 || nx > 8 || ny > 8) continue;
                int v = ny * 9 + nx;
                if (c[v] == 0 && groupe[v] < 0) {
                    groupe[v] = nb;
                    pile.push_back(v);
                }
            }
        }
        bool memeLigne = true, memeColonne = true;
        for (int m : membres) {
            memeLigne = memeLigne && m / 9 == membres[0] / 9;
            memeColonne = memeColonne && m % 9 == membres[0] % 9;
        }
        if (membres.size() >= 2 && (memeLigne || memeColonne))
            for (int m : membres) z[m] = Terrain::Mines;
        ++nb;
    }
    return z;
}

void mine(Toile& t, float cx, float cy) {
    for (int k = 0; k < 6; ++k) {
        float a = k * 3.14159f / 3 + 0.3f;
        t.trait(cx, cy, cx + std::cos(a) * 5.2f, cy + std::sin(a) * 5.2f, 1.0f, hex(0x0B0B0C));
    }
    t.formeF(cx - 4, cy - 4, cx + 4, cy + 4, [=](float x, float y) { return dCercle(x, y, cx, cy, 3.6f); },
             [=](float x, float y) {
                 float d = std::hypot(x + 0.5f - cx + 1.2f, y + 0.5f - cy + 1.2f) / 4.5f;
                 return melange(hex(0x6A6E72), hex(0x141516), borne(d));
             });
    t.cercle(cx - 1.2f, cy - 1.3f, 0.9f, Coul{1, 1, 1, 0.6f});
    t.cercle(cx, cy, 0.8f, hex(0xFF3020));
}

}  // namespace

Toile carte(const Carte& codes, int numero) {
    Toile t = ecran();
    auto z = terrains(codes);
    auto zoneEn = [&](int x, int y) {
        if (x < 0 || y < 0 || x > 8 || y > 8) return Terrain::Terre;  // coasts run on past the edge
        return z[y * 9 + x];
    };
    uint32_t graine = 1000 + numero * 17;
    Coul g = couleurGrille();
    for (int cy = 0; cy < 9; ++cy)
        for (int cx = 0; cx < 9; ++cx) {
            Terrain ici = z[cy * 9 + cx];
            int ox = kGrilleX + kCase * cx, oy = kGrilleY + kCase * cy;
            if (ici == Terrain::Terre) {
                t.remplitF(ox, oy, kCase, kCase, [&](float gx, float gy) {
                        const float i = gx - ox, j = gy - oy;
                        float px_ = gx + 0.5f, py_ = gy + 0.5f;
                        // Distance to the nearest square of water around.
                        float d = 99;
                        for (int vy = -1; vy <= 1; ++vy)
                            for (int vx = -1; vx <= 1; ++vx) {
                                if (zoneEn(cx + vx, cy + vy) == Terrain::Terre) continue;
                                float rx0 = kGrilleX + kCase * (cx + vx), ry0 = kGrilleY + kCase * (cy + vy);
                                float ddx = std::max(std::max(rx0 - px_, px_ - (rx0 + kCase)), 0.0f);
                                float ddy = std::max(std::max(ry0 - py_, py_ - (ry0 + kCase)), 0.0f);
                                d = std::min(d, std::hypot(ddx, ddy));
                            }
                        float rivage = 3.0f + 7.0f * fbm(px_ / 16.0f, py_ / 16.0f, graine, 3);
                        Coul c;
                        if (d < rivage) {
                            Coul mer = merCase(i, j);
                            float v = lisse(0.0f, rivage, d);
                            c = melange(mer, hex(0x2C8FA8), v * 0.75f);
                            if (d > rivage - 1.6f) c = melange(c, pal::ecume, 0.55f);
                        } else {
                            float u = d - rivage;
                            float n = fbm(px_ / 9.0f, py_ / 9.0f, graine + 5, 4);
                            float foret = fbm(px_ / 5.0f, py_ / 5.0f, graine + 9, 3);
                            if (u < 1.2f) {
                                c = hex(0x6B5630);
                            } else if (u < 4.0f) {
                                c = melange(hex(0xC9B27A), hex(0xE6D6A0), n);
                            } else {
                                c = melange(hex(0x5C8A3E), hex(0x7BA552), n);
                                c = melange(c, hex(0x2F5A2A), lisse(0.55f, 0.7f, foret) * 0.8f);
                                // Higher ground in the middle of large islands.
                                c = melange(c, hex(0x9A8A62), lisse(12.0f, 22.0f, u) * 0.6f);
                                if (alea(gx, gy, graine) > 0.93f)
                                    c = assombrit(c, 0.2f);
                            }
                        }
                        if (i < 0.5f || j < 0.5f) c = melange(c, g, 0.35f);
                        c.a = 1;
                        return c;
                    });
            } else if (ici == Terrain::Mines) {
                t.remplitF(ox, oy, kCase, kCase, [&](float gx, float gy) {
                    Coul c = merCase(gx - ox, gy - oy);
                    if (std::fmod(gx + gy + 0.5f, 8.0f) < 2.0f) c = melange(c, hex(0xC8322A), 0.45f);
                    return c;
                });
                // Red dashes where the barrage ends.
                const int vx[] = {1, -1, 0, 0}, vy[] = {0, 0, 1, -1};
                for (int k = 0; k < 4; ++k) {
                    if (zoneEn(cx + vx[k], cy + vy[k]) == Terrain::Mines) continue;
                    for (int s = 1; s < kCase; ++s) {
                        if ((s / 3) % 2) continue;
                        int px_ = vx[k] == 1 ? ox + kCase - 2 : vx[k] == -1 ? ox + 1 : ox + s;
                        int py_ = vy[k] == 1 ? oy + kCase - 2 : vy[k] == -1 ? oy + 1 : oy + s;
                        t.remplit(px_, py_, 1, 1, hex(0xFF4A3A));
                    }
                }
                Hasard h(graine + cx * 9 + cy);
                mine(t, ox + h.entre(9, 13), oy + h.entre(9, 13));
                mine(t, ox + h.entre(19, 23), oy + h.entre(19, 23));
            }
        }
    for (auto& p : t.px) p.a = 1;
    return t;
}

}  // namespace art
