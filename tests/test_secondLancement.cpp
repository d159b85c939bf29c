// The second launch: only a running copy of the game, woken through its pidfd, stops a launch; whatever
// else holds the lock, or a folder that is not ours, lets the game start and say so.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

#include "platform/interne.h"
#include "shell/frmIntro.h"
#include "tests/harnais.h"

extern char** environ;

namespace vorn::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The stand-in for a running copy: this very test program, started again on the test below, holds the lock
// and writes a line to $QUELVORN_TEST_DETENTEUR at each wake-up it receives.
TEST(DetenteurAide, DISABLED_TientLeVerrouEtCompteLesReveils) {
    const char* journal = std::getenv("QUELVORN_TEST_DETENTEUR");
    if (!journal) GTEST_SKIP();
    plat::AccepteReveil();
    plat::VerrouInstance verrou(plat::FichierVerrou());
    ASSERT_TRUE(verrou.acquis());
    for (const auto fin = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < fin;) {
        std::this_thread::sleep_for(5ms);
        if (plat::interne::ReveilDemande()) std::ofstream(journal, std::ios::app) << "réveil\n";
    }
}

// A second launch as a separate program: exits 0 when it woke the running copy, 1 when not.
TEST(DetenteurAide, DISABLED_SecondLancementReveille) {
    if (!std::getenv("QUELVORN_TEST_SECOND")) GTEST_SKIP();
    const plat::VerrouInstance verrou(plat::FichierVerrou());
    ::_exit(verrou.ReveilleDetenteur() ? 0 : 1);
}

// A child process of the test, killed and reaped when the object goes.
class Enfant {
  public:
    explicit Enfant(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Enfant() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    Enfant(const Enfant&) = delete;
    Enfant& operator=(const Enfant&) = delete;
    pid_t pid() const { return pid_; }
    // Running, not ended and not a zombie.
    bool vivant() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
    // Ended: its status, and it is reaped.
    bool Fini(int& statut) {
        if (pid_ <= 0 || ::waitpid(pid_, &statut, WNOHANG) != pid_) return false;
        pid_ = -1;
        return true;
    }

  private:
    pid_t pid_ = -1;
};

bool Attend(const std::function<bool()>& condition, std::chrono::milliseconds limite = 5000ms) {
    for (const auto fin = std::chrono::steady_clock::now() + limite; std::chrono::steady_clock::now() < fin;
         std::this_thread::sleep_for(5ms))
        if (condition()) return true;
    return condition();
}

size_t Lignes(const fs::path& p) {
    const std::string s = Contenu(p);
    return static_cast<size_t>(std::count(s.begin(), s.end(), '\n'));
}

using SecondLancement = Scenario;

// Each later launch, however many, reaches the running copy: the lock file keeps the holder's pid.
TEST_F(SecondLancement, EveryLaterLaunchWakesTheRunningCopyAndShowsNothing) {
    const fs::path journal = dossier / "reveils", verrou = dossier / "run" / "quelvorn.lock";
    setenv("QUELVORN_TEST_DETENTEUR", journal.c_str(), 1);
    const Enfant copie({"/proc/self/exe", "--gtest_also_run_disabled_tests",
                        "--gtest_filter=DetenteurAide.DISABLED_TientLeVerrouEtCompteLesReveils"});
    unsetenv("QUELVORN_TEST_DETENTEUR");
    const std::string pid = std::to_string(copie.pid()) + "\n";
    ASSERT_TRUE(Attend([&] { return Contenu(verrou) == pid; })) << Contenu(verrou);
    bool vuFenetre = false;
    observateur = [&] { vuFenetre = vuFenetre || frmIntro || frmBase; };
    for (size_t lancement = 1; lancement <= 2; ++lancement) {
        SCOPED_TRACE(lancement);
        const auto debut = std::chrono::steady_clock::now();
        EXPECT_EQ(Lance(), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - debut, 500ms);
        EXPECT_FALSE(vuFenetre);
        EXPECT_EQ(Contenu(verrou), pid);
        EXPECT_TRUE(Attend([&] { return Lignes(journal) == lancement; })) << Contenu(journal);
    }
    EXPECT_TRUE(copie.vivant());
    EXPECT_FALSE(fs::exists(dossier / "config" / "zefscore"));
}

// A package upgrade replaced the program file the running copy was started from: the next launch, from the
// new file at the same path, still finds the running copy and wakes it, and no second copy starts.
TEST_F(SecondLancement, AfterAnUpgradeOfItsProgramFileTheRunningCopyIsStillFound) {
    const fs::path journal = dossier / "reveils", verrou = dossier / "run" / "quelvorn.lock";
    const fs::path programme = dossier / "lib" / "quelvorn-tests";
    fs::create_directories(programme.parent_path());
    fs::copy_file("/proc/self/exe", programme);
    setenv("QUELVORN_TEST_DETENTEUR", journal.c_str(), 1);
    const Enfant copie({programme.string(), "--gtest_also_run_disabled_tests",
                        "--gtest_filter=DetenteurAide.DISABLED_TientLeVerrouEtCompteLesReveils"});
    unsetenv("QUELVORN_TEST_DETENTEUR");
    ASSERT_TRUE(Attend([&] { return Contenu(verrou) == std::to_string(copie.pid()) + "\n"; }))
        << Contenu(verrou);
    // As a package manager does: the new file beside, renamed over the old one.
    fs::copy_file("/proc/self/exe", programme.string() + ".dpkg-new");
    fs::rename(programme.string() + ".dpkg-new", programme);
    setenv("QUELVORN_TEST_SECOND", "1", 1);
    Enfant second({programme.string(), "--gtest_also_run_disabled_tests",
                   "--gtest_filter=DetenteurAide.DISABLED_SecondLancementReveille"});
    unsetenv("QUELVORN_TEST_SECOND");
    int statut = -1;
    ASSERT_TRUE(Attend([&] { return second.Fini(statut); }, 10000ms));
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << statut;
    EXPECT_TRUE(Attend([&] { return Lignes(journal) == 1; })) << Contenu(journal);
    EXPECT_TRUE(copie.vivant());
}

// Which holder is this very program: the same file on the same device, or one an upgrade removed from our own
// path on our device; never an inode alone, nor a file merely named like a removed one.
TEST(IdentiteProgramme, OnlyTheSameFileOrOneAnUpgradeReplacedAtOurPathIsTheGame) {
    using E = plat::interne::Executable;
    const E nous{5, 100, 1, "/usr/lib/quelvorn/quelvorn"};
    const struct {
        const char* nom;
        E lui;
        bool meme;
    } cas[] = {
        {"le même fichier", {5, 100, 1, "/usr/lib/quelvorn/quelvorn"}, true},
        {"le même fichier par un autre lien", {5, 100, 2, "/opt/jeux/quelvorn"}, true},
        {"remplacé par une mise à jour", {5, 99, 0, "/usr/lib/quelvorn/quelvorn (deleted)"}, true},
        {"le même inode sur un autre périphérique", {6, 100, 1, "/usr/lib/quelvorn/quelvorn"}, false},
        {"remplacé, sur un autre périphérique", {6, 99, 0, "/usr/lib/quelvorn/quelvorn (deleted)"}, false},
        {"effacé d'un autre chemin", {5, 99, 0, "/tmp/quelvorn (deleted)"}, false},
        {"un fichier présent nommé comme un effacé",
         {5, 99, 1, "/usr/lib/quelvorn/quelvorn (deleted)"},
         false},
        {"un autre fichier à notre chemin", {5, 99, 0, "/usr/lib/quelvorn/quelvorn"}, false},
        {"un autre programme", {5, 7, 1, "/usr/bin/sleep"}, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(plat::interne::MemeProgramme(c.lui, nous), c.meme);
    }
    // Ourselves, as /proc tells it.
    const auto soi = plat::interne::ExecutableDe("/proc/self");
    ASSERT_TRUE(soi);
    EXPECT_TRUE(plat::interne::MemeProgramme(*soi, *soi));
    EXPECT_EQ(fs::path(soi->chemin), fs::canonical("/proc/self/exe"));
}

// A program named like the game that holds the lock: it is never signalled, whatever the lock file says,
// and the game starts after about a second, saying so in one line.
TEST_F(SecondLancement, AnotherProgramHoldingTheLockIsNeverSignalledAndTheGameStarts) {
    const fs::path verrou = dossier / "run" / "quelvorn.lock";
    // Our own process name on another program.
    std::string nom = Contenu("/proc/self/comm");
    nom.pop_back();
    fs::copy_file("/bin/sleep", dossier / nom);
    const Enfant intrus({"/bin/sh", "-c", "exec 9>>\"$0\"; /usr/bin/flock 9; exec \"$1\" 30", verrou.string(),
                         (dossier / nom).string()});
    ASSERT_TRUE(Attend([&] { return Contenu(fs::path("/proc") / std::to_string(intrus.pid()) / "comm") ==
                                    nom + "\n"; }));
    const plat::CheminVerrou chemin = plat::FichierVerrou();
    ASSERT_TRUE(Attend([&] { return plat::VerrouInstance(chemin).etat() == plat::VerrouInstance::Etat::TenuAilleurs; }));
    for (const std::string& texte :
         {std::to_string(intrus.pid()) + "\n", std::string(), std::string("rien\n"), std::string("-7\n"),
          std::string("99999999999999999999\n"), std::string("1\n"), std::to_string(intrus.pid()) + "xyz\n"}) {
        SCOPED_TRACE(texte);
        std::ofstream(verrou, std::ios::trunc) << texte;
        const plat::VerrouInstance second(chemin);
        ASSERT_EQ(second.etat(), plat::VerrouInstance::Etat::TenuAilleurs);
        EXPECT_FALSE(second.ReveilleDetenteur());
        EXPECT_TRUE(intrus.vivant());
    }
    std::ofstream(verrou, std::ios::trunc) << intrus.pid() << "\n";
    bool menu = false;
    Quand(MenuOuvert, [&] {
        menu = true;
        ClicMenu(4);
    });
    testing::internal::CaptureStderr();
    const auto debut = std::chrono::steady_clock::now();
    EXPECT_EQ(Lance(), 0);
    const auto duree = std::chrono::steady_clock::now() - debut;
    const std::string erreurs = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(menu);
    EXPECT_GE(duree, 900ms);
    EXPECT_EQ(std::count(erreurs.begin(), erreurs.end(), '\n'), 1) << erreurs;
    EXPECT_NE(erreurs.find("verrou d'instance tenu par un programme qui n'est pas le jeu"), std::string::npos)
        << erreurs;
    EXPECT_TRUE(intrus.vivant());
}

// A holder that lets go within the second: the game takes the lock and starts as the only copy.
TEST_F(SecondLancement, AHolderThatLetsGoSoonLeavesTheLockToTheGame) {
    const fs::path verrou = dossier / "run" / "quelvorn.lock";
    const Enfant bref({"/usr/bin/flock", verrou.string(), "/bin/sleep", "0.3"});
    ASSERT_TRUE(Attend([&] { return plat::VerrouInstance(plat::FichierVerrou()).etat() ==
                                    plat::VerrouInstance::Etat::TenuAilleurs; }));
    std::string vu;
    Quand(MenuOuvert, [&] {
        vu = Contenu(verrou);
        ClicMenu(4);
    });
    testing::internal::CaptureStderr();
    EXPECT_EQ(Lance(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(vu, std::to_string(getpid()) + "\n");
}

// A folder someone else could write to is not ours: they could hold our lock or swap the file.
TEST_F(SecondLancement, ALockFolderThatIsNotOursAloneIsNotUsed) {
    const fs::path prive = dossier / "prive";
    fs::create_directories(prive);
    ::chmod(prive.c_str(), 0700);
    struct Cas {
        const char* nom;
        fs::path dossier;
        mode_t droits;
    };
    const Cas cas[] = {
        {"writable by all", dossier / "partage", 0777},
        {"writable by the group", dossier / "groupe", 0770},
        {"a link to a private folder", dossier / "lien", 0},
    };
    fs::create_directory_symlink(prive, dossier / "lien");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.droits) {
            fs::create_directories(c.dossier);
            ::chmod(c.dossier.c_str(), c.droits);
        }
        setenv("XDG_RUNTIME_DIR", c.dossier.c_str(), 1);
        const plat::VerrouInstance v(plat::FichierVerrou());
        EXPECT_EQ(v.etat(), plat::VerrouInstance::Etat::Indisponible);
        EXPECT_NE(v.raison().find(c.dossier.string()), std::string::npos) << v.raison();
        // The game's own fallback folder is checked the same way.
        const fs::path repli = c.dossier / "vorn2002";
        fs::create_directories(repli);
        ::chmod(repli.c_str(), c.droits ? c.droits : 0700);
        if (c.droits) {
            EXPECT_FALSE(plat::VerrouInstance({repli / ".quelvorn.lock", true, {}}).acquis());
        }
    }
    setenv("XDG_RUNTIME_DIR", prive.c_str(), 1);
    EXPECT_TRUE(plat::VerrouInstance(plat::FichierVerrou()).acquis());
}

// With no folder of the user's at all, not even a usable temporary folder, the game still starts: without
// the lock, keeping nothing.
TEST_F(SecondLancement, WithNoFolderOfTheUsersTheGameStartsAndKeepsNothing) {
    std::vector<std::pair<const char*, std::optional<std::string>>> sauve;
    for (const char* v : {"HOME", "TMPDIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const char* x = std::getenv(v);
        sauve.emplace_back(v, x ? std::optional<std::string>(x) : std::nullopt);
        unsetenv(v);
    }
    setenv("TMPDIR", "/inexistant", 1);
    PuisQuitte();
    testing::internal::CaptureStderr();
    int statut = -1;
    EXPECT_NO_THROW(statut = Lance());
    const std::string erreurs = testing::internal::GetCapturedStderr();
    for (const auto& [v, x] : sauve) {
        if (x)
            setenv(v, x->c_str(), 1);
        else
            unsetenv(v);
    }
    EXPECT_EQ(statut, 0);
    EXPECT_EQ(strategieRecherche, 0);
    if (!plat::DossierANous("/run/user/" + std::to_string(getuid()))) {
        EXPECT_NE(erreurs.find("verrou d'instance impossible"), std::string::npos) << erreurs;
    }
}

// The error box runs in a process of its own that outlives us if we are killed: it must not hold the lock.
TEST_F(SecondLancement, AnErrorBoxNeverHoldsTheLock) {
    plat::VerrouInstance verrou(plat::FichierVerrou());
    ASSERT_TRUE(verrou.acquis());
    std::optional<bool> libre;
    plat::DefinitBoiteErreur([&](const std::string&) { libre = plat::VerrouInstance(plat::FichierVerrou()).acquis(); });
    testing::internal::CaptureStderr();
    plat::AfficheErreur("essai");
    testing::internal::GetCapturedStderr();
    plat::DefinitBoiteErreur({});
    EXPECT_EQ(libre, true);
}

// Only "held by another" means another copy; any other failure of the lock (no locks on this file system,
// a bad descriptor...) lets the game start.
TEST(VerrouErreur, OnlyAHeldLockIsAnotherCopy) {
    using E = plat::VerrouInstance::Etat;
    EXPECT_EQ(plat::VerrouInstance::EtatSelonErreur(EWOULDBLOCK), E::TenuAilleurs);
    for (const int e : {ENOLCK, EINTR, EBADF, EINVAL, EIO}) {
        SCOPED_TRACE(e);
        EXPECT_EQ(plat::VerrouInstance::EtatSelonErreur(e), E::Indisponible);
    }
}

}  // namespace
}  // namespace vorn::test
