// Campaign test fixture: a data folder with the test's own maps, scripted draws, clicks on the map.
#include <fstream>

#include "shell/modVorn.h"
#include "tests/test_campagne.h"

namespace vorn::test {

std::string TexteCarte(std::string_view chiffres) {
    std::string texte;
    for (std::size_t i = 0; i < chiffres.size(); ++i) {
        texte += chiffres[i];
        texte += i % 9 == 8 ? "\n" : ",";
    }
    return texte;
}

void Campagne::SetUp() {
    Scenario::SetUp();
    InitialiseSansEcran();
    jeu = dossier / "jeu";
    const std::filesystem::path donnees = jeu / "VornData";
    std::filesystem::create_directories(donnees);
    for (const auto& f : std::filesystem::directory_iterator(VORN_DATA_DIR))
        std::filesystem::create_symlink(f.path(), donnees / f.path().filename());
    FixeChemins(jeu.string());
    sonCoupe = 0;
    premierPlan = 0;
    auto generateur = std::make_shared<std::mt19937_64>(2002);
    plat::RemplaceHasard([suite = suite_, generateur] {
        if (suite->empty()) return std::uniform_real_distribution<double>()(*generateur);
        const double r = suite->front();
        suite->pop_front();
        return r;
    });
    journalTextes = &textes;
}

void Campagne::TearDown() {
    base.reset();
    journalTextes = nullptr;
    FixeChemins(VORN_BUILD_DIR);
    Scenario::TearDown();
}

void Campagne::EcritCartes(const std::string& texte) {
    for (int n = 1; n <= 5; ++n) {
        const auto chemin = jeu / "VornData" / ("data01" + std::to_string(n) + "1");
        std::filesystem::remove(chemin);
        std::ofstream(chemin, std::ios::binary) << texte;
    }
}

void Campagne::Tirages(std::vector<double> suite) {
    suite_->assign(suite.begin(), suite.end());
}

void Campagne::Fenetre() {
    base = std::make_unique<FrmBase>();
    base->ChargeImages();
    base->Show();
}

void Campagne::JoueDepuisMenu() {
    base = std::make_unique<FrmBase>();
    base->Form_Load();
    base.reset();
}

void Campagne::ClicEcranD(int px, int py) {
    plat::PousseClic(*frmBase, 438 + px, 268 + py);
    plat::DoEvents();
}

void Campagne::ClicCarte(int x, int y) {
    ClicEcranD(8 + 32 * x + 16, 3 + 32 * y + 16);
}

void Campagne::QuitteLaPartie() {
    Quand([] { return frmBase && frmBase->etat != Etat::Occupe && !MessOuvert(); }, [] { ClicBase(792, 9); },
          "quitter la partie");
    Quand(
        MessOuvert, [] { plat::PousseClic(*frmMess, 86, 115); }, "oui");
}

void Campagne::QuitteLeMenu() {
    Quand(
        MenuOuvert, [] { ClicMenu(4); }, "quitter le menu");
}

}  // namespace vorn::test
