// The status line: texts typed one character at a time from the glyph strip.
#include <cstdio>

#include "core/frmBase.h"
#include "platform/clavier.h"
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

// A text's state for the keys, kept across nested texts (a handler may type one within another's waits).
class Frappe {
  public:
    Frappe(bool& enFrappe, bool& presse)
        : enFrappe_(enFrappe), presse_(presse), enFrappeAvant_(enFrappe), presseAvant_(presse) {
        enFrappe_ = true;
        presse_ = false;
    }
    ~Frappe() {
        enFrappe_ = enFrappeAvant_;
        presse_ = presseAvant_;
    }
    Frappe(const Frappe&) = delete;
    Frappe& operator=(const Frappe&) = delete;

  private:
    bool &enFrappe_, &presse_;
    const bool enFrappeAvant_, presseAvant_;
};

// Attend, cut short when a key asks for the rest of the text, or keys wait for their turn to act.
void AttendFrappe(double secondes, bool& presse) {
    const double fin = plat::Timer() + secondes;
    for (;;) {
        plat::DoEvents();
        presse = presse || plat::TouchesRemisesEnAttente();
        if (presse || plat::Timer() > fin) return;
        plat::Bloque(fin + 1e-4);
    }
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
    // The mouse waits for the text; a key (Form_KeyDown) has the rest of it typed at once, then acts.
    const Frappe frappe(texteEnFrappe, textePresse);
    const plat::RetientTouches retenues;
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
        // Hurried, each glyph goes straight over the last: the line ends as typed, cursor blocks and all.
        textePresse = textePresse || plat::TouchesRemisesEnAttente();
        if (!textePresse) {
            Sprite(glyphe(glypheCurseur), pctDisplay, x, 0);
            pctDisplay.Refresh();
            AttendFrappe(0.05, textePresse);
        }
        Sprite(glyphe(g), pctDisplay, x, 0);
        if (!textePresse) {
            pctDisplay.Refresh();
            AttendFrappe(0.05, textePresse);
        }
    }
    if (textePresse) pctDisplay.Refresh();
    etat = sauve;
}

}  // namespace vorn
