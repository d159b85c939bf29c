// The intro window: a picture cut on its bottom-right diagonal, with two links.
#include "shell/frmIntro.h"

#include "shell/modVorn.h"
#include "platform/langue.h"

namespace vorn {

FrmIntro* frmIntro = nullptr;

FrmIntro::FrmIntro() : plat::Forme(640, 480) {
    frmIntro = this;
    LoadPicture(cheminDonnees + "intro");
    setRegion(plat::Region::Polygone({contour.begin(), contour.end()}));
    centreEcran();
    const plat::Rect zones[2] = {{192, 394, 274, 28}, {235, 444, 192, 28}};
    for (int i = 0; i < 2; ++i) {
        Image1[i].Move(zones[i].x, zones[i].y, zones[i].w, zones[i].h);
        Image1[i].ajouteA(*this);
        Image1[i].pointeur = plat::Pointeur::Jeu;
        Image1[i].tooltip = plat::TrBulle("cliquez ici pour accéder au site");
        Image1[i].Click = [i] { OuvreAide(lienIntro[i]); };
    }
    btFerme.setPicture(plat::Image::Charge(cheminDonnees + "ferme"));
    btFerme.Move(613, 7);
    btFerme.ajouteA(*this);
    btFerme.pointeur = plat::Pointeur::Jeu;
    btFerme.setVisible(false);
    btFerme.Click = [this] { Hide(); };
    // The information window closes as by its close mark; at start-up the intro goes away by itself.
    KeyDown = [this](const plat::AppuiTouche& t) {
        if (t.repetition || !btFerme.visible()) return;
        if (t.echap() || t.quitter() || (t.entree() && t.seule())) btFerme.Click();
    };
}

FrmIntro::~FrmIntro() {
    if (frmIntro == this) frmIntro = nullptr;
}

}  // namespace vorn
