// The port dialog.
#include "campaign/frmPort.h"

#include <charconv>

#include "board/zones.h"
#include "core/frmBase.h"
#include "shell/modVorn.h"
#include "platform/langue.h"

namespace vorn {

// Set by the constructor and cleared by the destructor only while it still points at that dialog,
// so destroying an older dialog leaves a newer one's pointer in place.
FrmPort* frmPort = nullptr;

namespace {

struct Boite {
    int index, x, y;
    const char* bulle;
};
using plat::NB_;
// Seven boxes in two columns, 80 pixels apart. Index 4 has no entry, so imgOp[4] is never placed,
// shown or given a click.
constexpr Boite boites[7] = {{0, 20, 40, NB_("porte-avions")}, {1, 20, 120, NB_("croiseur")},
                             {2, 20, 200, NB_("escorteur")},   {3, 20, 280, NB_("vedette")},
                             {5, 330, 40, NB_("satellite")},   {6, 330, 120, NB_("chercheur")},
                             {7, 330, 200, NB_("super Tir")}};

constexpr plat::Couleur vertVif{64, 255, 64};
constexpr plat::Couleur vertSombre{0, 72, 0};

}  // namespace

FrmPort::FrmPort() : plat::Forme(640, 480) {
    frmPort = this;
    setFond({0, 0, 0});
    LoadPicture(cheminDonnees + "data0206");
    if (frmBase)
        centreSur(*frmBase);
    else
        centreEcran();

    for (const Boite& b : boites) {
        plat::Controle& op = imgOp[b.index];
        op.Move(b.x, b.y, 288, 76);
        op.tooltip = plat::TrBulle(b.bulle);
        op.pointeur = plat::Pointeur::Jeu;
        // The index is captured by value, so each box reports its own option.
        op.Click = [this, i = b.index] { imgOp_Click(i); };
        op.ajouteA(*this);
    }
    for (int i = 0; i < 2; ++i) {
        imgOk[i].Move(328, i == 0 ? 359 : 400, 294, 37);
        imgOk[i].pointeur = plat::Pointeur::Jeu;
        imgOk[i].Click = [this, i] { imgOk_Click(i); };
        imgOk[i].ajouteA(*this);
    }
    // A bright frame around a dark square; clicks go through it to the box beneath.
    shCol.Move(0, 0, 30, 30);
    shCol.faitSurface(vertVif);
    shCol.pic().boite(3, 3, 26, 26, vertSombre);
    shCol.pic().boite(10, 10, 19, 19, vertVif);
    shCol.Refresh();
    shCol.recoitSouris = false;
    shCol.ajouteA(*this);
    // Hidden until the first box is clicked.
    shCol.setVisible(false);

    // The patrol boat box stays while either patrol boat is lost.
    const bool offert[8] = {offrePort[0] != 0,
                            offrePort[1] != 0,
                            offrePort[2] != 0,
                            offrePort[3] != 0 || offrePort[4] != 0,
                            false,
                            offrePort[5] != 0,
                            offrePort[6] != 0,
                            offrePort[7] != 0};
    // Each option not offered gets the empty-box artwork, copied from the form's own picture, laid
    // over its box one pixel up and left. Its control is hidden so it cannot be chosen.
    for (const Boite& b : boites) {
        if (offert[b.index]) continue;
        const zones::Zone& vide = zones::port::boiteVide;
        plat::Blt(picture(), vide.x, vide.y, vide.w, vide.h, picture(), b.x - 1, b.y - 1);
        imgOp[b.index].setVisible(false);
    }
    salit();
    // A close request from the window system is a cancel.
    surFermeture = [this] { imgOk_Click(0); };
    // Escape (and Ctrl+Q, which must not stack a question over the dialog) cancels; Enter confirms a choice.
    KeyDown = [this](const plat::AppuiTouche& t) {
        // Auto-repeats are ignored.
        if (t.repetition) return;
        if (t.echap() || t.quitter())
            imgOk_Click(0);
        else if (t.entree() && t.seule())
            imgOk_Click(1);
    };
    // Confirm does nothing until a box click sets this.
    choixPort = -1;
}

FrmPort::~FrmPort() {
    if (frmPort == this) frmPort = nullptr;
}

void FrmPort::imgOp_Click(int index) {
    // The marker goes 8 pixels inside the clicked box: for the satellite box at (330, 40) it lands
    // at (338, 48). A later click only moves it.
    shCol.Move(imgOp[index].left() + 8, imgOp[index].top() + 8);
    shCol.setVisible(true);
    choixPort = index;
}

void FrmPort::imgOk_Click(int index) {
    if (index == 0) {
        // Cancel hands back -1 whatever was chosen.
        Tag = "-1";
        Hide();
        return;
    }
    // Confirm with nothing chosen leaves the dialog open; otherwise Tag is the index in decimal,
    // "3" for either patrol boat.
    if (choixPort < 0) return;
    Tag = std::to_string(choixPort);
    Hide();
}

int32_t ChoixLu(const std::string& tag) {
    int32_t valeur = -1;
    const char* fin = tag.data() + tag.size();
    // The whole tag must parse: "5" gives 5, while "", "5 " or a value beyond 32 bits gives -1.
    const auto [p, ec] = std::from_chars(tag.data(), fin, valeur);
    if (ec != std::errc() || p != fin) return -1;
    return valeur;
}

}  // namespace vorn
