// A looping animation played from a horizontal strip of frames.
#pragma once

#include <string>

#include "platform/forme.h"
#include "platform/horloge.h"

namespace vorn {

class CtlAnim : public plat::Controle {
public:
    CtlAnim();

    // Loads the strip and shows its first frame. Set it before the interval.
    void setNom(const std::string& nom);
    const std::string& Nom() const { return nom_; }
    // Time per frame in ms; a non-zero value restarts at frame 0 and counts the frames of the strip.
    void setInterval(int valeur);
    int Interval() const { return timInt.interval(); }

    int indexImage() const { return index_; }
    int nombreImages() const { return nombre_; }

    plat::Minuterie timInt;

private:
    void timInt_Timer();
    std::string nom_;
    plat::Image pctCache;
    int index_ = 0, largeurImage_ = 0, hauteurImage_ = 0, nombre_ = 0;
};

}  // namespace vorn
