// The board's keys: each does what its click does, through the same handler, in the same states, and nothing
// where the click does nothing; the keyboard cursor shows over the grid and never in its pictures.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/navires.h"
#include "tests/harnais.h"

namespace vorn::test {
namespace {

using plat::Touche;

// Window pixels of the board's controls.
void ClicPanneau(int32_t k) {
    ClicBase(438 + (k == 5 ? 230 : 77), 268 + 3 + 72 * (std::min(k, 4) - 1) + 36);
}
void ClicAlerte() {
    ClicBase(171 + 203 + 26, 203 + 1 + 24);
}
void ClicVue(int j) {
    ClicBase(171 + 274 + 100 * (j - 1) + 46, 203 + 24);
}
void ClicInter(int i) {
    constexpr int x[3] = {0, 30, 62};
    ClicBase(171 + x[i] + 15, 203 + 7 + 19);
}
void ClicOption(int i) {
    constexpr int y[3] = {0, 38, 150};
    ClicBase(380 + 19, 256 + y[i] + 19);
}

void Touches(std::initializer_list<Touche> touches) {
    for (Touche t : touches) plat::PousseTouche(*frmBase, t);
}

// Everything a key or a click may change, the pictures of the board included (the sprite sheet holds the
// saved battle and map pictures).
struct Issue {
    int32_t etat, navireChoisi, sensNavire, flotteX, flotteY;
    Grille joueur, ennemi;
    std::array<int16_t, 6> pose;
    std::array<int16_t, 3> armes, inter;
    int16_t superTir, chercheur, son, dessus, aide;
    int32_t colSatellite;
    bool curseurNavire;
    int curseurX, curseurY;
    std::vector<std::string> sons, textes;
    bool operator==(const Issue&) const = default;
};

bool MemesImages(const std::vector<plat::Image>& a, const std::vector<plat::Image>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].largeur() != b[i].largeur() || a[i].hauteur() != b[i].hauteur() ||
            !a[i].memeRegion(0, 0, b[i], 0, 0, a[i].largeur(), a[i].hauteur()))
            return false;
    return true;
}

class ClavierPlateau : public Plateau {
  protected:
    // Some eighty boards, each opening and closing a sound device: without one they play silently, and the
    // sounds are still counted.
    void SetUp() override {
        Plateau::SetUp();
        audio_ = SDL_WasInit(SDL_INIT_AUDIO) != 0;
        if (audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (const char* p = std::getenv("SDL_AUDIODRIVER")) pilote_ = p;
        setenv("SDL_AUDIODRIVER", "aucun", 1);
    }
    void TearDown() override {
        Plateau::TearDown();
        if (pilote_)
            setenv("SDL_AUDIODRIVER", pilote_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        if (audio_) SDL_InitSubSystem(SDL_INIT_AUDIO);
    }
    bool audio_ = false;
    std::optional<std::string> pilote_;

    // A fresh board, set up by prepare and shown, then the gesture, then a second for the shot or the text.
    std::pair<Issue, std::vector<plat::Image>> Joue(const std::function<void(FrmBase&)>& prepare,
                                                    const std::function<void()>& geste) {
        base.reset();
        // Each run from the same instant, and the same draws.
        plat::UtiliseHorlogeVirtuelle(1000.0, {9, 5});
        sonCoupe = 0;
        premierPlan = 0;
        plat::Randomize(7);
        base = std::make_unique<FrmBase>();
        base->ChargeImages();
        base->Show();
        prepare(*base);
        plat::DoEvents();
        plat::SonsJoues().clear();
        textes.clear();
        geste();
        Attend(3);
        const FrmBase& b = *base;
        std::vector<std::string> sons;
        for (const std::string& s : plat::SonsJoues())
            sons.push_back(std::filesystem::path(s).filename().string());
        return {Issue{b.etat, b.navireChoisi, b.sensNavire, b.flotteX, b.flotteY, b.grilleJoueur,
                      b.grilleEnnemi, b.navirePose, b.armesDispo, b.interCombat, b.superTir, b.chercheur,
                      sonCoupe, premierPlan, b.aideMasquee, b.colSatellite, b.imgBat.visible(),
                      // Hidden, the ship cursor only follows the pointer: a click moves it, a key does not.
                      b.imgBat.visible() ? b.imgBat.left() : -1, b.imgBat.visible() ? b.imgBat.top() : -1,
                      sons, textes},
                {b.pctEcranG.pic(), b.pctEcranD.pic(), b.pctBH.pic(), b.pctBV.pic(), b.pctBase.pic()}};
    }
};

// Set-ups: a battle being laid out, a combat at the player's turn, a campaign battle, the map.
void Placement(FrmBase& b) {
    typePartie = "combat";
    b.navireAFlot = {0, -1, -1, -1, -1, -1};
    b.navireIntacts = {0, 5, 4, 3, 2, 2};
    b.forceEnnemie = 5;
    b.etat = Etat::Preparation;
    b.NouveauCombat();
}
// Ships 1 and 2 along y in columns 0 and 2, the carrier held along x at (3, 3).
void PlacementAvance(FrmBase& b) {
    Placement(b);
    for (int32_t k : {1, 2}) {
        b.placementPanneau(77, 3 + 72 * (k - 1) + 36);
        b.PoseNavire(2 * (k - 1), 0);
    }
}
void NavireTenu(FrmBase& b) {
    PlacementAvance(b);
    b.placementPanneau(77, 3 + 72 * 2 + 36);
    b.pctEcranG_MouseMove(0, 8 + 32 * 4 + 16, 3 + 32 * 3 + 16);
}
void FlotteComplete(FrmBase& b) {
    Placement(b);
    for (int32_t k = 1; k <= 5; ++k) {
        b.placementPanneau(k == 5 ? 231 : 77, 3 + 72 * (std::min(k, 4) - 1) + 36);
        b.PoseNavire(2 * (k - 1), 0);
    }
}
void TourCombat(FrmBase& b) {
    FlotteComplete(b);
    b.etat = Etat::TourJoueur;
    b.radar.setEnabled(true);
    b.imgRadar.setVisible(true);
}
void TourMission(FrmBase& b) {
    TourCombat(b);
    typePartie = "mission";
    b.forceEnnemie = 3;
    b.armesDispo = {-1, -1, -1};
    b.etat = Etat::MTourJoueur;
}
// The fleet at (4, 4) on open sea with a forbidden square at (3, 3) and a squadron at (5, 5).
void Carte(FrmBase& b) {
    typePartie = "mission";
    for (auto& colonne : b.carte) colonne.fill(1);
    b.carte[3][3] = 0;
    b.carte[5][5] = 2;
    b.flotteX = b.flotteY = 4;
    b.etat = Etat::Carte;
}

// The fleet one square from the map's last column and row, and one square from its first.
void CarteBordBas(FrmBase& b) {
    Carte(b);
    b.flotteX = b.flotteY = 7;
}
void CarteBordHaut(FrmBase& b) {
    Carte(b);
    b.flotteX = b.flotteY = 1;
}

TEST_F(ClavierPlateau, EachKeyDoesWhatItsClickDoes) {
    const struct {
        const char* nom;
        void (*prepare)(FrmBase&);
        std::function<void()> souris;
        std::initializer_list<Touche> touches;
    } cas[] = {
        // Placement.
        {"1 prend le porte-avions", Placement, [] { ClicPanneau(1); }, {Touche::Chiffre1}},
        {"5 du pavé, la vedette de droite", Placement, [] { ClicPanneau(5); }, {Touche::Pave5}},
        {"2 déjà posé", PlacementAvance, [] { ClicPanneau(2); }, {Touche::Chiffre2}},
        {"4 pendant qu'un navire est tenu", NavireTenu, [] { ClicPanneau(4); }, {Touche::Chiffre4}},
        {"flèches : le navire suit",
         NavireTenu,
         [] { DeplaceBase(XCaseG(3), YCase(5)); },
         {Touche::Bas, Touche::Gauche, Touche::Bas}},
        {"flèches au bord : le navire reste sur la grille",
         NavireTenu,
         [] { DeplaceBase(XCaseG(4), YCase(8)); },
         {Touche::Bas, Touche::Bas, Touche::Bas, Touche::Bas, Touche::Bas, Touche::Bas}},
        {"R tourne", NavireTenu, [] { ClicBase(XCaseG(4), YCase(3), plat::BoutonDroit); }, {Touche::R}},
        {"Espace tourne, au bord",
         NavireTenu,
         [] {
             DeplaceBase(XCaseG(8), YCase(3));
             ClicBase(XCaseG(8), YCase(3), plat::BoutonDroit);
         },
         {Touche::Droite, Touche::Droite, Touche::Droite, Touche::Droite, Touche::Espace}},
        {"Entrée pose", NavireTenu, [] { ClicBase(XCaseG(4), YCase(3)); }, {Touche::Entree}},
        {"Entrée sur un navire : refusé",
         NavireTenu,
         [] { ClicBase(XCaseG(2), YCase(0)); },
         {Touche::Gauche, Touche::Gauche, Touche::Haut, Touche::Haut, Touche::Haut, Touche::Entree}},
        {"Entrée sans navire tenu reprend celui du cadre",
         PlacementAvance,
         [] { ClicBase(XCaseG(2), YCase(2)); },
         {Touche::Bas, Touche::Droite, Touche::Droite, Touche::Bas, Touche::Entree}},
        {"Entrée sans navire tenu sur l'eau",
         PlacementAvance,
         [] { ClicBase(XCaseG(1), YCase(0)); },
         {Touche::Droite, Touche::Droite, Touche::Entree}},
        {"A : ALERTE allumée", FlotteComplete, ClicAlerte, {Touche::A}},
        {"F3 pendant le placement", Placement, [] { ClicVue(3); }, {Touche::F3}},
        // A single battle.
        {"Entrée tire sur le centre",
         TourCombat,
         [] { ClicBase(XCaseD(4), YCase(4)); },
         {Touche::Entree, Touche::Entree}},
        {"Espace tire où les flèches mènent",
         TourCombat,
         [] { ClicBase(XCaseD(8), YCase(0)); },
         {Touche::Haut, Touche::Haut, Touche::Haut, Touche::Haut, Touche::Haut, Touche::Droite,
          Touche::Droite, Touche::Droite, Touche::Droite, Touche::Droite, Touche::Espace}},
        {"F3 puis F2",
         TourCombat,
         [] {
             ClicVue(3);
             ClicVue(2);
         },
         {Touche::F3, Touche::F2}},
        {"F1 au combat", TourCombat, [] { ClicVue(1); }, {Touche::F1}},
        {"S au combat", TourCombat, [] { ClicInter(1); }, {Touche::S}},
        // A campaign battle.
        {"T arme le Super tir et Entrée tire",
         TourMission,
         [] {
             ClicInter(0);
             ClicBase(XCaseD(4), YCase(4));
         },
         {Touche::T, Touche::Entree, Touche::Entree}},
        {"S lance le satellite", TourMission, [] { ClicInter(1); }, {Touche::S}},
        {"C arme le Chercheur", TourMission, [] { ClicInter(2); }, {Touche::C}},
        {"F1, F3 puis F2",
         TourMission,
         [] {
             ClicVue(1);
             ClicVue(3);
             ClicVue(2);
         },
         {Touche::F1, Touche::F3, Touche::F2}},
        // The map.
        {"flèche droite", Carte, [] { ClicBase(XCaseD(5), YCase(4)); }, {Touche::Droite}},
        {"pavé 9 en diagonale", Carte, [] { ClicBase(XCaseD(5), YCase(3)); }, {Touche::Pave9}},
        {"pavé 7 vers la zone interdite", Carte, [] { ClicBase(XCaseD(3), YCase(3)); }, {Touche::Pave7}},
        {"pavé 3 vers l'escadre", Carte, [] { ClicBase(XCaseD(5), YCase(5)); }, {Touche::Pave3}},
        {"F2 sur la carte", Carte, [] { ClicVue(2); }, {Touche::F2}},
        {"flèche droite vers la dernière colonne", CarteBordBas, [] { ClicBase(XCaseD(8), YCase(7)); }, {Touche::Droite}},
        {"flèche bas vers la dernière ligne", CarteBordBas, [] { ClicBase(XCaseD(7), YCase(8)); }, {Touche::Bas}},
        {"pavé 3 vers le dernier coin", CarteBordBas, [] { ClicBase(XCaseD(8), YCase(8)); }, {Touche::Pave3}},
        {"pavé 7 vers le premier coin", CarteBordHaut, [] { ClicBase(XCaseD(0), YCase(0)); }, {Touche::Pave7}},
        // The options.
        {"P premier plan", Placement, [] { ClicOption(0); }, {Touche::P}},
        {"E effets sonores", Placement, [] { ClicOption(1); }, {Touche::E}},
        {"B aide", Placement, [] { ClicOption(2); }, {Touche::B}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto souris = Joue(c.prepare, c.souris);
        const auto clavier = Joue(c.prepare, [&] { Touches(c.touches); });
        EXPECT_EQ(clavier.first, souris.first);
        EXPECT_TRUE(MemesImages(clavier.second, souris.second));
    }
}

TEST_F(ClavierPlateau, KeysDoNothingWhereTheMouseDoesNothing) {
    // Every key of the board but the buttons' (whose handlers answer a click in any state with its sound).
    const std::initializer_list<Touche> toutes = {
        Touche::Chiffre1, Touche::Chiffre5, Touche::Pave3, Touche::Pave5, Touche::Haut,  Touche::Gauche,
        Touche::Entree,   Touche::Espace,   Touche::R,     Touche::A,     Touche::Pave7, Touche::PaveEntree};
    const struct {
        const char* nom;
        void (*prepare)(FrmBase&);
        int32_t etat;  // set after the set-up, unless 0
        int vue;       // view button clicked after the set-up, unless 0
        std::initializer_list<Touche> touches;
    } cas[] = {
        {"aucune partie", [](FrmBase&) {}, 0, 0, toutes},
        {"A avec une flotte incomplète", PlacementAvance, 0, 0, {Touche::A}},
        {"tour de l'ennemi", TourCombat, Etat::TirEnnemi, 0, toutes},
        {"rapport", TourCombat, 0, 3, toutes},
        {"texte en cours", Placement, Etat::Occupe, 0, toutes},
        {"Échap pendant la préparation", Placement, Etat::Preparation, 0, {Touche::Echap}},
        {"combat gagné", TourCombat, Etat::Victoire, 0, toutes},
        {"flotte perdue", TourCombat, Etat::Defaite, 0, toutes},
        {"carte vue pendant le combat", TourMission, 0, 1, toutes},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto prepare = [&c](FrmBase& b) {
            c.prepare(b);
            if (c.etat) b.etat = c.etat;
            if (c.vue) b.imgBTG_Click(c.vue);
        };
        const auto avant = Joue(prepare, [] {});
        const auto apres = Joue(prepare, [&] {
            Touches(c.touches);
            // Held down, the keys of one step would repeat it.
            for (Touche t : c.touches) plat::PousseRepetition(*frmBase, t);
        });
        EXPECT_EQ(apres.first, avant.first);
        EXPECT_TRUE(MemesImages(apres.second, avant.second));
    }
    // A key held down moves the fleet on the map one square, not one a repeat.
    const auto unPas = Joue(Carte, [] { plat::PousseTouche(*frmBase, Touche::Droite); });
    const auto tenue = Joue(Carte, [] {
        plat::PousseTouche(*frmBase, Touche::Droite);
        plat::PousseRepetition(*frmBase, Touche::Droite);
        plat::PousseRepetition(*frmBase, Touche::Droite);
    });
    EXPECT_EQ(tenue.first, unPas.first);
    EXPECT_EQ(tenue.first.flotteX, 5);
}

// After a battle won, the board waits for Escape to go back to the menu.
void Gagne(FrmBase& b) {
    TourCombat(b);
    b.etat = Etat::Victoire;
}

// A key held down acts once: R does not spin the ship, Enter does not drop it and take it back nor fire
// again, Escape does not ask the question after going back to the menu.
TEST_F(ClavierPlateau, AHeldKeyActsOnlyOnce) {
    const struct {
        const char* nom;
        void (*prepare)(FrmBase&);
        Touche touche;
    } cas[] = {
        {"R tourne une fois", NavireTenu, Touche::R},
        {"Espace tourne une fois", NavireTenu, Touche::Espace},
        {"Entrée pose et ne reprend pas", NavireTenu, Touche::Entree},
        {"1 prend le porte-avions une fois", Placement, Touche::Chiffre1},
        {"A appuie une fois sur ALERTE", FlotteComplete, Touche::A},
        {"Entrée montre la cible sans tirer", TourCombat, Touche::Entree},
        {"Échap après la victoire ramène au menu, sans question", Gagne, Touche::Echap},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const auto appui = [&c](bool tenue) {
            plat::PousseTouche(*frmBase, c.touche);
            if (tenue)
                for (int i = 0; i < 3; ++i) plat::PousseRepetition(*frmBase, c.touche);
        };
        const auto une = Joue(c.prepare, [&] { appui(false); });
        const auto tenue = Joue(c.prepare, [&] { appui(true); });
        EXPECT_EQ(tenue.first, une.first);
        EXPECT_TRUE(MemesImages(tenue.second, une.second));
    }
}

// The frame's pixel (x, y) as the window shows it, against the sprite sheet's cursor.
bool CadreMontre(const FrmBase& b, const plat::Controle& ecran, const plat::Controle& curseur) {
    const plat::Image vue = b.compose();
    const int x = ecran.left() + curseur.left(), y = ecran.top() + curseur.top();
    // A corner bracket, and the cell's middle showing through.
    return curseur.visible() && vue.pixel(x + 1, y + 1) == b.pctBase.pic().pixel(372 + 1, 312 + 1) &&
           vue.pixel(x + 19, y + 19) == ecran.pic().pixel(curseur.left() + 19, curseur.top() + 19);
}

TEST_F(ClavierPlateau, CursorShowsAtTheFirstKeyStaysOnTheLastTargetAndGoesWithThePointer) {
    Joue(PlacementAvance, [] {});
    const FrmBase* b = base.get();
    // Placement: the first arrow shows the frame on the first cell without moving it.
    Touches({Touche::Droite});
    plat::DoEvents();
    EXPECT_TRUE(CadreMontre(*b, b->pctEcranG, b->imgCurseurG));
    EXPECT_EQ(b->imgCurseurG.left(), 8 - 3);
    // A ship picked is the cursor: the frame goes, and comes back where the ship was dropped.
    Touches({Touche::Chiffre3, Touche::Droite, Touche::Droite, Touche::Droite, Touche::Entree});
    Attend(1);
    EXPECT_EQ(b->grilleJoueur[3][0], 3);
    EXPECT_TRUE(b->imgCurseurG.visible());
    EXPECT_EQ(b->imgCurseurG.left(), 8 + 32 * 3 - 3);
    // The pointer over the grid takes over.
    DeplaceBase(XCaseG(6), YCase(6));
    plat::DoEvents();
    EXPECT_FALSE(b->imgCurseurG.visible());

    Joue(TourCombat, [] {});
    b = base.get();
    Touches({Touche::Gauche});
    plat::DoEvents();
    EXPECT_TRUE(CadreMontre(*b, b->pctEcranD, b->imgCurseurD));
    EXPECT_EQ(b->imgCurseurD.left(), 8 + 32 * 4 - 3) << "the target starts on the centre cell";
    // A click fires elsewhere: the next key shows the target on that cell.
    ClicBase(XCaseD(1), YCase(7));
    plat::DoEvents();
    EXPECT_FALSE(b->imgCurseurD.visible());
    EXPECT_EQ(b->grilleEnnemi[1][7], -1);
    base->etat = Etat::TourJoueur;
    Touches({Touche::Espace});
    plat::DoEvents();
    EXPECT_TRUE(b->imgCurseurD.visible());
    EXPECT_EQ(b->imgCurseurD.left(), 8 + 32 * 1 - 3);
    EXPECT_EQ(b->imgCurseurD.top(), 3 + 32 * 7 - 3);
    EXPECT_EQ(b->etat, Etat::TourJoueur) << "the key that shows the target does not fire";
    // The report takes the grid away, and its frame with it.
    Touches({Touche::F3});
    plat::DoEvents();
    EXPECT_FALSE(b->imgCurseurD.visible());
}

}  // namespace
}  // namespace vorn::test
