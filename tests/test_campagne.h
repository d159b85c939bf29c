// Campaign tests: a data folder whose map files the test writes, scripted draws, and clicks on the map.
#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/frmPort.h"
#include "tests/harnais.h"

namespace vorn::test {

// One digit per square, rows from the top, written as a map file.
std::string TexteCarte(std::string_view chiffres);

// A draw giving Int(r * n) = k.
constexpr double R(int k, int n) {
    return (k + 0.5) / n;
}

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
