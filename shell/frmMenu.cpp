// The main menu between games.
#include "shell/frmMenu.h"

#include <cmath>
#include <memory>
#include <utility>

#include "board/zones.h"
#include "core/frmBase.h"
#include "shell/frmIntro.h"
#include "shell/modVorn.h"
#include "shell/panneauPalmares.h"
#include "platform/langue.h"

namespace vorn {

FrmMenu* frmMenu = nullptr;

plat::Touche ToucheItemMenu(int k) {
    // TRANSLATORS: the key of each item of the menu: a letter of the item's name as the menu's picture
    // prints it, the five all different.
    const char* lettres[5] = {plat::TrC("touche : menu COMBAT", "C"), plat::TrC("touche : menu MISSION", "M"),
                              plat::TrC("touche : menu AIDE", "A"), plat::TrC("touche : menu INFORMATIONS", "I"),
                              plat::TrC("touche : menu QUITTER", "Q")};
    return plat::Lettre(lettres[k][0]);
}

FrmMenu::FrmMenu() : plat::Forme(320, 460) {
    frmMenu = this;
    setFond({0, 0, 0});
    LoadPicture(cheminDonnees + "menu");
    if (frmBase) centreSur(*frmBase);
    else centreEcran();
    pctMenu.Move(40, 60, 240, 360);
    pctMenu.faitSurface({0, 0, 0});
    pctMenu.ajouteA(*this);
    pctMenu.pointeur = plat::Pointeur::Jeu;
    pctMenu.MouseMove = [this](int b, int x, int y) { pctMenu_MouseMove(b, x, y); };
    pctMenu.MouseDown = [this](int b, int x, int y) { pctMenu_MouseDown(b, x, y); };
    KeyDown = [this](const plat::AppuiTouche& t) { Form_KeyDown(t); };
    // A close request from the window system means leaving the game.
    surFermeture = [this] {
        Tag = "quitter";
        Hide();
    };
    const zones::Zone& items = zones::menu::items;
    plat::Blt(picture(), items.x, items.y, items.w, items.h, pctMenu.pic(), 0, 0);
    pctMenu.Refresh();
    surligne = -1;
    const zones::Zone selecteur = zones::niveaux::selecteur(0, 0);
    imgNiveau.Move(zones::niveaux::xSelecteurMenu, zones::niveaux::ySelecteurMenu, selecteur.w, selecteur.h);
    imgNiveau.ajouteA(*this);
    imgNiveau.pointeur = plat::Pointeur::Jeu;
    imgNiveau.Click = [this] { imgNiveau_Click(); };
    AfficheNiveau();
}

void FrmMenu::AfficheNiveau() {
    const bool montre = frmBase && !frmBase->picNiveaux.vide();
    imgNiveau.setVisible(montre);
    if (!montre) return;
    const zones::Zone z =
        zones::niveaux::selecteur(static_cast<int>(frmBase->niveau), static_cast<int>(frmBase->niveauCombat));
    plat::Image im(z.w, z.h);
    plat::Blt(frmBase->picNiveaux, z.x, z.y, z.w, z.h, im, 0, 0);
    imgNiveau.setPicture(std::move(im));
    imgNiveau.tooltip = frmBase->imgNiveau.tooltip;
}

void FrmMenu::imgNiveau_Click() {
    if (!frmBase) return;
    frmBase->imgNiveau_Click(0);
    AfficheNiveau();
}

FrmMenu::~FrmMenu() {
    if (frmMenu == this) frmMenu = nullptr;
}

void FrmMenu::pctMenu_MouseMove(int, int, int y) {
    Surligne(int(std::floor(y / 72.0)));
}

void FrmMenu::Surligne(int k) {
    if (k == surligne) return;
    // With no band lit the copy falls above the surface and shows nothing.
    const zones::Zone normal = zones::menu::item(surligne, false), allume = zones::menu::item(k, true);
    plat::Blt(picture(), normal.x, normal.y, normal.w, normal.h, pctMenu.pic(), 0, 72 * surligne);
    plat::Blt(picture(), allume.x, allume.y, allume.w, allume.h, pctMenu.pic(), 0, 72 * k);
    pctMenu.Refresh();
    surligne = k;
}

void FrmMenu::pctMenu_MouseDown(int, int, int y) {
    Choisit(int(std::floor(y / 72.0)));
}

void FrmMenu::Choisit(int k) {
    switch (k) {
        case 0:
            Tag = "combat";
            Hide();
            break;
        case 1:
            Tag = "mission";
            Hide();
            break;
        case 2:
            // Otherwise a click that shows nothing: the player is told where the page is, to open it by hand.
            if (const std::string page = PageAide(); !OuvreAide(page))
                // TRANSLATORS: a message box; the page's path follows the last line.
                AfficheMess(plat::TrLignes("La page d'aide n'a pas pu être ouverte.\nElle se trouve dans :\n") + page,
                            plat::TrBouton("OK"), "");
            break;
        case 3: {
            auto intro = std::make_unique<FrmIntro>();
            intro->btFerme.setVisible(true);
            PanneauPalmares palmares(*intro);
            intro->ShowModal();
            break;
        }
        case 4:
            Tag = "quitter";
            Hide();
            break;
        default:
            break;
    }
}

void FrmMenu::Form_KeyDown(const plat::AppuiTouche& t) {
    // The arrows run round the five bands; from none lit, Down lights the first and Up the last.
    if (t.touche == plat::Touche::Bas && t.seule()) {
        Surligne(surligne >= 0 && surligne < 4 ? surligne + 1 : 0);
        return;
    }
    if (t.touche == plat::Touche::Haut && t.seule()) {
        Surligne(surligne > 0 && surligne <= 4 ? surligne - 1 : 4);
        return;
    }
    // A key held down chooses once.
    if (t.repetition) return;
    if (t.quitter()) {
        Surligne(4);
        Choisit(4);
        return;
    }
    if (!t.seule()) return;
    if (t.entree() || t.touche == plat::Touche::Espace) {
        Choisit(surligne);
        return;
    }
    if (t.touche == ToucheJeu(ActionClavier::niveau)) {
        imgNiveau_Click();
        return;
    }
    // The initials of COMBAT, MISSION, AIDE, INFORMATIONS, QUITTER (as the menu's picture prints them in the
    // player's language) light their band and choose it, as a click.
    for (int k = 0; k < 5; ++k)
        if (t.touche == ToucheItemMenu(k)) {
            Surligne(k);
            Choisit(k);
            return;
        }
}

}  // namespace vorn
