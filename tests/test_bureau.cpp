// The game among the desktop's other programs: the single-instance lock, the folders it makes, the programs
// it starts, and moving a window at a display scale.
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/interne.h"
#include "tests/harnais.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

std::string Lit(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

unsigned Droits(const fs::path& p) {
    struct stat s {};
    return ::lstat(p.c_str(), &s) == 0 ? s.st_mode & 07777 : 0;
}

using Verrou = Scenario;

// Only another copy may stop the game: whatever else keeps the lock from being taken, the game starts and
// says so in one line.
TEST_F(Verrou, AnyFailureOtherThanAnotherCopyStartsTheGameWithOneLineOnStandardError) {
    const fs::path run = dossier / "run", lock = run / "quelvorn.lock", cible = dossier / "cible";
    struct Cas {
        const char* nom;
        std::function<std::string()> prepare;  // gives XDG_RUNTIME_DIR
    };
    const Cas cas[] = {
        {"missing runtime folder", [&] { return (dossier / "absent").string(); }},
        {"runtime folder is a file",
         [&] {
             std::ofstream(dossier / "fichier") << "x";
             return (dossier / "fichier").string();
         }},
        {"runtime folder where nothing can be created", [] { return std::string("/proc"); }},
        {"a folder where the lock file should be",
         [&] {
             fs::create_directories(lock);
             return run.string();
         }},
        {"a link where the lock file should be",
         [&] {
             std::ofstream(cible) << "intact";
             fs::create_symlink(cible, lock);
             return run.string();
         }},
        {"a fifo where the lock file should be",
         [&] {
             ::mkfifo(lock.c_str(), 0600);
             return run.string();
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        fs::remove_all(lock);
        setenv("XDG_RUNTIME_DIR", c.prepare().c_str(), 1);
        bool menu = false;
        Quand(MenuOuvert, [&] {
            menu = true;
            ClicMenu(4);
        });
        testing::internal::CaptureStderr();
        EXPECT_EQ(Lance(), 0);
        const std::string erreurs = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(menu);
        EXPECT_EQ(std::count(erreurs.begin(), erreurs.end(), '\n'), 1) << erreurs;
        EXPECT_NE(erreurs.find("verrou d'instance impossible"), std::string::npos) << erreurs;
    }
    // Never written through the link.
    EXPECT_EQ(Lit(cible), "intact");
}

TEST_F(Verrou, TheHolderWritesItsPidInAPrivateFileAndASecondLockSeesItHeld) {
    const plat::CheminVerrou chemin = plat::FichierVerrou();
    EXPECT_EQ(chemin.fichier, dossier / "run" / "quelvorn.lock");
    {
        plat::VerrouInstance premier(chemin);
        ASSERT_TRUE(premier.acquis());
        EXPECT_EQ(Lit(chemin.fichier), std::to_string(getpid()) + "\n");
        EXPECT_EQ(Droits(chemin.fichier), 0600u);
        const plat::VerrouInstance second(chemin);
        EXPECT_EQ(second.etat(), plat::VerrouInstance::Etat::TenuAilleurs);
        // Held by this very process: there is nobody else to wake.
        EXPECT_FALSE(second.ReveilleDetenteur());
    }
    // Released: no pid is left for a later copy to signal.
    EXPECT_EQ(Lit(chemin.fichier), "");
}

TEST_F(Verrou, OnePathPerUserWithOrWithoutTheSessionVariable) {
    setenv("XDG_RUNTIME_DIR", "relatif/run", 1);
    const plat::CheminVerrou relatif = plat::FichierVerrou();
    unsetenv("XDG_RUNTIME_DIR");
    const plat::CheminVerrou sans = plat::FichierVerrou();
    EXPECT_EQ(relatif.fichier, sans.fichier);
    // What a session sets XDG_RUNTIME_DIR to, when the system has it; the configuration folder otherwise.
    const fs::path session = "/run/user/" + std::to_string(getuid());
    struct stat s {};
    if (::stat(session.c_str(), &s) == 0 && s.st_uid == getuid()) {
        EXPECT_EQ(sans.fichier, session / "quelvorn.lock");
        EXPECT_FALSE(sans.dossierDuJeu);
    } else {
        EXPECT_EQ(sans.fichier, dossier / "config" / "zefscore" / "vorn2002" / ".quelvorn.lock");
        EXPECT_TRUE(sans.dossierDuJeu);
    }
    // The fallback folders are made private; one that cannot be made leaves the lock unavailable.
    const plat::VerrouInstance repli({dossier / "config" / "zefscore" / "vorn2002" / ".quelvorn.lock", true, {}});
    EXPECT_TRUE(repli.acquis());
    EXPECT_EQ(Droits(dossier / "config" / "zefscore"), 0700u);
    EXPECT_EQ(Droits(dossier / "config" / "zefscore" / "vorn2002"), 0700u);
    std::ofstream(dossier / "fichier") << "x";
    const plat::VerrouInstance impossible({dossier / "fichier" / "vorn2002" / ".quelvorn.lock", true, {}});
    EXPECT_EQ(impossible.etat(), plat::VerrouInstance::Etat::Indisponible);
    EXPECT_FALSE(impossible.raison().empty());
}

TEST_F(Verrou, TheFoldersTheGameCreatesAreReadableByTheirOwnerOnly) {
    setenv("XDG_CONFIG_HOME", (dossier / "neuf" / "config").c_str(), 1);
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    for (const fs::path& d :
         {dossier / "neuf", dossier / "neuf" / "config", dossier / "neuf" / "config" / "zefscore",
          dossier / "neuf" / "config" / "zefscore" / "vorn2002"}) {
        SCOPED_TRACE(d.string());
        EXPECT_EQ(Droits(d), 0700u);
    }
}

// The children of this process that are still there, running or zombies.
std::vector<std::string> Enfants() {
    std::vector<std::string> v;
    std::error_code ec;
    for (const auto& p : fs::directory_iterator("/proc", ec)) {
        if (p.path().filename().string().find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = Lit(p.path() / "stat");
        const auto fin = stat.rfind(')');
        if (fin == std::string::npos) continue;
        std::istringstream champs(stat.substr(fin + 2));
        std::string etat;
        long parent = 0;
        if (champs >> etat >> parent && parent == getpid())
            v.push_back(p.path().filename().string() + " " + etat);
    }
    return v;
}

TEST(Ouvreur, TheOpenerGetsNoneOfOurDescriptorsAndIsReapedAsSoonAsItEnds) {
    const fs::path journal = fs::temp_directory_path() / ("quelvorn-ouvreur-" + std::to_string(getpid()));
    fs::remove(journal);
    setenv("OUVREUR_FACTICE_JOURNAL", journal.c_str(), 1);
    // A descriptor of ours without close-on-exec, as the fonts' are.
    const int fd = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 3);
    plat::EnregistreOuvertures(false);
    const bool lance =
        plat::LanceProgramme(VORN_BUILD_DIR "/quelvorn-ouvreur-factice", "https://exemple.fr/");
    plat::EnregistreOuvertures(true);
    ::close(fd);
    ASSERT_TRUE(lance);
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(journal) && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string lu = Lit(journal);
    fs::remove(journal);
    EXPECT_NE(lu.find("argument https://exemple.fr/\n"), std::string::npos) << lu;
    EXPECT_EQ(lu.find("descripteur"), std::string::npos) << lu;
    // Nothing else runs here that would reap it: gone means reaped by the game's own handler.
    while (!Enfants().empty() && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(Enfants().empty());
}

// However many openers run at once, each is reaped when it ends: none stays a zombie until we exit.
TEST(Ouvreur, EveryOpenerIsReapedHoweverManyRunAtOnce) {
    plat::EnregistreOuvertures(false);
    bool tous = true;
    // More than the table holds, all running at once.
    for (int i = 0; i < 24; ++i) tous = plat::LanceProgramme("/bin/sleep", "2") && tous;
    plat::EnregistreOuvertures(true);
    EXPECT_TRUE(tous);
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Enfants().empty() && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Enfants(), std::vector<std::string>{});
}

// The game moves the window in its own pixels; at scale 2 every move is twice as far on the screen, and
// coming back lands on the very pixel it left, odd or not.
TEST(Echelle, AMoveIsTimesTheScaleAndComesBackExactly) {
    InitialiseSansEcran();
    plat::interne::Etat& e = plat::interne::etat();
    const int avant = e.echelle;
    e.echelle = 2;
    {
        plat::Forme f(100, 100);
        f.Show();
        int x = 0, y = 0;
        SDL_SetWindowPosition(f.fenetre(), 301, 201);  // as a player's drag may leave it
        const plat::Emplacement depart = f.emplacement();
        EXPECT_EQ(f.left(), 150);
        EXPECT_EQ(f.top(), 100);
        f.Move(depart, 0, -32);
        SDL_GetWindowPosition(f.fenetre(), &x, &y);
        EXPECT_EQ(x, 301);
        EXPECT_EQ(y, 201 - 64);
        f.Move(depart);
        SDL_GetWindowPosition(f.fenetre(), &x, &y);
        EXPECT_EQ(y, 201);
    }
    e.echelle = avant;
}

}  // namespace
}  // namespace vorn::test
