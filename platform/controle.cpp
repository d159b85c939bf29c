// Controls: their place in the tree of a window, their size and visibility, and what they hold (a picture
// surface, an image, a label). How they are drawn is composition.cpp's.
#include "platform/forme.h"

#include <algorithm>

#include "platform/interne.h"

namespace plat {

// Detaches every child by clearing its parent_ and forme_, so a child destroyed later neither
// erases itself from this dead list nor marks a dead window. This control then leaves whichever
// list holds it: its parent's if it has one, otherwise the window's.
Controle::~Controle() {
    interne::oublieControle(this);
    for (Controle* c : enfants_) c->parent_ = nullptr, c->forme_ = nullptr;
    if (parent_) std::erase(parent_->enfants_, this);
    else if (forme_) std::erase(forme_->enfants_, this);
    if (forme_) forme_->salit();
}

// The container's forme_ is copied as it stands now. If the container is not yet in a window,
// forme_ stays null, and forme() later finds the window by climbing parent_.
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

// The control's own window pointer is tried first, then the parents' in turn. The result is null
// when no control in the chain has been added to a window.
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
    // The images are rebuilt only for a picture surface whose size really changes. A hidden
    // surface whose affiche_ was emptied by setPicture keeps it empty.
    if ((w != w_ || h != h_) && surface_) {
        dessin_.redimensionne(w, h, fond_);
        if (!affiche_.vide()) affiche_.redimensionne(w, h, fond_);
    }
    w_ = w;
    h_ = h;
    salit();
}

// Hiding drops the capture and the hover if they point here. Showing a surface with an empty
// affiche_ fills it from dessin_, undoing the emptying done by setPicture.
void Controle::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    if (!v) interne::oublieControle(this);
    if (v && surface_ && affiche_.vide()) affiche_ = dessin_;
    salit();
}

// These sum the offsets up the parent chain. A child at x 5 in a parent at x 10 that sits directly
// on the window gives 15.
int Controle::gaucheForme() const { return x_ + (parent_ ? parent_->gaucheForme() : 0); }
int Controle::hautForme() const { return y_ + (parent_ ? parent_->hautForme() : 0); }

void Controle::faitSurface(Couleur fond, bool tailleAuto) {
    surface_ = true;
    tailleAuto_ = tailleAuto;
    fond_ = fond;
    // The size is at least 1 by 1, so a control not yet sized still gets a usable image.
    dessin_ = Image(std::max(w_, 1), std::max(h_, 1), fond);
    affiche_ = dessin_;
}

void Controle::Refresh() {
    if (!surface_) {
        salit();
        return;
    }
    // Drawing goes into dessin_; the screen shows affiche_, which changes only here or on
    // setPicture.
    affiche_ = dessin_;
    salit();
}

void Controle::Cls() {
    // Only the drawing image is cleared, so the screen keeps its old content until Refresh.
    if (surface_) dessin_.remplit(fond_);
}

void Controle::LoadPicture(const std::string& chemin) { setPicture(Image::Charge(chemin)); }

void Controle::setPicture(Image image) {
    if (surface_) {
        // With tailleAuto_ the control takes the picture's size. Otherwise the picture is copied
        // at the top-left corner of a fresh image of the control's size, filled with the
        // background.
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

Controle* Controle::controleSous(int x, int y) {
    if (!visible_) return nullptr;
    // x and y are in the parent's coordinates. A child is never found outside its parent's
    // rectangle.
    if (x < x_ || y < y_ || x >= x_ + w_ || y >= y_ + h_) return nullptr;
    // Children are tried newest first, so the one added last wins where they overlap. A point at x
    // 30 in a control at x_ 10 reaches the children as 20.
    for (auto it = enfants_.rbegin(); it != enfants_.rend(); ++it)
        if (Controle* c = (*it)->controleSous(x - x_, y - y_)) return c;
    return recoitSouris ? this : nullptr;
}

}  // namespace plat
