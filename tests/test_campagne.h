// Campaign tests: a data folder whose map files the test writes, scripted draws, and clicks on the map.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/frmPort.h"
#include "tests/harnais.h"

namespace vorn::test {

// One digit per square, rows from the top, written as a map file.
std::string TexteCarte(std::string_view chiffres);
// Two rows of open sea under a row with two ports.
inline constexpr const char* carteDeuxLignes =
    "000000000"
    "000000000"
    "000550000"
    "111111111"
    "111111111"
    "000000000"
    "000000000"
    "000000000"
    "000000000";

// Plays the battles of a campaign when called on every block: lays the afloat ships along y from row 0 in
// columns 0, 2, 4, 6, 8, presses the alert, and fires on the first intact enemy cell, or on water while a
// loss is awaited. Records what each battle looked like.
class PiloteCombat {
  public:
    void operator()();

    int arme =
        -1;  // special weapon to fire at the next player's turn (0 Super tir, 1 Satellite, 2 Chercheur)
    bool attendPerte = false;  // fire on water until a ship 2..5 is lost
    bool toujoursEau = false;  // fire on water only (a lost campaign)

    std::vector<int32_t> forces;     // strength of each battle, read at its placement
    std::vector<int32_t> compteurs;  // the shot counter at each of the player's turns
    // Each weapon shot, with the enemy grid just before it and once the shot is over.
    struct TirArme {
        int arme;
        int32_t x, y;
        Grille avant, apres;
        bool fini = false;
    };
    std::vector<TirArme> tirsArmes;
    double satelliteA = -1;  // time the satellite was launched
    int verificationsSatellite = 0;

  private:
    bool enPlacement_ = false;
    bool armeArmee_ = false;
};

// During the placement: the next afloat ship laid along y from row 0 in columns 0, 2, 4, 6, 8, or the alert
// once they all are.
void PoseOuAlerte(const FrmBase& b);

// A campaign the game could have written, two battles in, on a map of two rows of open sea under two ports:
// started at (2, 3), squadrons beaten at (3, 4) and (4, 4), then a port call from (4, 3) for the Satellite;
// the squadrons of 2 at (5, 4), of 3 at (1, 4) and of 2 at (0, 3) still hidden, the flagship at (7, 4) in its
// ring of 4, the escort lost, the Super tir spent. With combat, the fleet has gone on to (5, 4) and met its
// squadron.
EtatCampagne CampagneExemple(bool combat = false);

// Window pixels of the alert, the weapon switches and the port dialog.
void ClicAlerte();
void ClicArme(int i);
void ClicOption(int i);
void ClicAnnule();
void ClicConfirme();
// What the screens show, against the sprite sheet.
bool MemeQueSprite(const FrmBase& b, const plat::Controle& c, int x, int y, int sx, int sy, int w, int h);
bool MarqueFlotte(const FrmBase& b, int x, int y);
bool CaseQuittee(const FrmBase& b, int x, int y);
bool FacesPhaseCarte(const FrmBase& b);
bool FacesPhaseCombat(const FrmBase& b);
// The map area of the right screen is the one kept in the sprite sheet.
bool CarteSauvee(const FrmBase& b);
// The number the shot counter shows, -1 if it shows none.
int32_t CompteurLu(const FrmBase& b);

// The game's data folder, each file a link to the built one except the five map files the test writes.
class Campagne : public Scenario {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The same codes in the five map files, so that whichever map is drawn is this one.
    void EcritCartes(const std::string& texte);
    // The next draws of Rnd; a seeded generator takes over after them.
    void Tirages(std::vector<double> suite);
    std::size_t TiragesRestants() const { return suite_->size(); }
    // The game window alone, its pictures loaded and shown.
    void Fenetre();
    // The game from its menu, as start-up runs it after the intro, until the menu says quitter.
    void JoueDepuisMenu();
    // A click on square (x, y) of the right screen, handled before it returns.
    void ClicCarte(int x, int y);
    void ClicEcranD(int px, int py);
    // Script steps: leave the game by the quit control and its question, then leave from the menu.
    void QuitteLaPartie();
    void QuitteLeMenu();

    std::unique_ptr<FrmBase> base;
    std::vector<std::string> textes;
    std::filesystem::path jeu;  // holds VornData

  private:
    std::shared_ptr<std::deque<double>> suite_ = std::make_shared<std::deque<double>>();
};

}  // namespace vorn::test
