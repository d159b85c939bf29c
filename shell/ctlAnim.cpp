// The decorative animations: one frame per tick, looping.
#include "shell/ctlAnim.h"

#include <cmath>

namespace vorn {

CtlAnim::CtlAnim() : timInt([this] { timInt_Timer(); }) {
    faitSurface({0, 0, 0});
    timInt.setInterval(0);
}

void CtlAnim::setNom(const std::string& nom) {
    nom_ = nom;
    pctCache = plat::Image::Charge(nom_);
    plat::Blt(pctCache, 0, 0, width(), height(), pic(), 0, 0);
    Refresh();
}

void CtlAnim::setInterval(int valeur) {
    if (valeur != 0) {
        index_ = 0;
        largeurImage_ = width();
        hauteurImage_ = height();
        // Rounded half to even, as the strip width need not be a multiple of the frame width.
        nombre_ = largeurImage_ > 0 ? int(std::nearbyint(double(pctCache.largeur()) / largeurImage_)) : 0;
    }
    timInt.setInterval(valeur);
}

void CtlAnim::timInt_Timer() {
    if (nombre_ <= 0) return;
    pic().remplit(fond());
    plat::Blt(pctCache, largeurImage_ * index_, 0, largeurImage_, hauteurImage_, pic(), 0, 0);
    Refresh();
    index_ = index_ + 1;
    if (index_ == nombre_) index_ = 0;
}

}  // namespace vorn
