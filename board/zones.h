// Every region the game cuts from its pictures, named once: art/ draws each piece there and the board
// copies it from there, so the two cannot drift apart. Plain data: art/ includes it too.
#pragma once

#include <initializer_list>
#include <string_view>

namespace vorn::zones {

struct Zone {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const Zone&) const = default;
};

// The sprite sheet "data0200", held by pctBase.
namespace planche {
constexpr int largeur = 620, hauteur = 716;

// View buttons 1 map, 2 battle, 3 fleet report: raised, or pressed with the lamp lit.
constexpr Zone boutonVue(int j, bool enfonce) {
    return {92 * (j - 1), enfonce ? 51 : 0, 92, 51};
}
// Command button 0, the alert: unlit while the fleet is not all placed.
constexpr Zone alerteEteinte{368, 0, 48, 48};
constexpr Zone alerteAllumee{368, 51, 48, 48};

// Digits 0 to 9 of the clock and the shot counter.
constexpr Zone chiffre(int d) {
    return {16 * d, 102, 16, 16};
}

// Ships for placement, by rank 0 to 3 (5, 4, 3 and 2 cells): along x, and along y.
constexpr Zone navireX(int rang) {
    return {0, 118 + 32 * rang, 32 * (5 - rang), 32};
}
constexpr Zone navireY(int rang) {
    return {32 * rang, 246, 32, 32 * (5 - rang)};
}
// Open water, the same tile twice: a cell left by a ship taken back, a square left by the fleet on the map.
constexpr Zone eauGrille{32, 374, 32, 32};
constexpr Zone eauCarte{128, 278, 32, 32};

// Shot-kind banners of pctTir: 0 the gun at rest, 1 to 5 the frames of a shot.
constexpr Zone bandeauTir(int k) {
    return {160, 108 + 35 * k, 212, 35};
}

// Map markers, one pixel in from the cell's corner; the port is drawn masked (mask AND, then image OR).
constexpr Zone port{160, 320, 31, 31};
constexpr Zone masquePort{160, 351, 31, 31};
constexpr Zone flotte{191, 320, 31, 31};
constexpr Zone amiral{253, 320, 31, 31};

// Enemy fleet panel: the first n silhouettes of forty pixels each; and the five frames of an explosion.
constexpr Zone panneauEnnemi(int n) {
    return {372, 172, 40 * n, 70};
}
constexpr Zone explosion(int k) {
    return {372 + 40 * k, 242, 40, 70};
}

// Grid markers.
constexpr Zone rate{416, 54, 32, 32};
constexpr Zone touche{448, 54, 32, 32};
constexpr Zone contactRadar{480, 54, 32, 32};
// Fire over the player's ship, drawn masked.
constexpr Zone feu{588, 0, 32, 32};
constexpr Zone masqueFeu{588, 32, 32, 32};
// The keyboard cursor, a frame three pixels wider than a cell on every side, drawn masked.
constexpr Zone curseurClavier{372, 312, 38, 38};
constexpr Zone masqueCurseurClavier{410, 312, 38, 38};

// Special-weapon switch lamp, and the weapon's mark under it.
constexpr Zone interrupteurAllume{416, 0, 26, 30};
constexpr Zone interrupteurEteint{442, 0, 26, 30};
constexpr Zone armeDisponible{416, 30, 10, 9};
constexpr Zone armeEpuisee{426, 30, 10, 9};

// Options of the vertical bar, off and on.
constexpr Zone aideEteinte{468, 0, 28, 28};
constexpr Zone aideAllumee{496, 0, 28, 28};
constexpr Zone sonEteint{524, 0, 32, 26};
constexpr Zone sonAllume{556, 0, 32, 26};
constexpr Zone premierPlanEteint{468, 28, 32, 26};
constexpr Zone premierPlanAllume{500, 28, 32, 26};

// Glyphs of the status line, by index: A to Z, 0 to 9, then the four below.
constexpr Zone glyphe(int i) {
    return {14 * i, 412, 14, 16};
}
constexpr int glypheChiffres = 26, glypheApostrophe = 36, glypheSouligne = 37, glypheCurseur = 38,
              glypheBlanc = 39, nombreGlyphes = 40;

// Scratch areas: the right screen's grid saved while another view shows.
constexpr Zone brouillonBataille{0, 428, 288, 288};
constexpr Zone brouillonCarte{288, 428, 288, 288};
}  // namespace planche

// The game window's background "data0201": the bare panels copied onto the surfaces.
namespace fond {
constexpr int largeur = 800, hauteur = 600;
constexpr Zone barreH{171, 203, 580, 51};
constexpr Zone barreV{380, 256, 40, 192};
constexpr Zone ecranG{52, 268, 308, 294};
constexpr Zone ecranD{438, 268, 308, 294};
constexpr Zone tir{295, 17, 212, 35};
constexpr Zone panneauEnnemi{600, 60, 200, 70};
}  // namespace fond

// The placement panel "data0202": the band of ship k (1 to 5), blanked from the bare right screen.
namespace panneau {
constexpr int largeur = 308, hauteur = 294;
constexpr Zone bande(int k) {
    constexpr Zone bandes[6] = {{0, 0, 0, 0},      {0, 0, 308, 80},   {0, 80, 308, 70},
                                {0, 150, 308, 70}, {0, 220, 154, 70}, {154, 220, 154, 70}};
    return bandes[k];
}
}  // namespace panneau

// The menu picture "menu": item k (0 to 4) in its normal look on the left half, lit on the right half.
namespace menu {
constexpr int largeur = 640, hauteur = 460;
constexpr Zone items{40, 60, 240, 360};
constexpr Zone item(int k, bool allume) {
    return {allume ? 360 : 40, 60 + 72 * k, 240, 72};
}
}  // namespace menu

// The port dialog "data0206": the empty box that blanks an option not on offer.
namespace port {
constexpr int largeur = 640, hauteur = 480;
constexpr Zone boiteVide{19, 359, 291, 79};
}  // namespace port

// The records panel "palmares" of the information window: the glass the lines are written on, and the slot
// of the version line under it.
namespace palmares {
constexpr int largeur = 360, hauteur = 236;
constexpr Zone verre{16, 42, 328, 166};
constexpr Zone version{118, 213, 124, 17};
}  // namespace palmares

// Frames of the two decorative animation strips "data0400" and "data0401".
namespace anim {
constexpr Zone imageRadar(int k) {
    return {66 * k, 0, 66, 32};
}
constexpr Zone imageSonar(int k) {
    return {67 * k, 0, 67, 34};
}
constexpr int imagesRadar = 8, imagesSonar = 6;
}  // namespace anim

// The picture "niveaux": the level selector of the option bar and the random-placement button.
namespace niveaux {
constexpr int largeur = 360, hauteur = 82;

// The selector, by the level chosen (the lever) and the level of the battle under way (the lit letter); levels
// 0 Facile, 1 Normal, 2 Difficile. It lies on the option bar at (4, 71), between the sound and help options.
constexpr Zone selecteur(int choisi, int enEffet) {
    return {32 * (3 * choisi + enEffet), 0, 32, 82};
}
constexpr int xSelecteur = 4, ySelecteur = 71;
// Its copy on the menu, which hides the option bar: in the left margin, beside COMBAT and MISSION.
constexpr int xSelecteurMenu = 4, ySelecteurMenu = 91;
// The row of each level on the selector, from the top.
constexpr int yLigne(int niveau) {
    return 14 + 27 * niveau;
}

// The random-placement button, raised or pressed; on the window beside the placement panel.
constexpr Zone hasard(bool enfonce) {
    return {288 + 36 * (enfonce ? 1 : 0), 0, 36, 44};
}
constexpr int xHasard = 757, yHasard = 286;
}  // namespace niveaux

// Every region above with the picture it is cut from, for the checks below, art/ and the tests.
struct Source {
    const char* nom;
    int largeur, hauteur;
};
template <class F>
constexpr void PourChaqueZone(F&& f) {
    constexpr Source feuille{"data0200", planche::largeur, planche::hauteur};
    namespace P = planche;
    for (int j = 1; j <= 3; ++j) {
        f(feuille, P::boutonVue(j, false));
        f(feuille, P::boutonVue(j, true));
    }
    for (const Zone& z : {P::alerteEteinte,
                          P::alerteAllumee,
                          P::eauGrille,
                          P::eauCarte,
                          P::port,
                          P::masquePort,
                          P::flotte,
                          P::amiral,
                          P::panneauEnnemi(5),
                          P::rate,
                          P::touche,
                          P::contactRadar,
                          P::feu,
                          P::masqueFeu,
                          P::curseurClavier,
                          P::masqueCurseurClavier,
                          P::interrupteurAllume,
                          P::interrupteurEteint,
                          P::armeDisponible,
                          P::armeEpuisee,
                          P::aideEteinte,
                          P::aideAllumee,
                          P::sonEteint,
                          P::sonAllume,
                          P::premierPlanEteint,
                          P::premierPlanAllume,
                          P::brouillonBataille,
                          P::brouillonCarte})
        f(feuille, z);
    for (int d = 0; d < 10; ++d) f(feuille, P::chiffre(d));
    for (int rang = 0; rang < 4; ++rang) {
        f(feuille, P::navireX(rang));
        f(feuille, P::navireY(rang));
    }
    for (int k = 0; k < 6; ++k) f(feuille, P::bandeauTir(k));
    for (int k = 0; k < 5; ++k) f(feuille, P::explosion(k));
    for (int i = 0; i < P::nombreGlyphes; ++i) f(feuille, P::glyphe(i));

    constexpr Source fondFenetre{"data0201", fond::largeur, fond::hauteur};
    for (const Zone& z :
         {fond::barreH, fond::barreV, fond::ecranG, fond::ecranD, fond::tir, fond::panneauEnnemi})
        f(fondFenetre, z);
    for (int k = 1; k <= 5; ++k) f(Source{"data0202", panneau::largeur, panneau::hauteur}, panneau::bande(k));
    constexpr Source imageMenu{"menu", menu::largeur, menu::hauteur};
    f(imageMenu, menu::items);
    for (int k = 0; k < 5; ++k) {
        f(imageMenu, menu::item(k, false));
        f(imageMenu, menu::item(k, true));
    }
    f(Source{"data0206", port::largeur, port::hauteur}, port::boiteVide);
    for (const Zone& z : {palmares::verre, palmares::version})
        f(Source{"palmares", palmares::largeur, palmares::hauteur}, z);
    for (int k = 0; k < anim::imagesRadar; ++k)
        f(Source{"data0400", anim::imageRadar(0).w * anim::imagesRadar, anim::imageRadar(0).h},
          anim::imageRadar(k));
    for (int k = 0; k < anim::imagesSonar; ++k)
        f(Source{"data0401", anim::imageSonar(0).w * anim::imagesSonar, anim::imageSonar(0).h},
          anim::imageSonar(k));
    constexpr Source imageNiveaux{"niveaux", niveaux::largeur, niveaux::hauteur};
    for (int choisi = 0; choisi < 3; ++choisi)
        for (int enEffet = 0; enEffet < 3; ++enEffet) f(imageNiveaux, niveaux::selecteur(choisi, enEffet));
    for (const bool enfonce : {false, true}) f(imageNiveaux, niveaux::hasard(enfonce));
}

constexpr bool ToutesDansLeurImage() {
    bool ok = true;
    PourChaqueZone([&ok](const Source& im, const Zone& z) {
        ok = ok && z.w > 0 && z.h > 0 && z.x >= 0 && z.y >= 0 && z.x + z.w <= im.largeur &&
             z.y + z.h <= im.hauteur;
    });
    return ok;
}
static_assert(ToutesDansLeurImage(), "a region of the table reaches out of its picture");

// art/ draws each piece at its region: two regions of a picture that overlap without one holding the other (the
// menu's column holds its items) would draw one piece over the edge of the other.
constexpr bool AucunChevauchement() {
    struct Placee {
        int image;
        Zone z;
    };
    Placee p[256]{};
    const char* noms[16]{};
    int n = 0, images = 0;
    PourChaqueZone([&](const Source& s, const Zone& z) {
        int i = 0;
        while (i < images && std::string_view(noms[i]) != s.nom) ++i;
        if (i == images) noms[images++] = s.nom;
        p[n++] = {i, z};
    });
    const auto tient = [](const Zone& a, const Zone& b) {
        return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
    };
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            const Zone &a = p[i].z, &b = p[j].z;
            const bool touche = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
            if (p[i].image == p[j].image && touche && !tient(a, b) && !tient(b, a)) return false;
        }
    return true;
}
static_assert(AucunChevauchement(), "two regions of a picture overlap");

}  // namespace vorn::zones
