// Top-level windows: where they sit on the screen, their outline, showing and hiding them, modal windows
// and their owners. Their content is drawn by composition.cpp, their input routed by entrees.cpp.
#include "platform/forme.h"

#include <SDL.h>
#include <SDL_shape.h>

#include <algorithm>

#include "platform/affichage.h"
#include "platform/interne.h"
#include "platform/pompe.h"

namespace plat {

namespace {
// Under X every size of the icon (the window system picks); elsewhere SDL's one, 48 pixels where there is one.
void DonneIcone(SDL_Window* fenetre) {
    const auto& icones = interne::etat().icones;
    if (icones.empty() || interne::IconesX(fenetre, icones)) return;
    SDL_Surface* une = icones.front();
    for (SDL_Surface* s : icones)
        if (s->w == 48) une = s;
    SDL_SetWindowIcon(fenetre, une);
}
}  // namespace

bool DefinitIcone(const std::string& chemin) {
    interne::Etat& e = interne::etat();
    for (SDL_Surface* s : e.icones) SDL_FreeSurface(s);
    e.icones.clear();
    for (const char* taille : {"16", "32", "48", "64", "128", ""}) {
        SDL_Surface* brute = interne::ChargeSurface(chemin + taille);
        if (!brute) continue;
        // art/ writes them in this very layout: kept as loaded, with no copy.
        if (brute->format->format == SDL_PIXELFORMAT_ARGB8888) {
            e.icones.push_back(brute);
            continue;
        }
        if (SDL_Surface* icone = SDL_ConvertSurfaceFormat(brute, SDL_PIXELFORMAT_ARGB8888, 0))
            e.icones.push_back(icone);
        SDL_FreeSurface(brute);
    }
    // The windows already up take it too: the intro shows before its icon is read.
    for (const Forme* f : e.formes)
        if (f->fenetre()) DonneIcone(f->fenetre());
    return !e.icones.empty();
}

Forme::Forme(int largeur, int hauteur, std::string titre) : w_(largeur), h_(hauteur), titre_(std::move(titre)) {
    interne::etat().formes.push_back(this);
}

Forme::~Forme() {
    for (Controle* c : enfants_) c->forme_ = nullptr, c->parent_ = nullptr;
    for (Forme* f : interne::etat().formes)
        if (f->proprietaire_ == this) f->proprietaire_ = nullptr;
    interne::oublieForme(this);
    detruitFenetre();
}

namespace {

// Floor division: a window left of or above the first screen has negative coordinates.
int enPixelsJeu(int v) {
    const int k = interne::etat().echelle;
    return v >= 0 ? v / k : -((-v + k - 1) / k);
}

SDL_Rect ecran(int affichage, bool utile) {
    SDL_Rect r{0, 0, 1024, 768};
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return r;
    if (!utile || SDL_GetDisplayUsableBounds(affichage, &r) != 0) SDL_GetDisplayBounds(affichage, &r);
    return r;
}

// A window that fits is pulled whole into the usable area (panels excluded).
int dans(int v, int taille, int debut, int longueur) {
    return taille > longueur ? debut : std::clamp(v, debut, debut + longueur - taille);
}

}  // namespace

Emplacement Forme::ecranActuel() const {
    Emplacement e;
    e.x_ = x_;
    e.y_ = y_;
    if (fenetre_) SDL_GetWindowPosition(fenetre_, &e.x_, &e.y_);
    return e;
}

int Forme::left() const {
    return enPixelsJeu(ecranActuel().x_);
}
int Forme::top() const {
    return enPixelsJeu(ecranActuel().y_);
}
Emplacement Forme::emplacement() const {
    return ecranActuel();
}

void Forme::Move(const Emplacement& depuis, int dx, int dy) {
    const int k = interne::etat().echelle;
    positionne(depuis.x_ + dx * k, depuis.y_ + dy * k);
}

void Forme::positionne(int x, int y) {
    x_ = x;
    y_ = y;
    positionnee_ = true;
    if (fenetre_) SDL_SetWindowPosition(fenetre_, x, y);
}

void Forme::surDeplacement(int x, int y) {
    x_ = x;
    y_ = y;
}

void Forme::centreEcran() {
    const SDL_Rect e = ecran(0, false), u = ecran(0, true);
    const int k = interne::etat().echelle;
    positionne(dans(e.x + (e.w - w_ * k) / 2, w_ * k, u.x, u.w),
               dans(e.y + (e.h - h_ * k) / 2, h_ * k, u.y, u.h));
}

void Forme::centreSur(const Forme& p) {
    const int k = interne::etat().echelle;
    const Emplacement ou = p.ecranActuel();
    const int affichage = p.fenetre_ ? std::max(SDL_GetWindowDisplayIndex(p.fenetre_), 0) : 0;
    const SDL_Rect u = ecran(affichage, true);
    positionne(dans(ou.x_ + (p.largeur() - w_) * k / 2, w_ * k, u.x, u.w),
               dans(ou.y_ + (p.hauteur() - h_) * k / 2, h_ * k, u.y, u.h));
}

void Forme::setFond(Couleur c) {
    fond_ = c;
    salit();
}

void Forme::setPicture(Image image) {
    picture_ = std::move(image);
    salit();
}

void Forme::LoadPicture(const std::string& chemin) { setPicture(Image::Charge(chemin)); }

void Forme::setRegion(std::optional<Region> r) {
    region_ = std::move(r);
    if (fenetre_) appliqueForme();
    salit();
}

void Forme::creeFenetre() {
    if (fenetre_) return;
    const int k = interne::etat().echelle;
    if (!positionnee_) centreEcran();
    Uint32 drapeaux = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    if (proprietaire_) drapeaux |= SDL_WINDOW_SKIP_TASKBAR;
    // Under X the outline goes to the server as it is (contourX.cpp): a plain window takes it.
    if (region_ && EcranReel() && !interne::PiloteX())
        fenetre_ = SDL_CreateShapedWindow(titre_.c_str(), x_, y_, w_ * k, h_ * k, drapeaux);
    if (!fenetre_)
        fenetre_ = SDL_CreateWindow(titre_.c_str(), x_, y_, w_ * k, h_ * k, drapeaux);
    if (!fenetre_) throw std::runtime_error(std::string("fenêtre : ") + SDL_GetError());
    interne::accrocheZoneDeplacement(*this);
    DonneIcone(fenetre_);
    if (proprietaire_ && proprietaire_->fenetre_) {
        // Kept above its owner by the window manager, which gives it the focus rather than the owner.
        SDL_SetWindowModalFor(fenetre_, proprietaire_->fenetre_);
        interne::DecoreModaleX(fenetre_);
    } else {
        interne::MarqueDemarrageX(fenetre_, interne::IdDemarrage());
    }
    if (region_) appliqueForme();
    if (dessus_) SDL_SetWindowAlwaysOnTop(fenetre_, SDL_TRUE);
}

void Forme::appliqueForme() {
    if (!fenetre_ || !region_) return;
    const int k = interne::etat().echelle;
    std::vector<unsigned char> masque = region_->masque(w_, h_);
    if (interne::ContourX(fenetre_, masque, w_, h_, k) || !SDL_IsShapedWindow(fenetre_)) return;
    if (k > 1) {
        std::vector<unsigned char> agrandi(size_t(w_ * k) * size_t(h_ * k));
        for (int y = 0; y < h_ * k; ++y)
            for (int x = 0; x < w_ * k; ++x) agrandi[size_t(y) * w_ * k + x] = masque[size_t(y / k) * w_ + x / k];
        masque.swap(agrandi);
    }
    // The mask itself as the shape, one byte a pixel, read through a palette (0 black, 255 white) with black
    // as the transparent key: the intro is shown sooner without a 32-bit copy of it.
    SDL_Surface* m =
        SDL_CreateRGBSurfaceWithFormatFrom(masque.data(), w_ * k, h_ * k, 8, w_ * k, SDL_PIXELFORMAT_INDEX8);
    if (!m) return;
    const SDL_Color noir{0, 0, 0, 255}, blanc{255, 255, 255, 255};
    SDL_SetPaletteColors(m->format->palette, &noir, 0, 1);
    SDL_SetPaletteColors(m->format->palette, &blanc, 255, 1);
    SDL_WindowShapeMode mode;
    mode.mode = ShapeModeColorKey;
    mode.parameters.colorKey = noir;
    SDL_SetWindowShape(fenetre_, m, &mode);
    SDL_FreeSurface(m);
    // The shape call parks the window; put it back where it belongs.
    SDL_SetWindowPosition(fenetre_, x_, y_);
}

void Forme::detruitFenetre() {
    if (fenetre_) SDL_DestroyWindow(fenetre_);
    fenetre_ = nullptr;
}

unsigned Forme::idFenetre() const { return fenetre_ ? SDL_GetWindowID(fenetre_) : 0; }

void Forme::Show() {
    creeFenetre();
    if (!visible_) {
        visible_ = true;
        SDL_ShowWindow(fenetre_);
        SDL_SetWindowPosition(fenetre_, x_, y_);
        SDL_RaiseWindow(fenetre_);
        // Our first window is up: the launcher may stop showing that we are starting.
        if (!interne::IdDemarrage().empty() && EcranReel()) {
            interne::FinDemarrageX(fenetre_, interne::IdDemarrage());
            interne::OublieIdDemarrage();
        }
    }
    salit();
    presente();
}

void Forme::ShowModal() {
    interne::Etat& e = interne::etat();
    // Owned by the modal window already up, else by the main window.
    if (!fenetre_) {
        proprietaire_ = nullptr;
        if (!e.modales.empty()) proprietaire_ = e.modales.back();
        for (Forme* f : e.formes)
            if (!proprietaire_ && f != this && f->visible() && f->fenetre_) proprietaire_ = f;
    }
    modale_ = true;
    Show();
    auto& pile = e.modales;
    pile.push_back(this);
    struct Depile {
        Forme* f;
        ~Depile() {
            std::erase(interne::etat().modales, f);
            f->modale_ = false;
            if (f->proprietaire_ && f->proprietaire_->visible() && f->proprietaire_->fenetre_)
                interne::RendFocusX(f->proprietaire_->fenetre_);
        }
    } depile{this};
    while (visible_) {
        DoEvents();
        if (!visible_) break;
        Bloque();
    }
}

void Forme::Hide() {
    if (!visible_) return;
    visible_ = false;
    if (fenetre_) SDL_HideWindow(fenetre_);
}

void Forme::setToujoursDessus(bool oui) {
    dessus_ = oui;
    if (fenetre_) SDL_SetWindowAlwaysOnTop(fenetre_, oui ? SDL_TRUE : SDL_FALSE);
}

Controle* Forme::controleSous(int x, int y) {
    if (region_ && !region_->contient(x, y)) return nullptr;
    for (auto it = enfants_.rbegin(); it != enfants_.rend(); ++it)
        if (Controle* c = (*it)->controleSous(x, y)) return c;
    return nullptr;
}

}  // namespace plat
