// Every picture of the data folder, one function each.
#pragma once

#include <array>
#include <string>

#include "board/zones.h"
#include "toile.h"

namespace art {

using Carte = std::array<int, 81>;
namespace zones = vorn::zones;

// The scales every picture is drawn at, and where each lives in the data folder: scale 1 at its root, scale 2
// under the same names in "x2". Larger scales enlarge these by whole factors.
struct Echelle {
    int facteur;
    std::string dossier;
};
inline const Echelle kEchelles[] = {{1, ""}, {2, "x2"}};
// The window icon, "icone" for 256 and "iconeN" for the others: the window system picks its size.
inline constexpr int kTaillesIcone[] = {16, 32, 48, 64, 128, 256};

// A piece drawn for a region of the game's table: one of another size stops the build.
void place(Toile& feuille, const Toile& piece, const zones::Zone& z);
inline void copie(Toile& dst, const Toile& src, const zones::Zone& z, int dx, int dy) {
    dst.copie(src, z.x, z.y, z.w, z.h, dx, dy);
}

// The sprite sheet and the pieces of it that other pictures reuse.
Toile planche();
Coul fondBarreH(float y);           // upper button bar, by row
Coul fondBarreV(float x, float y);  // vertical option bar
Toile spriteNavire(int type, bool horizontal);
Toile panneauEnnemi();  // 200 x 70
Toile fondPanneauEnnemi(int w, int h, int x0);
// The enemy panel's brass frame, 3 pixels wide inside its 200 x 70 edges (transparent within): the panel
// reaches the window's right edge, so its frame must lie on the panel. The same pixels go on the background's
// empty slot, the sheet's panel and the explosion frames drawn over its first ship.
Toile cadrePanneauEnnemi();

// The game window and its screens.
Toile fond(const Toile& planche);
Toile panneauPlacement();
Toile rapportFlotte();
Toile carte(const Carte& codes, int numero);
Toile curseurNavire(int k, int d);
Toile animRadar();
Toile animSonar();

// Windows of the shell.
Toile banniere(bool victoire);
Toile escale();
Toile menu();
Toile intro();
Toile message();
Toile bouton(int i);
Toile ferme();
Toile palmares();  // 360 x 236
Toile heure();
Toile barreRadar();
Toile pointeur();
Toile icone(int taille);
// The level selector and the random-placement button (zones::niveaux).
Toile niveaux();

// Sounds, written as 16-bit mono WAV files.
bool ecritSons(const std::string& dossier);

}  // namespace art
