// Scenario tests: the real game, headless, on a virtual clock, played by scripted clicks.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/frmBase.h"
#include "platform/affichage.h"
#include "platform/gestes.h"
#include "platform/pompe.h"
#include "platform/systeme.h"
#include "shell/frmMenu.h"
#include "shell/frmMess.h"
#include "shell/modVorn.h"

namespace vorn::test {

// Loads SDL headless once for a test that only needs surfaces and windows.
void InitialiseSansEcran();
// A whole file's bytes, "" when it cannot be read.
std::string Contenu(const std::filesystem::path& p);
// Writes a file, making its folders.
void Ecrit(const std::filesystem::path& p, const std::string& texte);
// A new folder holding the settings, options, records and lock folders, which the environment now names.
std::filesystem::path DossiersTemporaires();

// Another process holding the advisory lock of a kept file (its companion nom.verrou) from the object's
// making until Relache or its end (twenty seconds at most).
class VerrouTenu {
  public:
    explicit VerrouTenu(const std::filesystem::path& fichier);
    ~VerrouTenu();
    VerrouTenu(const VerrouTenu&) = delete;
    VerrouTenu& operator=(const VerrouTenu&) = delete;
    void Relache();

  private:
    int pid_ = -1;
    int fin_ = -1;  // closed: the holder lets go and ends
};

// A stand-in xdg-open alone on PATH while it lives: the game finds the desktop's opener whatever the machine
// has, and the tests only record the calls.
class OuvreurFactice {
  public:
    OuvreurFactice();
    ~OuvreurFactice();
    OuvreurFactice(const OuvreurFactice&) = delete;
    OuvreurFactice& operator=(const OuvreurFactice&) = delete;
    std::string programme() const { return (dossier_ / "xdg-open").string(); }

  private:
    std::filesystem::path dossier_;
    std::optional<std::string> ancien_;
};

// A fresh settings folder, lock folder, virtual clock and seeded generator for each test.
class Scenario : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the program to its end and returns its exit status.
    int Lance();

    // The player acts when the game would block: the first pending step runs once its condition holds.
    void Quand(std::function<bool()> condition, std::function<void()> action, std::string nom = "");
    // Leaves the game from the menu at the end of the script.
    void PuisQuitte();
    bool ScriptFini() const { return etapes_.empty(); }
    // The first step not yet played, by its number and name.
    std::string EtapeEnAttente() const;
    // Called on every block, before the steps (to watch invariants or record what was shown).
    std::function<void()> observateur;
    // Before each: the writes the game asked are done (as they are by the time a person clicks again).
    bool attendEcritures = true;

    std::filesystem::path dossier;  // temporary, removed afterwards
    OuvreurFactice ouvreur;

    struct Etape {
        std::function<bool()> condition;
        std::function<void()> action;
        std::string nom;
    };
    std::deque<Etape> etapes_;
    int jouees_ = 0;
    std::optional<plat::Attente> attente_;
};

// A scenario that keeps every status text the game shows, in order.
class ScenarioTextes : public Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        journalTextes = &textes;
    }
    void TearDown() override {
        journalTextes = nullptr;
        Scenario::TearDown();
    }
    std::vector<std::string> textes;
};

// A game left waiting for input that never comes fails after this much virtual time, a fraction of a second of
// real time; one that ignores the input it gets fails at once (the platform's Interblocage, naming the waits).
inline constexpr double limiteAttenteTests = 120;
// Where the game stands: the state code and the modal window open, for the report of a stalled test.
std::string EtatDuJeu();
// Each stall reported by the platform, also one the game caught, fails the test.
void SignaleInterblocages();

// Conditions and actions the scripts are made of.
bool MenuOuvert();
void ClicMenu(int item);
bool MessOuvert();
bool PortOuvert();
void ClicBase(int x, int y, int bouton = plat::BoutonGauche);
void DeplaceBase(int x, int y, int boutons = 0);
bool EtatEst(int32_t e);
// Cell (x, y) of a screen, in window pixels, at the centre of the cell.
int XCaseG(int x);
int YCase(int y);
int XCaseD(int x);
// A draw giving Int(r * n) = k.
constexpr double R(int k, int n) {
    return (k + 0.5) / n;
}
// Hands out the scripted draws in order; one nobody scripted throws.
std::function<double()> SuiteTirages(std::deque<double>& tirages);
// A grid as text, one line per row from the top: '.' water, '*' fired on, else the ship's number.
std::string Dessin(const Grille& g);

}  // namespace vorn::test

namespace vorn::test {

// The game window on its own, pictures loaded, on a virtual clock: for routines tested directly.
class Plateau : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<FrmBase> base;
    std::optional<plat::Attente> attente_;
    std::vector<std::string> textes;
    std::filesystem::path dossier;  // temporary, removed afterwards
    OuvreurFactice ouvreur;
};

}  // namespace vorn::test
