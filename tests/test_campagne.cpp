// Campaigns played from the menu: squadrons of each strength, faulty map files.
#include "tests/test_campagne.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "shell/modVorn.h"

extern char** environ;

namespace vorn::test {
namespace {

const char* const carteDeuxLignes =
    "000000000"
    "000000000"
    "000550000"
    "111111111"
    "111111111"
    "000000000"
    "000000000"
    "000000000"
    "000000000";

using CampagneMenu = Campagne;

TEST_F(CampagneMenu, EachSquadronMetStartsABattleOfItsStrength) {
    // Start (4, 3); flagship (0, 4) in the corner, its ring (0, 3), (1, 3), (1, 4) of strength 4; groups
    // (3, 4) of strength 2 and (5, 4) of strength 3, and four far to the right.
    const std::vector<double> tiragesGroupes = {
        R(0, 5), R(4, 9), R(0, 9), R(3, 9), R(4, 9), R(0, 2), R(5, 9), R(4, 9), R(1, 2), R(7, 9), R(3, 9),
        R(0, 2), R(8, 9), R(3, 9), R(1, 2), R(7, 9), R(4, 9), R(0, 2), R(8, 9), R(4, 9), R(1, 2)};
    // Start (4, 3), flagship (5, 4) beside it.
    const std::vector<double> tiragesAmiral = {R(0, 5), R(4, 9), R(5, 9), R(0, 9), R(3, 9), R(0, 2), R(1, 9),
                                               R(3, 9), R(0, 2), R(0, 9), R(4, 9), R(0, 2), R(1, 9), R(4, 9),
                                               R(0, 2), R(2, 9), R(4, 9), R(0, 2), R(8, 9), R(3, 9), R(0, 2)};
    const struct {
        const char* nom;
        const std::vector<double>& tirages;
        std::vector<std::pair<int, int>> chemin;  // the last square holds the squadron
        int32_t force;
    } cas[] = {
        {"force 2", tiragesGroupes, {{3, 4}}, 2},
        {"force 3", tiragesGroupes, {{5, 4}}, 3},
        {"escorte de l'amiral", tiragesGroupes, {{3, 3}, {2, 3}, {1, 3}}, 4},
        {"amiral", tiragesAmiral, {{5, 4}}, 5},
    };
    EcritCartes(TexteCarte(carteDeuxLignes));
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Tirages(c.tirages);
        textes.clear();
        int32_t force = 0;
        Quand(MenuOuvert, [] { ClicMenu(1); });
        for (const auto& [x, y] : c.chemin)
            Quand([] { return EtatEst(Etat::Carte); }, [x, y] { ClicBase(XCaseD(x), YCase(y)); });
        Quand([] { return EtatEst(Etat::Placement); }, [&] { force = frmBase->forceEnnemie; });
        QuitteLaPartie();
        QuitteLeMenu();
        JoueDepuisMenu();
        EXPECT_TRUE(ScriptFini());
        EXPECT_EQ(force, c.force);
        std::vector<std::string> attendus = {"DEPLACEZ VOTRE FLOTTE"};
        for (std::size_t i = 1; i < c.chemin.size(); ++i) attendus.insert(attendus.end(), {"OK  ", ""});
        attendus.insert(attendus.end(), {"ENNEMI DETECTE", ""});
        ASSERT_GE(textes.size(), attendus.size());
        EXPECT_EQ(std::vector<std::string>(textes.begin(), textes.begin() + attendus.size()), attendus);
    }
}

// The whole program, on a copy of the data folder whose five map files carry one fault. The test runs
// itself as a child process from a folder of its own, since the game finds its data beside the program.
struct Faute {
    const char* nom;
    std::string texte;
    const char* raison;  // part of the message
};

std::string Repete(const std::string& valeur, int fois) {
    std::string texte;
    for (int i = 0; i < fois; ++i) texte += valeur + (i % 9 == 8 ? "\n" : ",");
    return texte;
}

const Faute fautes[] = {
    {"moins de 81 nombres", Repete("1", 80), "moins de 81 nombres"},
    {"nombre illisible", Repete("1", 40) + "x," + Repete("1", 40), "valeur 41 illisible"},
    {"code hors de 0 a 9", Repete("1", 80) + "10", "code 10 hors de 0..9"},
    {"aucune mer libre", Repete("0", 40) + Repete("5", 41), "aucune case de mer libre"},
    {"sept cases de mer libre", Repete("1", 7) + Repete("0", 74), "seulement 7 cases de mer libre"},
};

using CampagneFautes = Scenario;

std::string Lit(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

TEST_F(CampagneFautes, FaultyMapEndsTheProgramWithAMessageNamingTheFileAndStatus1) {
    if (std::getenv("QUELVORN_CARTE_FAUTIVE")) {
        // The child: the program from its menu to the map.
        std::chrono::steady_clock::time_point clic;
        Quand(MenuOuvert, [&] {
            clic = std::chrono::steady_clock::now();
            ClicMenu(1);
        });
        EXPECT_EQ(Lance(), 1);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - clic).count(), 1.0);
        return;
    }
    const std::filesystem::path programme = std::filesystem::read_symlink("/proc/self/exe");
    const std::string nomTest =
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + "." +
        ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (const Faute& f : fautes) {
        SCOPED_TRACE(f.nom);
        const std::filesystem::path ici = dossier / f.nom;
        std::filesystem::create_directories(ici / "VornData");
        std::error_code ec;
        std::filesystem::create_hard_link(programme, ici / programme.filename(), ec);
        if (ec) std::filesystem::copy_file(programme, ici / programme.filename());
        for (const auto& e : std::filesystem::directory_iterator(VORN_DATA_DIR)) {
            const std::string nom = e.path().filename().string();
            if (nom.size() == 8 && nom.starts_with("data01") && nom.back() == '1')
                std::ofstream(ici / "VornData" / nom, std::ios::binary) << f.texte;
            else
                std::filesystem::create_symlink(e.path(), ici / "VornData" / nom);
        }

        const std::string chemin = (ici / programme.filename()).string();
        const std::string filtre = "--gtest_filter=" + nomTest;
        const std::string sortie = (ici / "stderr").string();
        char* argv[] = {const_cast<char*>(chemin.c_str()), const_cast<char*>(filtre.c_str()), nullptr};
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.emplace_back("QUELVORN_CARTE_FAUTIVE=1");
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, chemin.c_str(), &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);

        // Never a hang: the child gets ten seconds, far more than it needs.
        const auto debut = std::chrono::steady_clock::now();
        int statut = 0;
        while (waitpid(pid, &statut, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() - debut > std::chrono::seconds(10)) {
                kill(pid, SIGKILL);
                waitpid(pid, &statut, 0);
                FAIL() << "le programme ne s'arrete pas";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(WIFEXITED(statut)) << "signal " << WTERMSIG(statut);
        const std::string message = Lit(sortie);
        EXPECT_EQ(WEXITSTATUS(statut), 0) << message;  // the child's own checks: status 1 within a second
        EXPECT_TRUE(std::regex_search(message, std::regex("/VornData/data01[1-5]1 : ")));
        EXPECT_NE(message.find(f.raison), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace vorn::test
