// Windows and controls, composed into one picture per window and presented on the software framebuffer.
#include "platform/forme.h"

#include <SDL.h>
#include <SDL_shape.h>

#include <algorithm>

#include "platform/interne.h"

namespace plat {

// ---------------------------------------------------------------- Controle

Controle::~Controle() {
    interne::oublieControle(this);
    for (Controle* c : enfants_) c->parent_ = nullptr, c->forme_ = nullptr;
    if (parent_) std::erase(parent_->enfants_, this);
    else if (forme_) std::erase(forme_->enfants_, this);
    if (forme_) forme_->salit();
}

void Controle::ajouteA(Controle& conteneur) {
    parent_ = &conteneur;
    forme_ = conteneur.forme_;
    conteneur.enfants_.push_back(this);
    salit();
}

void Controle::ajouteA(Forme& f) {
    parent_ = nullptr;
    forme_ = &f;
    f.enfants_.push_back(this);
    salit();
}

Forme* Controle::forme() const {
    if (forme_) return forme_;
    return parent_ ? parent_->forme() : nullptr;
}

void Controle::salit() {
    if (Forme* f = forme()) f->salit();
}

void Controle::Move(int x, int y) { Move(x, y, w_, h_); }

void Controle::Move(int x, int y, int w, int h) {
    x_ = x;
    y_ = y;
    if ((w != w_ || h != h_) && surface_) {
        dessin_.redimensionne(w, h, fond_);
        if (!affiche_.vide()) affiche_.redimensionne(w, h, fond_);
    }
    w_ = w;
    h_ = h;
    salit();
}

void Controle::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    if (!v) interne::oublieControle(this);
    if (v && surface_ && affiche_.vide()) affiche_ = dessin_;
    salit();
}

int Controle::gaucheForme() const { return x_ + (parent_ ? parent_->gaucheForme() : 0); }
int Controle::hautForme() const { return y_ + (parent_ ? parent_->hautForme() : 0); }

void Controle::faitSurface(Couleur fond, bool tailleAuto) {
    surface_ = true;
    tailleAuto_ = tailleAuto;
    fond_ = fond;
    dessin_ = Image(std::max(w_, 1), std::max(h_, 1), fond);
    affiche_ = dessin_;
}

void Controle::Refresh() {
    if (!surface_) {
        salit();
        return;
    }
    affiche_ = dessin_;
    salit();
}

void Controle::Cls() {
    if (surface_) dessin_.remplit(fond_);
}

void Controle::LoadPicture(const std::string& chemin) { setPicture(Image::Charge(chemin)); }

void Controle::setPicture(Image image) {
    if (surface_) {
        if (tailleAuto_) {
            w_ = image.largeur();
            h_ = image.hauteur();
            dessin_ = std::move(image);
        } else {
            dessin_ = Image(std::max(w_, 1), std::max(h_, 1), fond_);
            Blt(image, 0, 0, image.largeur(), image.hauteur(), dessin_, 0, 0);
        }
        // A hidden surface takes what it shows when it is shown: the sprite sheet, never shown, would
        // otherwise hold its 1.8 MB twice.
        if (visible_) affiche_ = dessin_;
        else affiche_ = Image();
    } else {
        // An image control takes the size of its picture.
        masque_ = Image();
        image_ = std::move(image);
        w_ = image_.largeur();
        h_ = image_.hauteur();
    }
    salit();
}

void Controle::setPicture(Image image, Image masque) {
    setPicture(std::move(image));
    if (!surface_) masque_ = std::move(masque);
}

void Controle::faitEtiquette(std::shared_ptr<Police> police, Couleur couleur, bool centre) {
    police_ = std::move(police);
    couleurTexte_ = couleur;
    centre_ = centre;
}

void Controle::setCaption(std::string texte) {
    legende_ = std::move(texte);
    salit();
}

void Controle::compose(Image& cible, int ox, int oy, int clipX, int clipY, int clipW, int clipH) const {
    if (!visible_) return;
    const int ax = ox + x_, ay = oy + y_;
    // Children never draw outside their container.
    const int cx = std::max(clipX, ax), cy = std::max(clipY, ay);
    const int cw = std::min(clipX + clipW, ax + w_) - cx, ch = std::min(clipY + clipH, ay + h_) - cy;
    if (cw <= 0 || ch <= 0) return;
    if (surface_) {
        Blt(affiche_, cx - ax, cy - ay, cw, ch, cible, cx, cy);
    } else if (!masque_.vide()) {
        Blt(masque_, cx - ax, cy - ay, cw, ch, cible, cx, cy, Rop::Et);
        Blt(image_, cx - ax, cy - ay, cw, ch, cible, cx, cy, Rop::Ou);
    } else if (!image_.vide()) {
        Blt(image_, cx - ax, cy - ay, cw, ch, cible, cx, cy);
    }
    if (police_ && !legende_.empty()) {
        // Labels are few and small: render through a scratch picture clipped like the rest.
        Image zone(cw, ch);
        Blt(cible, cx, cy, cw, ch, zone, 0, 0);
        int ligneY = 0;
        size_t debut = 0;
        const std::string& t = legende_;
        std::vector<std::string> lignes;
        while (debut <= t.size()) {
            size_t fin = t.find('\n', debut);
            if (fin == std::string::npos) fin = t.size();
            std::string l = t.substr(debut, fin - debut);
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lignes.push_back(l);
            debut = fin + 1;
        }
        for (const std::string& l : lignes) {
            const int lx = centre_ ? (w_ - police_->largeurTexte(l)) / 2 : 0;
            zone.texte(ax + lx - cx, ay + ligneY - cy, l, *police_, couleurTexte_);
            ligneY += police_->hauteurLigne();
        }
        Blt(zone, 0, 0, cw, ch, cible, cx, cy);
    }
    for (const Controle* c : enfants_) c->compose(cible, ax, ay, cx, cy, cw, ch);
}

Controle* Controle::controleSous(int x, int y) {
    if (!visible_) return nullptr;
    if (x < x_ || y < y_ || x >= x_ + w_ || y >= y_ + h_) return nullptr;
    for (auto it = enfants_.rbegin(); it != enfants_.rend(); ++it)
        if (Controle* c = (*it)->controleSous(x - x_, y - y_)) return c;
    return recoitSouris ? this : nullptr;
}

void DefinitPoliceBulles(std::shared_ptr<Police> police) { interne::etat().policeBulles = std::move(police); }

bool DefinitIcone(const std::string& chemin) {
    SDL_Surface* brute = interne::ChargeSurface(chemin);
    if (!brute) return false;
    SDL_Surface* icone = SDL_ConvertSurfaceFormat(brute, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(brute);
    if (!icone) return false;
    interne::Etat& e = interne::etat();
    if (e.icone) SDL_FreeSurface(e.icone);
    e.icone = icone;
    return true;
}

// ---------------------------------------------------------------- Forme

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

namespace {
// Asked by SDL on a left press only, before the press is recorded: any button already held means another
// button came first, which must not drag.
SDL_HitTestResult testeDeplacement(SDL_Window*, const SDL_Point* p, void* donnees) {
    const Forme* f = static_cast<const Forme*>(donnees);
    const interne::Etat& e = interne::etat();
    if (!e.modales.empty() || SDL_GetMouseState(nullptr, nullptr) != 0) return SDL_HITTEST_NORMAL;
    const int k = e.echelle;
    if (f->zoneDeplacement() && f->zoneDeplacement()->contient(p->x / k, p->y / k))
        return SDL_HITTEST_DRAGGABLE;
    return SDL_HITTEST_NORMAL;
}
}  // namespace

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
    SDL_SetWindowHitTest(fenetre_, testeDeplacement, this);
    if (interne::etat().icone) SDL_SetWindowIcon(fenetre_, interne::etat().icone);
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

Image Forme::compose() const {
    Image im(w_, h_, fond_);
    composeDans(im);
    return im;
}

void Forme::composeDans(Image& im) const {
    im.remplit(fond_);
    if (!picture_.vide()) Blt(picture_, 0, 0, picture_.largeur(), picture_.hauteur(), im, 0, 0);
    for (const Controle* c : enfants_) c->compose(im, 0, 0, 0, 0, w_, h_);
    const interne::Etat& e = interne::etat();
    if (e.bulleVisible && e.formeSurvol == this && e.survol && !e.survol->tooltip.empty() && e.policeBulles) {
        const Police& p = *e.policeBulles;
        const int tw = p.largeurTexte(e.survol->tooltip) + 8, th = p.hauteurLigne() + 4;
        int bx = std::min(e.survolX + 4, w_ - tw - 1), by = e.survolY + 20;
        if (by + th > h_) by = e.survolY - th - 4;
        bx = std::max(bx, 0);
        im.boite(bx, by, bx + tw - 1, by + th - 1, {0x1B, 0x23, 0x2C});
        im.boite(bx + 1, by + 1, bx + tw - 2, by + th - 2, {0xFF, 0xF4, 0xC8});
        im.texte(bx + 4, by + 2, e.survol->tooltip, p, {0x1B, 0x23, 0x2C});
    }
}

void Forme::presente() {
    sale_ = false;
    // Without a screen nobody looks: compose() still gives the picture to whoever asks.
    if (!fenetre_ || !visible_ || !EcranReel()) return;
    SDL_Surface* ecranFenetre = SDL_GetWindowSurface(fenetre_);
    if (!ecranFenetre) return;
    const int k = interne::etat().echelle;
    if (k == 1 && ecranFenetre->w == w_ && ecranFenetre->h == h_ &&
        ecranFenetre->format->format == SDL_PIXELFORMAT_XRGB8888) {
        // Our own pixel format: compose straight into the framebuffer, with no picture of the whole window
        // made and copied each frame.
        Image cible = Image::Emprunte(ecranFenetre);
        composeDans(cible);
    } else if (k == 1) {
        SDL_BlitSurface(compose().surface(), nullptr, ecranFenetre, nullptr);
    } else {
        SDL_Rect d{0, 0, w_ * k, h_ * k};
        SDL_BlitScaled(compose().surface(), nullptr, ecranFenetre, &d);
    }
    SDL_UpdateWindowSurface(fenetre_);
}

Controle* Forme::controleSous(int x, int y) {
    if (region_ && !region_->contient(x, y)) return nullptr;
    for (auto it = enfants_.rbegin(); it != enfants_.rend(); ++it)
        if (Controle* c = (*it)->controleSous(x, y)) return c;
    return nullptr;
}

}  // namespace plat
