// The game window: its controls, outline, pictures, clock and drag strip.
#include <array>
#include <string>

#include "board/zones.h"
#include "core/frmBase.h"
#include "shell/modVorn.h"
#include "shell/polices.h"
#include "platform/langue.h"

namespace vorn {

FrmBase* frmBase = nullptr;

namespace {
constexpr plat::Couleur noir{0, 0, 0};
constexpr plat::Couleur blanc{255, 255, 255};
constexpr plat::Couleur fondDisplay{0x21, 0x4D, 0x4B};

void place(plat::Controle& c, int x, int y, int w, int h) { c.Move(x, y, w, h); }
}  // namespace

FrmBase::FrmBase() : plat::Forme(800, 600), Timer1([this] { Timer1_Timer(); }), radar([this] { radar_Timer(); }) {
    frmBase = this;
    setFond(noir);
    policeEcran = polices().arial975;

    // Picture surfaces first: the click areas lie over them.
    struct Surface {
        plat::Controle& c;
        int x, y, w, h;
        plat::Couleur fond;
    };
    for (const Surface& s : {Surface{pctEcranG, 52, 268, 308, 294, noir}, Surface{pctEcranD, 438, 268, 308, 294, noir},
                             Surface{pctBH, 171, 203, 580, 51, blanc}, Surface{pctBV, 380, 256, 40, 192, blanc},
                             Surface{pctTir, 295, 17, 212, 35, noir}, Surface{pctBat, 600, 60, 200, 70, noir},
                             Surface{pctDisplay, 102, 171, 591, 16, fondDisplay},
                             Surface{pctHeure, 710, 170, 80, 16, noir}}) {
        place(s.c, s.x, s.y, s.w, s.h);
        s.c.faitSurface(s.fond);
        s.c.ajouteA(*this);
    }
    pctHeure.LoadPicture(cheminDonnees + "heure");
    place(pctBase, 76, 29, 68, 56);
    pctBase.faitSurface(noir, true);
    pctBase.ajouteA(*this);
    pctBase.setVisible(false);

    place(ctlAnim1, 5, 164, 66, 32);
    ctlAnim1.faitSurface(noir);
    ctlAnim1.ajouteA(*this);
    place(ctlAnim2, 38, 211, 67, 34);
    ctlAnim2.faitSurface(noir);
    ctlAnim2.ajouteA(*this);

    place(imgBTG[0], 203, 1, 53, 49);
    const int xBTG[3] = {274, 375, 474};
    for (int j = 1; j <= 3; ++j) place(imgBTG[j], xBTG[j - 1], 0, 93, 49);
    const int xInter[3] = {0, 30, 62};
    for (int i = 0; i < 3; ++i) place(imgInter[i], xInter[i], 7, 31, 38);
    place(imgDivers[0], 0, 0, 38, 38);
    place(imgDivers[1], 1, 38, 37, 38);
    place(imgDivers[2], 1, 150, 37, 38);
    place(imgQuitte[0], 784, 1, 17, 16);
    place(imgQuitte[1], 380, 547, 38, 31);
    place(imgBat, 8, 3, 32, 120);
    place(imgNiveau, zones::niveaux::xSelecteur, zones::niveaux::ySelecteur, zones::niveaux::selecteur(0, 0).w,
          zones::niveaux::selecteur(0, 0).h);
    place(imgHasard, zones::niveaux::xHasard, zones::niveaux::yHasard, zones::niveaux::hasard(false).w,
          zones::niveaux::hasard(false).h);
    place(imgMove, 1, 1, 774, 14);
    for (auto& c : imgBTG) c.ajouteA(pctBH);
    for (auto& c : imgInter) c.ajouteA(pctBH);
    for (auto& c : imgDivers) c.ajouteA(pctBV);
    imgNiveau.ajouteA(pctBV);
    // Shown only while the fleet is laid.
    imgHasard.ajouteA(*this);
    imgHasard.setVisible(false);
    for (auto& c : imgQuitte) c.ajouteA(*this);
    imgBat.ajouteA(pctEcranG);
    imgBat.setVisible(false);
    imgRadar.setPicture(plat::Image::Charge(cheminDonnees + "radar"));
    imgRadar.Move(4, 3);
    imgRadar.ajouteA(pctEcranD);
    imgRadar.setVisible(false);
    // The sweep bar must not swallow the player's shots on the cells beneath it.
    imgRadar.recoitSouris = false;
    // The keyboard cursors lie over everything on their screen, and let every click through.
    imgCurseurG.ajouteA(pctEcranG);
    imgCurseurD.ajouteA(pctEcranD);
    for (plat::Controle* c : {&imgCurseurG, &imgCurseurD}) {
        c->recoitSouris = false;
        c->setVisible(false);
    }
    imgMove.ajouteA(*this);
    imgMove.pointeur = plat::Pointeur::Deplacement;
    setZoneDeplacement(plat::Rect{1, 1, 774, 14});

    for (auto* c : {&imgBTG[0], &imgBTG[1], &imgBTG[2], &imgBTG[3], &imgInter[0], &imgInter[1], &imgInter[2],
                    &imgDivers[0], &imgDivers[1], &imgDivers[2], &imgQuitte[0], &imgQuitte[1], &imgBat, &imgNiveau,
                    &imgHasard})
        c->pointeur = plat::Pointeur::Jeu;
    RemetTooltips();
    cableControles();

    Timer1.setInterval(1000);
    radar.setInterval(100);
    radar.setEnabled(false);
}

FrmBase::~FrmBase() {
    if (frmBase == this) frmBase = nullptr;
}

namespace {
struct Bulle {
    plat::Controle& c;
    const char* texte;
};
// The window's own tooltip texts, each followed by the key that does what a click does.
std::array<Bulle, 12> Bulles(FrmBase& b) {
    // TRANSLATORS: the letter in brackets is the button's key (its "touche : ..." entry), one of the letters
    // printed on the button's label where it has one.
    return {{{b.imgQuitte[0], plat::TrBulle("Quitter (Échap)")},
             {b.imgQuitte[1], plat::TrBulle("Quitter (Échap)")},
             {b.imgDivers[0], plat::TrBulle("Premier plan (P)")},
             {b.imgDivers[1], plat::TrBulle("Effets sonores (E)")},
             {b.imgDivers[2], plat::TrBulle("Afficher l'aide liée aux boutons (B)")},
             {b.imgInter[0], plat::TrBulle("Super tir (T)")},
             {b.imgInter[1], plat::TrBulle("Satellite espion (S)")},
             {b.imgInter[2], plat::TrBulle("Chercheur (C)")},
             {b.imgBTG[0], plat::TrBulle("ALERTE (A)")},
             {b.imgBTG[1], plat::TrBulle("CARTE (F1)")},
             {b.imgBTG[2], plat::TrBulle("COMBAT (F2)")},
             {b.imgBTG[3], plat::TrBulle("FLOTTE (F3)")}}};
}
}  // namespace

void FrmBase::RemetTooltips() {
    for (const Bulle& b : Bulles(*this)) b.c.tooltip = b.texte;
    imgNiveau.tooltip = BulleNiveau();
    // TRANSLATORS: the letter in brackets is the key of "touche : disposition au hasard".
    imgHasard.tooltip = plat::TrBulle("Disposition au hasard (H)");
}

void FrmBase::EffaceTooltips() {
    for (const Bulle& b : Bulles(*this)) b.c.tooltip.clear();
    imgNiveau.tooltip.clear();
    imgHasard.tooltip.clear();
}

void FrmBase::cableControles() {
    for (int i = 0; i < 4; ++i) imgBTG[i].Click = [this, i] { imgBTG_Click(i); };
    for (int i = 0; i < 3; ++i) imgInter[i].Click = [this, i] { imgInter_Click(i); };
    for (int i = 0; i < 3; ++i) imgDivers[i].Click = [this, i] { imgDivers_Click(i); };
    for (int i = 0; i < 2; ++i) imgQuitte[i].Click = [this, i] { imgQuitte_Click(i); };
    imgNiveau.Click = [this] { imgNiveau_Click(0); };
    imgHasard.Click = [this] { imgHasard_Click(0); };
    pctEcranD.MouseDown = [this](int b, int x, int y) { pctEcranD_MouseDown(b, x, y); };
    // The pointer over a screen takes over from its keyboard cursor; the keys go through the handlers
    // themselves and leave it shown.
    pctEcranD.MouseMove = [this](int, int, int) { imgCurseurD.setVisible(false); };
    pctEcranG.MouseMove = [this](int b, int x, int y) {
        imgCurseurG.setVisible(false);
        pctEcranG_MouseMove(b, x, y);
    };
    pctEcranG.MouseDown = [this](int b, int x, int y) { pctEcranG_MouseDown(b, x, y); };
    imgBat.MouseMove = [this](int b, int x, int y) {
        imgCurseurG.setVisible(false);
        imgBat_MouseMove(b, x, y);
    };
    imgBat.MouseDown = [this](int b, int x, int y) { imgBat_MouseDown(b, x, y); };
    // A close request from the window system is the quit control's question.
    surFermeture = [this] { imgQuitte_Click(0); };
    KeyDown = [this](const plat::AppuiTouche& t) { Form_KeyDown(t); };
}

void FrmBase::Form_Load() {
    FormeFenetre();
    sonCoupe = 0;
    premierPlan = 0;
    // After the defaults and before anything reads them: the bar is drawn from them by ChargeImages, the
    // window shown by JouePartie.
    ReprendOptions();
    ctlAnim1.setNom(cheminDonnees + "data0400");
    ctlAnim1.setInterval(1000);
    ctlAnim2.setNom(cheminDonnees + "data0401");
    ctlAnim2.setInterval(4000);
    ChargeImages();
    AfficheHeure();
    JouePartie();
}

void FrmBase::FormeFenetre() {
    // Square at the top, rounded at the two bottom corners.
    const plat::Region haut = plat::Region::Rectangle(0, 0, 800, 200);
    const plat::Region bas = plat::Region::RectangleArrondi(0, 200, 800, 600, 64, 64);
    setRegion(haut.Union(bas));
}

void FrmBase::Sprite(const zones::Zone& z, plat::Controle& cible, int dx, int dy, plat::Rop rop) {
    plat::Blt(pctBase.pic(), z.x, z.y, z.w, z.h, cible.pic(), dx, dy, rop);
}

void FrmBase::Fond(const zones::Zone& z, plat::Controle& cible, int dx, int dy) {
    plat::Blt(picture(), z.x, z.y, z.w, z.h, cible.pic(), dx, dy);
}

void FrmBase::ChargeImages() {
    interCombat = {0, 0, 0};
    // The last game's sheet and background go first: the two pairs never lie in memory together.
    pctBase.setPicture({});
    setPicture({});
    pctBase.LoadPicture(cheminDonnees + "data0200");
    LoadPicture(cheminDonnees + "data0201");
    // The keyboard cursor, drawn masked over whatever its cell shows.
    const auto decoupe = [this](const zones::Zone& z) {
        plat::Image im(z.w, z.h);
        plat::Blt(pctBase.pic(), z.x, z.y, z.w, z.h, im, 0, 0);
        return im;
    };
    for (plat::Controle* c : {&imgCurseurG, &imgCurseurD})
        c->setPicture(decoupe(zones::planche::curseurClavier), decoupe(zones::planche::masqueCurseurClavier));
    Fond(zones::fond::barreH, pctBH, 0, 0);
    Fond(zones::fond::barreV, pctBV, 0, 0);
    // Both screens take the bare screen under the left one.
    Fond(zones::fond::ecranG, pctEcranD, 0, 0);
    Fond(zones::fond::ecranG, pctEcranG, 0, 0);
    Fond(zones::fond::tir, pctTir, 0, 0);
    Fond(zones::fond::panneauEnnemi, pctBat, 0, 0);
    // The options keep their values across games: show them as they are.
    if (premierPlan)
        Sprite(zones::planche::premierPlanAllume, pctBV, 4, 4);
    else
        Sprite(zones::planche::premierPlanEteint, pctBV, 4, 4);
    if (sonCoupe)
        Sprite(zones::planche::sonEteint, pctBV, 4, 42);
    else
        Sprite(zones::planche::sonAllume, pctBV, 4, 42);
    if (aideMasquee)
        Sprite(zones::planche::aideEteinte, pctBV, 6, 156);
    else
        Sprite(zones::planche::aideAllumee, pctBV, 6, 156);
    picNiveaux = plat::Image::Charge(cheminDonnees + "niveaux");
    AfficheNiveau();
    FaceHasard(false);
    pctTir.setVisible(true);
    for (plat::Controle* c : {&pctBH, &pctBV, &pctEcranD, &pctEcranG, &pctBat, &pctTir}) c->Refresh();
}

void FrmBase::FacesCommandes(bool phaseCarte) {
    // Map phase: the map button pressed; battle phase: the battle button pressed.
    Sprite(zones::planche::boutonVue(1, phaseCarte), pctBH, 275, 0);
    Sprite(zones::planche::boutonVue(2, !phaseCarte), pctBH, 375, 0);
    Sprite(zones::planche::boutonVue(3, false), pctBH, 475, 0);
}

void FrmBase::AfficheHeure() {
    const plat::HeureMinute h = plat::HeureLocale();
    const int chiffres[4] = {h.heure / 10, h.heure % 10, h.minute / 10, h.minute % 10};
    const int xs[4] = {0, 16, 48, 64};
    for (int i = 0; i < 4; ++i) Sprite(zones::planche::chiffre(chiffres[i]), pctHeure, xs[i], 0);
    pctHeure.Refresh();
}

void FrmBase::Timer1_Timer() {
    // 61 ticks between redraws, not 60: the clock may show a minute change up to 61 s late. Kept as is.
    compteTimer1 = compteTimer1 + 1;
    if (compteTimer1 > 60) {
        compteTimer1 = 0;
        AfficheHeure();
    }
}

}  // namespace vorn
