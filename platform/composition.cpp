// Composition and presentation: the controls of a window drawn into one picture, and that picture put on
// the window's software framebuffer, scaled to the display.
#include "platform/forme.h"

#include <SDL.h>

#include <algorithm>

#include "platform/affichage.h"
#include "platform/interne.h"

namespace plat {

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
            const int lx = centre_ ? std::max(0, (w_ - police_->largeurTexte(l)) / 2) : 0;
            zone.texte(ax + lx - cx, ay + ligneY - cy, l, *police_, couleurTexte_, w_);
            ligneY += police_->hauteurLigne();
        }
        Blt(zone, 0, 0, cw, ch, cible, cx, cy);
    }
    for (const Controle* c : enfants_) c->compose(cible, ax, ay, cx, cy, cw, ch);
}

Image Forme::compose() const {
    Image im(w_, h_, fond_);
    composeDans(im);
    return im;
}

void Forme::composeDans(Image& im) const {
    // A picture as large as the window hides the background colour: no fill under it (at scale 2 that is a
    // pass over four times the pixels).
    if (picture_.vide() || picture_.largeur() < w_ || picture_.hauteur() < h_) im.remplit(fond_);
    if (!picture_.vide()) Blt(picture_, 0, 0, picture_.largeur(), picture_.hauteur(), im, 0, 0);
    for (const Controle* c : enfants_) c->compose(im, 0, 0, 0, 0, w_, h_);
    interne::dessineBulle(*this, im);
}

void Forme::presente() {
    sale_ = false;
    // Without a screen nobody looks: compose() still gives the picture to whoever asks.
    if (!fenetre_ || !visible_ || !EcranReel()) return;
    SDL_Surface* ecranFenetre = SDL_GetWindowSurface(fenetre_);
    if (!ecranFenetre) return;
    // Composed at the pictures' scale (1 or 2), in physical pixels; 3 and 4 enlarge that by a whole factor.
    const int k = interne::etat().echelle, ki = EchelleImages(), reste = std::max(1, k / ki);
    if (reste == 1 && ecranFenetre->w == w_ * ki && ecranFenetre->h == h_ * ki &&
        ecranFenetre->format->format == SDL_PIXELFORMAT_XRGB8888) {
        // Our own pixel format: compose straight into the framebuffer, with no picture of the whole window
        // made and copied each frame.
        Image cible = Image::Emprunte(ecranFenetre, ki);
        composeDans(cible);
    } else if (reste == 1) {
        SDL_BlitSurface(compose().surface(), nullptr, ecranFenetre, nullptr);
    } else {
        SDL_Rect d{0, 0, w_ * k, h_ * k};
        SDL_BlitScaled(compose().surface(), nullptr, ecranFenetre, &d);
    }
    SDL_UpdateWindowSurface(fenetre_);
}

}  // namespace plat
