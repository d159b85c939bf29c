// Pictures as owned pixel buffers, and the rectangle copies the game draws with.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace plat {

struct Couleur {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Couleur&) const = default;
};

enum class Rop { Copie, Et, Ou };

// A data file that is missing or unreadable: the installation is broken, the game cannot go on.
class ErreurDonnees : public std::runtime_error {
public:
    explicit ErreurDonnees(const std::string& fichier, const std::string& raison = "fichier absent ou illisible");
    const std::string& fichier() const { return fichier_; }

private:
    std::string fichier_;
};

class Police;

// The scale pictures are drawn at: 1, or 2 where the display is twice as dense, when the data folder's
// scale-2 pictures (its "x2" folder) are loaded and texts are rendered at twice the size. Set with the
// display's scale (3 and 4 enlarge the scale-1 and scale-2 pictures by whole factors at the window's edge).
// Pictures and fonts made from then on take it; the game's coordinates stay logical.
void DefinitEchelleImages(int echelle);
int EchelleImages();
// The file of a picture for the current scale: its scale-2 drawing when there is one.
std::string CheminALEchelle(const std::string& chemin);

// The size the picture file of that name (without its folder) must have, at scale 1 (its scale-2 drawing
// twice as large). Any picture is read only when its header is one SDL reads, at most 2048 x 2048 a scale,
// and its pixels fit in the file; a scale-2 drawing the table does not name must be twice its scale-1 picture.
void AttendTailleImage(const std::string& nom, int largeur, int hauteur);
// Reads the picture's header only, and at the pictures' scale that of its scale-2 drawing: throws ErreurDonnees
// naming the file the game would refuse to load.
void VerifieImage(const std::string& chemin);

// 32-bit XRGB pixels. Copyable (deep copy); an empty Image has no pixels. Sizes and coordinates are logical;
// the surface holds echelle() x echelle() pixels for each.
class Image {
public:
    Image() = default;
    Image(int largeur, int hauteur, Couleur fond = {});
    Image(const Image& autre);
    Image& operator=(const Image& autre);
    Image(Image&&) noexcept = default;
    Image& operator=(Image&&) noexcept = default;
    ~Image();

    // A BMP file, as art/ writes them (the data files carry no extension).
    static Image Charge(const std::string& chemin);
    // A picture over a surface owned elsewhere (a window's framebuffer): drawing on it draws there. The
    // surface must be 32-bit XRGB and outlive the picture.
    static Image Emprunte(SDL_Surface* surface, int echelle = 1);
    // A new picture at a given scale rather than the current one.
    static Image ALEchelle(int largeur, int hauteur, Couleur fond, int echelle);

    int largeur() const;
    int hauteur() const;
    int echelle() const { return k_; }
    bool vide() const { return !s_; }

    Couleur pixel(int x, int y) const;
    void metPixel(int x, int y, Couleur c);
    void remplit(Couleur c);
    // Filled box with corners (x1, y1) and (x2, y2), both included.
    void boite(int x1, int y1, int x2, int y2, Couleur c);
    // Text with its top-left corner at (x, y), transparent background. Lines split on "\n".
    // A line wider than largeurMax (logical, 0 for no limit) is condensed to it: a language longer than the room
    // its place has keeps it, where the French text already fits and is drawn as ever.
    void texte(int x, int y, std::string_view utf8, const Police& police, Couleur c, int largeurMax = 0);
    // Same size, new content where it overlaps; the rest takes the colour.
    void redimensionne(int largeur, int hauteur, Couleur fond);
    // Equal pixels over a rectangle of both pictures (every physical pixel when both have one scale).
    bool memeRegion(int x, int y, const Image& autre, int ax, int ay, int w, int h) const;

    SDL_Surface* surface() const { return s_.get(); }

private:
    struct Liberateur {
        void operator()(SDL_Surface* s) const;
    };
    // What owns the pixels when s_ only views them (a loaded surface, a file's mapped pages); s_ goes first.
    std::shared_ptr<void> proprietaire_;
    std::unique_ptr<SDL_Surface, Liberateur> s_;
    int k_ = 1;
};

// Copies w x h pixels from src (sx, sy) to dst (dx, dy), clipped to both pictures; src and dst may be
// the same picture, overlapping (the status line scrolls that way).
void Blt(const Image& src, int sx, int sy, int w, int h, Image& dst, int dx, int dy, Rop rop = Rop::Copie);

// A font of the size in logical pixels, opened at the pictures' scale: metrics are logical, letters are drawn
// at the full resolution.
class Police {
public:
    Police(const std::string& chemin, int taillePixels);
    ~Police();
    Police(const Police&) = delete;
    Police& operator=(const Police&) = delete;
    TTF_Font* ttf() const { return f_; }
    int hauteurLigne() const;
    int largeurTexte(std::string_view utf8) const;
    int echelle() const { return k_; }

private:
    TTF_Font* f_ = nullptr;
    int k_ = 1;
};

}  // namespace plat
