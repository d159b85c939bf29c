// The message dialog and AfficheMess.
#include "shell/frmMess.h"

#include <memory>
#include <string>

#include "core/frmBase.h"
#include "shell/modVorn.h"
#include "shell/polices.h"

namespace vorn {

// Set by the constructor; the destructor clears it only while it still points at that dialog, so a
// dialog destroyed after a newer one opened leaves the newer one's pointer in place.
FrmMess* frmMess = nullptr;

namespace {
constexpr plat::Couleur couleurTexte{0x21, 0x4D, 0x4B};
}

FrmMess::FrmMess() : plat::Forme(320, 140) {
    frmMess = this;
    setFond({255, 255, 255});
    LoadPicture(cheminDonnees + "mess");
    if (frmBase) centreSur(*frmBase);
    else centreEcran();
    const Polices& p = polices();
    lbMess.Move(34, 26, 246, 64);
    lbMess.faitEtiquette(p.arialGras975, couleurTexte, true);
    lbMess.ajouteA(*this);
    // Two image buttons, the first at x 30 and the second at x 176; a click on a button's picture
    // and on its label both go to Bout_Click with the same index.
    for (int i = 0; i < 2; ++i) {
        imgBout[i].setPicture(plat::Image::Charge(cheminDonnees + "bouton" + std::to_string(i)));
        imgBout[i].Move(i == 0 ? 30 : 176, 96, 112, 38);
        imgBout[i].ajouteA(*this);
        imgBout[i].pointeur = plat::Pointeur::Jeu;
        imgBout[i].Click = [this, i] { Bout_Click(i); };
    }
    for (int i = 0; i < 2; ++i) {
        lbBout[i].Move(i == 0 ? 32 : 178, 103, 101, 18);
        lbBout[i].faitEtiquette(p.arialGras9, couleurTexte, true);
        lbBout[i].ajouteA(*this);
        lbBout[i].pointeur = plat::Pointeur::Jeu;
        lbBout[i].Click = [this, i] { Bout_Click(i); };
    }
    // No close box; a close request from the window system answers with the last button shown,
    // so the quit question then means "Non" and nothing is lost.
    surFermeture = [this] { Bout_Click(imgBout[1].visible() ? 1 : 0); };
    // Enter answers the first button; Escape, and Ctrl+Q rather than a second question, the close request's
    // way.
    KeyDown = [this](const plat::AppuiTouche& t) {
        // A key held down answers once: its repeats are ignored.
        if (t.repetition) return;
        if (t.echap() || t.quitter())
            surFermeture();
        else if (t.entree() && t.seule())
            Bout_Click(0);
    };
}

FrmMess::~FrmMess() {
    if (frmMess == this) frmMess = nullptr;
}

// The answer travels as text in Tag: Question reads it once ShowModal has returned.
void FrmMess::Bout_Click(int index) {
    Tag = std::to_string(index);
    Hide();
}

namespace {

// With fermetureSansReponse a close request answers -1 instead of the last button shown. Two
// buttons are shown only when both captions are non-empty; otherwise only the first stays, moved
// to x 110, with bouton1 as its caption.
int32_t Question(const std::string& texte, const std::string& bouton1, const std::string& bouton2,
                 bool fermetureSansReponse) {
    auto f = std::make_unique<FrmMess>();
    if (fermetureSansReponse) f->surFermeture = [p = f.get()] { p->Bout_Click(-1); };
    f->lbMess.setCaption(texte);
    if (!bouton1.empty() && !bouton2.empty()) {
        f->lbBout[0].setCaption(bouton1);
        f->lbBout[1].setCaption(bouton2);
    } else {
        f->lbBout[1].setVisible(false);
        f->imgBout[1].setVisible(false);
        f->imgBout[0].Move(110, f->imgBout[0].top());
        f->lbBout[0].Move(110, f->lbBout[0].top());
        f->lbBout[0].setCaption(bouton1);
    }
    // The board is not kept above the dialog while it is open, and is put back on top only after
    // the dialog is destroyed.
    if (premierPlan && frmBase) frmBase->setToujoursDessus(false);
    f->ShowModal();
    int32_t resultat = 0;
    // A Tag that is not a number gives 0, the first button's answer; "1" gives 1 and "-1" gives
    // -1.
    try {
        resultat = std::stoi(f->Tag);
    } catch (const std::exception&) {
        resultat = 0;
    }
    f.reset();
    if (premierPlan && frmBase) frmBase->setToujoursDessus(true);
    return resultat;
}

}  // namespace

int32_t AfficheMess(const std::string& texte, const std::string& bouton1, const std::string& bouton2) {
    return Question(texte, bouton1, bouton2, false);
}

int32_t DemandeMess(const std::string& texte, const std::string& bouton1, const std::string& bouton2) {
    return Question(texte, bouton1, bouton2, true);
}

}  // namespace vorn
