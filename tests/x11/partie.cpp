// The steps of a game shared by the real-window tests and the benchmarks.
#include "tests/x11/partie.h"

#include <algorithm>
#include <cstdio>

#include "board/zones.h"
#include "core/navires.h"

namespace vorn::pilote {

void LaisseFinirLeTexte() {
    Dors(Delai(0.3));
}

// Matches the 320×60 title area at the menu window's corner against the same corner of the menu
// image.
bool Menu::affiche(const plat::Image& e) const {
    return MemeZone(e, fenetreMenu, image, 0, 0, 320, 60);
}

// Band k is 72 px tall, starting 60 px down and 40 px in; the lit look is taken from image column
// 360 and the unlit one (eteint) from column 40. For k = 2, screen y is fenetreMenu.y + 204 and
// image y is 204.
bool Menu::allume(const plat::Image& e, int k) const {
    return MemeZone(e, {fenetreMenu.x + 40, fenetreMenu.y + 60 + 72 * k}, image, 360, 60 + 72 * k, 240, 72);
}

bool Menu::eteint(const plat::Image& e, int k) const {
    return MemeZone(e, {fenetreMenu.x + 40, fenetreMenu.y + 60 + 72 * k}, image, 40, 60 + 72 * k, 240, 72);
}

// The pointer hovers before it clicks so the lit band can be checked, and band 4 (QUITTER) must
// stay unlit meanwhile.
void ChoisitAuMenu(Jeu& jeu, Compte& compte, const Menu& menu, int k, const std::string& nom) {
    jeu.Attend("le menu", 10, [&](const plat::Image& e) { return menu.affiche(e); });
    jeu.Deplace(Menu::bande(k));
    jeu.Attend("la bande " + nom + " allumée", 3, [&](const plat::Image& e) { return menu.allume(e, k); });
    compte.Verifie("menu : la bande " + nom + " s'allume sous le pointeur, QUITTER reste éteinte",
                   menu.eteint(jeu.DerniereCapture(), 4));
    jeu.Clic(Menu::bande(k));
}

// question says whether the window's close cross is expected to raise the confirmation dialog or
// to go straight back to the menu.
void QuitteParLaQuestion(Jeu& jeu, Compte& compte, const Menu& menu, bool question) {
    const plat::Image mess = jeu.Donnee("mess");
    const auto dialogue = [&](const plat::Image& e) { return MemeZone(e, fenetreMess, mess, 0, 0, 320, 26); };
    const Point croix{fenetreJeu.x + 792, fenetreJeu.y + 9};
    // Checked before any click, so a dialog seen later can only come from the cross.
    compte.Verifie("pas de question avant la croix", !dialogue(jeu.Capture()));
    if (question) {
        jeu.Obtient(
            "la question de sortie", 4, [&] { jeu.Clic(croix); }, dialogue);
        // Passing true just records success, since Obtient has already returned with the dialog
        // shown.
        compte.Verifie("la croix pose la question au centre de la fenêtre de jeu", true);
        jeu.Clic({fenetreMess.x + 30 + 56, fenetreMess.y + 96 + 19});
        // The menu alone is not enough: the dialog must also be gone.
        jeu.Attend("le menu après « Oui »", 8,
                   [&](const plat::Image& e) { return menu.affiche(e) && !dialogue(e); });
        compte.Verifie("« Oui » ramène le menu", true);
    } else {
        jeu.Obtient(
            "le menu après la croix", 4, [&] { jeu.Clic(croix); },
            [&](const plat::Image& e) { return menu.affiche(e); });
        compte.Verifie("la croix ramène le menu sans question", !dialogue(jeu.DerniereCapture()));
    }
    jeu.Deplace(Menu::bande(4));
    jeu.Attend("la bande QUITTER allumée", 3, [&](const plat::Image& e) { return menu.allume(e, 4); });
    compte.Verifie("menu : QUITTER s'allume, COMBAT et MISSION sont éteintes",
                   menu.eteint(jeu.DerniereCapture(), 0) && menu.eteint(jeu.DerniereCapture(), 1));
    jeu.Clic(Menu::bande(4));
    // An empty result means the program was still running after the wait.
    const auto statut = jeu.AttendFin(10);
    // Empty gives " (toujours là)", a nonzero status gives " (statut N)", and 0 adds nothing.
    const std::string detail = !statut   ? " (toujours là)"
                               : *statut ? " (statut " + std::to_string(*statut) + ")"
                                         : "";
    compte.Verifie("QUITTER termine le programme avec le statut 0" + detail, statut && *statut == 0);
    // The program's output is printed only when it did not end with status 0.
    if (!statut || *statut) std::printf("sortie du jeu :\n%s\n", jeu.Sortie().c_str());
}

// Ships 4 and 5 share sprites because rang is capped at 3. When sens is 1, cell k lies along a row
// at y 118 + 32·rang; otherwise it lies down a column at y 246 + 32k. For s = 5, sens 1, k = 2
// this gives (64, 214).
Point SpriteNavire(int32_t s, int32_t sens, int32_t k) {
    const int32_t rang = std::min(s, 4) - 1;
    return sens == 1 ? Point{32 * k, 118 + 32 * rang} : Point{32 * rang, 246 + 32 * k};
}

namespace {
// Each cell of the ship, but for a margin along its edges where the keyboard's frame may lie.
bool NavireDessine(const plat::Image& e, const plat::Image& planche, const Pose& p, int marge) {
    // Case gives a cell's centre, so subtracting 16 reaches its corner. With marge 3, each cell
    // compares 26×26 pixels.
    for (int32_t k = 0; k < LongueurNavire(p.navire); ++k) {
        const Point s = SpriteNavire(p.navire, p.sens, k);
        // A nonzero sens lays the ship along x, and zero lays it along y.
        const Point c = Case(ecranGauche, p.x + (p.sens ? k : 0), p.y + (p.sens ? 0 : k));
        if (!MemeZone(e, {c.x - 16 + marge, c.y - 16 + marge}, planche, s.x + marge, s.y + marge,
                      32 - 2 * marge, 32 - 2 * marge))
            return false;
    }
    return true;
}
}  // namespace

// The cell's corner is ecran + (8 + 32x, 3 + 32y), and the frame starts 3 px further up and left
// of it.
bool CadreSur(const plat::Image& e, const plat::Image& planche, Point ecran, Cellule c) {
    // A pixel of the top left bracket and one of the bottom right, as the sheet draws them.
    constexpr zones::Zone z = zones::planche::curseurClavier;
    const Point coin{ecran.x + 8 + 32 * c.x - 3, ecran.y + 3 + 32 * c.y - 3};
    return e.pixel(coin.x + 2, coin.y + 2) == planche.pixel(z.x + 2, z.y + 2) &&
           e.pixel(coin.x + z.w - 3, coin.y + z.h - 3) == planche.pixel(z.x + z.w - 3, z.y + z.h - 3);
}

bool CompteurMontre(const plat::Image& e, const plat::Image& planche, int n) {
    // The hundreds digit is drawn first, so 47 shows as 0, 4, 7 and 1234 shows as 2, 3, 4. The
    // digits are 16 px apart.
    const int chiffres[3] = {(n / 100) % 10, (n / 10) % 10, n % 10};
    for (int i = 0; i < 3; ++i) {
        const zones::Zone z = zones::planche::chiffre(chiffres[i]);
        if (!MemeZone(e, {barreHaute.x + 123 + 16 * i, barreHaute.y + 17}, planche, z.x, z.y, z.w, z.h))
            return false;
    }
    return true;
}

Grille GrilleFlotte() {
    // Zero-filled, so 0 marks an empty cell. If ships overlapped, the later pose in flotte would
    // win.
    Grille g{};
    for (const Pose& p : flotte)
        for (int32_t k = 0; k < LongueurNavire(p.navire); ++k)
            g[p.x + (p.sens ? k : 0)][p.y + (p.sens ? 0 : k)] = p.navire;
    return g;
}

bool CaseMontre(const plat::Image& e, Point ecran, Cellule c, const plat::Image& ref, int rx, int ry,
                int marge) {
    // Uses the same cell origin as CadreSur, with the ref image inset by marge on every side.
    return MemeZone(e, {ecran.x + 8 + 32 * c.x + marge, ecran.y + 3 + 32 * c.y + marge}, ref, rx + marge,
                    ry + marge, 32 - 2 * marge, 32 - 2 * marge);
}

// clavier picks keyboard placement instead of mouse placement, and also a 3 px margin for checking
// the drawn ships.
void PlaceFlotte(Jeu& jeu, Compte& compte, bool clavier) {
    const plat::Image& planche = jeu.Planche();
    const plat::Image panneau = jeu.Donnee("data0202");
    jeu.Attend("« DISPOSEZ VOS NAVIRES »", 10,
               [&](const plat::Image& e) { return LigneMontre(e, planche, "DISPOSEZ VOS NAVIRES"); });
    compte.Verifie("le panneau de placement est sur l'écran de droite",
                   MemeZone(jeu.DerniereCapture(), ecranDroit, panneau, 0, 0, 308, 294));
    LaisseFinirLeTexte();

    for (const Pose& p : flotte) {
        const int32_t k = p.navire;
        const std::string nom = "navire " + std::to_string(k) + " posé";
        const auto dessine = [&](const plat::Image& e) {
            // The margin is only needed with the keyboard, because the frame is drawn over the
            // ship's cells.
            return NavireDessine(e, planche, p, clavier ? 3 : 0);
        };
        if (clavier) {
            // Keys are not lost as clicks may be: each once. The digit takes the ship, R turns it, the arrows
            // bring it from the first cell, Enter drops it, and the frame stays on its first cell.
            jeu.Touche(std::to_string(k));
            if (p.sens == 1) jeu.Touche("r");
            // The arrows count from cell (0, 0), so p.x presses of Right and p.y presses of Down
            // reach the ship's first cell.
            for (int32_t i = 0; i < p.x; ++i) jeu.Touche("Right");
            for (int32_t i = 0; i < p.y; ++i) jeu.Touche("Down");
            jeu.Touche("Return");
            jeu.Attend(nom, 4, dessine);
            compte.Verifie(
                nom + " au clavier : " + std::to_string(k) + (p.sens ? ", R" : "") + ", flèches et Entrée",
                CadreSur(jeu.DerniereCapture(), planche, ecranGauche, {p.x, p.y}));
            continue;
        }
        // Picked from its panel row, turned over an empty cell, dropped on cells no ship holds yet.
        const auto pose = [&] {
            // Ship 5 sits at x 230 on the same panel row as ship 4; the others are at x 77, one 72
            // px row each, clicked at the row's middle. For k = 3, y is ecranDroit.y + 183.
            jeu.Clic({ecranDroit.x + (k == 5 ? 230 : 77), ecranDroit.y + 3 + 72 * (std::min(k, 4) - 1) + 36});
            if (p.sens == 1) {
                jeu.Deplace(Case(ecranGauche, 0, 0));
                jeu.Clic(Case(ecranGauche, 0, 0), 3);
            }
            jeu.Deplace(Case(ecranGauche, p.x, p.y));
            jeu.Clic(Case(ecranGauche, p.x, p.y));
        };
        jeu.Obtient(nom, 4, pose, dessine);
        compte.Verifie(nom + " sur ses cases" + (p.sens ? " (tourné au bouton droit)" : ""), true);
    }
    // The button lights once the text is typed.
    jeu.Attend("« APPUYEZ SUR ALERTE » et le bouton allumé", 10, [&](const plat::Image& e) {
        // The lit button is the 48×48 area at (368, 51) on the sheet, compared with the top bar at
        // offset (206, 1).
        return LigneMontre(e, planche, "APPUYEZ SUR ALERTE POUR COMMENCER LE COMBAT") &&
               MemeZone(e, {barreHaute.x + 206, barreHaute.y + 1}, planche, 368, 51, 48, 48);
    });
    compte.Verifie("flotte posée : « APPUYEZ SUR ALERTE » et le bouton ALERTE s'allume", true);
}

}  // namespace vorn::pilote
