// The status line: texts typed one character at a time from the glyph strip.
#include <cstdio>

#include "core/frmBase.h"
#include "shell/modVorn.h"

namespace vorn {

namespace {
using namespace zones::planche;

int indexGlyphe(unsigned char c, int precedente) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= '0' && c <= '9') return glypheChiffres + (c - '0');
    if (c == '\'') return glypheApostrophe;
    if (c == '_') return glypheSouligne;
    if (c == ' ') return glypheBlanc;
    // Anything else repeats the previous glyph.
    return precedente;
}
}  // namespace

std::vector<std::string>* journalTextes = nullptr;
bool journalSortie = false;

void FrmBase::AfficheTexte(const std::string& texte) {
    if (journalTextes) journalTextes->push_back(texte);
    if (journalSortie) std::fprintf(stderr, "texte : %s\n", texte.c_str());
    texteAffiche = texte;
    pctDisplay.Cls();
    if (texte.empty()) {
        pctDisplay.Refresh();
        return;
    }
    const int32_t sauve = etat;
    etat = Etat::Occupe;
    int x = -14;
    int g = 0;
    const size_t longueur = texte.size();
    for (size_t i = 0; i < longueur; ++i) {
        g = indexGlyphe(static_cast<unsigned char>(texte[i]), g);
        x = x + 13;
        if (x > 574) {
            x = 574;
            plat::Blt(pctDisplay.pic(), 14, 0, 574, 16, pctDisplay.pic(), 0, 0);
        }
        Sprite(glyphe(glypheCurseur), pctDisplay, x, 0);
        pctDisplay.Refresh();
        Attend(0.05);
        Sprite(glyphe(g), pctDisplay, x, 0);
        pctDisplay.Refresh();
        Attend(0.05);
    }
    etat = sauve;
}

}  // namespace vorn
