// Top-level windows and the controls they hold: picture surfaces, click areas, labels.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clavier.h"
#include "platform/image.h"
#include "platform/region.h"

struct SDL_Window;

namespace plat {

class Forme;

enum class Pointeur { Defaut, Jeu, Deplacement };

// Mouse buttons as the game counts them: 1 left, 2 right, 4 middle.
constexpr int BoutonGauche = 1;
constexpr int BoutonDroit = 2;
constexpr int BoutonMilieu = 4;

// A control: a rectangle in its container, with an optional persistent picture (a picture surface),
// an optional caption (a label), and mouse handlers. Controls are owned by the form that declares them
// as members; the tree only points at them.
class Controle {
public:
    Controle() = default;
    Controle(const Controle&) = delete;
    Controle& operator=(const Controle&) = delete;
    virtual ~Controle();

    // Places the control in its container, above the controls added before it.
    void ajouteA(Controle& conteneur);
    void ajouteA(Forme& forme);

    int left() const { return x_; }
    int top() const { return y_; }
    int width() const { return w_; }
    int height() const { return h_; }
    void Move(int x, int y);
    void Move(int x, int y, int w, int h);
    bool visible() const { return visible_; }
    void setVisible(bool v);
    // Absolute position within the form.
    int gaucheForme() const;
    int hautForme() const;

    std::string tooltip;
    Pointeur pointeur = Pointeur::Defaut;
    bool recoitSouris = true;  // false: clicks go through to what lies below

    // Button is the mask of buttons (1 left, 2 right, 4 middle); x, y in control pixels.
    std::function<void(int bouton, int x, int y)> MouseDown;
    std::function<void(int bouton, int x, int y)> MouseMove;
    std::function<void(int bouton, int x, int y)> MouseUp;
    std::function<void()> Click;  // left button released over the control that was pressed

    // Picture surface: the back buffer the game draws on, shown at the next Refresh.
    bool estSurface() const { return surface_; }
    void faitSurface(Couleur fond, bool tailleAuto = false);
    Image& pic() { return dessin_; }
    const Image& pic() const { return dessin_; }
    Couleur fond() const { return fond_; }
    // Shows what was drawn.
    void Refresh();
    // Back to the background colour.
    void Cls();
    // Loads a picture as the surface's content (or the control's own picture for an image) and shows it.
    void LoadPicture(const std::string& chemin);
    void setPicture(Image image);
    // An image control drawn through a mask, as the game's masked sprites: the mask ANDed, then the picture
    // ORed. What lies below shows where the mask is white and the picture black.
    void setPicture(Image image, Image masque);

    // Label: a caption drawn over the container.
    void faitEtiquette(std::shared_ptr<Police> police, Couleur couleur, bool centre);
    void setCaption(std::string texte);
    const std::string& caption() const { return legende_; }

    Forme* forme() const;
    Controle* conteneur() const { return parent_; }
    const std::vector<Controle*>& enfants() const { return enfants_; }

    // Drawing into the form's composed picture; (ox, oy) is the container's origin there.
    void compose(Image& cible, int ox, int oy, int clipX, int clipY, int clipW, int clipH) const;
    // Deepest control under (x, y), relative to this control's container.
    Controle* controleSous(int x, int y);

protected:
    void salit();

private:
    friend class Forme;
    int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    bool visible_ = true;
    Controle* parent_ = nullptr;
    Forme* forme_ = nullptr;
    std::vector<Controle*> enfants_;

    bool surface_ = false;
    bool tailleAuto_ = false;
    Couleur fond_{};
    Image dessin_;   // back buffer
    Image affiche_;  // what the screen shows
    Image image_;    // an image control's own picture
    Image masque_;   // and its mask, when it has one

    std::shared_ptr<Police> police_;
    Couleur couleurTexte_{};
    bool centre_ = false;
    std::string legende_;
};

// Where the window system has put a window, kept to come back to it exactly; the game moves from it in its
// own pixels.
class Emplacement {
    friend class Forme;
    int x_ = 0, y_ = 0;
};

// A top-level window without system frame. Shown modeless or modal; its Tag carries a modal answer. A modal
// window is owned by the window below it and takes no entry of its own in the taskbar.
class Forme {
public:
    Forme(int largeur, int hauteur, std::string titre = "QuelVorn");
    Forme(const Forme&) = delete;
    Forme& operator=(const Forme&) = delete;
    virtual ~Forme();

    std::string Tag;

    int largeur() const { return w_; }
    int hauteur() const { return h_; }
    // Where the window system says the window is, in the game's pixels.
    int left() const;
    int top() const;
    Emplacement emplacement() const;
    // The window at `depuis`, moved by (dx, dy) of the game's pixels.
    void Move(const Emplacement& depuis, int dx = 0, int dy = 0);
    // Both open the window whole on the screen when it fits there.
    void centreEcran();
    void centreSur(const Forme& proprietaire);

    void setFond(Couleur c);
    void setPicture(Image image);
    void LoadPicture(const std::string& chemin);
    Image& picture() { return picture_; }
    const Image& picture() const { return picture_; }

    // The window's outline; an empty optional is the whole rectangle.
    void setRegion(std::optional<Region> r);
    const std::optional<Region>& region() const { return region_; }
    // The strip along which the window system drags the window (left button only).
    void setZoneDeplacement(std::optional<Rect> zone) { zoneDeplacement_ = zone; }
    const std::optional<Rect>& zoneDeplacement() const { return zoneDeplacement_; }

    void Show();
    // Shows the window and runs events until it is hidden. Only this window answers input meanwhile.
    void ShowModal();
    void Hide();
    bool visible() const { return visible_; }
    bool modale() const { return modale_; }
    void setToujoursDessus(bool oui);
    bool toujoursDessus() const { return dessus_; }

    // Called when the window system asks to close the window (there is no close box of our own).
    std::function<void()> surFermeture;
    // A key pressed while this window has the keyboard, or while it is the modal window on top.
    std::function<void(const AppuiTouche&)> KeyDown;

    void salit() { sale_ = true; }
    bool sale() const { return sale_; }
    // Composes the window's picture and its visible controls, as the screen shows them.
    Image compose() const;
    // The same into a picture of the window's size.
    void composeDans(Image& im) const;
    void presente();

    Controle* controleSous(int x, int y);
    const std::vector<Controle*>& enfants() const { return enfants_; }
    SDL_Window* fenetre() const { return fenetre_; }
    unsigned idFenetre() const;
    // The window system moved the window (screen pixels).
    void surDeplacement(int x, int y);

private:
    friend class Controle;
    void creeFenetre();
    void detruitFenetre();
    void appliqueForme();
    void positionne(int x, int y);
    Emplacement ecranActuel() const;

    int x_ = 0, y_ = 0, w_, h_;
    std::string titre_;
    Couleur fond_{};
    Image picture_;
    std::optional<Region> region_;
    std::optional<Rect> zoneDeplacement_;
    std::vector<Controle*> enfants_;
    bool visible_ = false;
    bool modale_ = false;
    bool dessus_ = false;
    bool sale_ = true;
    bool positionnee_ = false;
    Forme* proprietaire_ = nullptr;
    SDL_Window* fenetre_ = nullptr;
};

// The font of the tooltips we draw ourselves.
void DefinitPoliceBulles(std::shared_ptr<Police> police);
// The game's icon, with its transparency, on every window, those already made and those to come, in every size
// drawn: chemin followed by 16, 32, 48, 64 and 128, and chemin itself (256). False if none can be read.
bool DefinitIcone(const std::string& chemin);

}  // namespace plat
