// The fonts of the game's texts, loaded once from the data folder.
#pragma once

#include <memory>

#include "platform/image.h"

namespace vorn {

struct Polices {
    std::shared_ptr<plat::Police> arial975;      // right screen's texts
    std::shared_ptr<plat::Police> arialGras975;  // message dialog's text
    std::shared_ptr<plat::Police> arialGras9;    // message dialog's button captions
    std::shared_ptr<plat::Police> bulles;        // tooltips
};
// Throws plat::ErreurDonnees when a font file is missing.
const Polices& polices();
void OubliePolices();

}  // namespace vorn
