// The player's files under several writers and interruptions: no count lost, nothing left behind, and the
// order of the steps that makes a write survive a power cut.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

#include "platform/fichiers.h"
#include "shell/palmares.h"
#include "tests/harnais.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

class Ecriture : public ::testing::Test {
  protected:
    void SetUp() override { dossier = DossiersTemporaires(); }
    void TearDown() override {
        plat::DefinitTemoinEcriture({});
        std::error_code ec;
        fs::remove_all(dossier, ec);
    }
    std::vector<std::string> Temporaires(const fs::path& d) const {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(d))
            if (e.path().filename().string().find(".tmp-") != std::string::npos)
                v.push_back(e.path().filename().string());
        return v;
    }
    fs::path dossier;
};

// Two copies of the game can run (when the instance lock is unavailable): each one's losses all count.
TEST_F(Ecriture, TwoProcessesCountingAtOnceLoseNoCount) {
    constexpr int parProcessus = 150;
    pid_t enfants[2];
    for (pid_t& pid : enfants) {
        pid = ::fork();
        if (pid == 0) {
            for (int i = 0; i < parProcessus; ++i) EnregistreCombat(false, 0);
            ::_exit(0);
        }
        ASSERT_GT(pid, 0);
    }
    for (const pid_t pid : enfants) {
        int statut = -1;
        ::waitpid(pid, &statut, 0);
        EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    }
    const auto p = LitPalmares();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->combatsPerdus, 2u * parProcessus);
    EXPECT_TRUE(Temporaires(dossier / "donnees" / "quelvorn").empty());
}

// The data reach the disk before the new name does, and the name before the write counts as done.
TEST_F(Ecriture, TheFileIsSyncedBeforeTheRenameAndTheFolderAfterIt) {
    std::vector<std::string> etapes;
    plat::DefinitTemoinEcriture([&](std::string_view e, const fs::path&) { etapes.emplace_back(e); });
    const fs::path f = dossier / "donnees" / "f";
    ASSERT_TRUE(plat::EcritFichierAtomique(f, "un\n"));
    EXPECT_EQ(etapes, (std::vector<std::string>{"ecrit", "sync fichier", "renomme", "sync dossier"}));
    etapes.clear();
    ASSERT_TRUE(plat::ModifieFichierAtomique(f, 100, [](const plat::Contenu& c) { return c.texte + "deux\n"; }));
    EXPECT_EQ(etapes, (std::vector<std::string>{"ecrit", "sync fichier", "renomme", "sync dossier"}));
    EXPECT_EQ(Contenu(f), "un\ndeux\n");
}

// Ended by a signal in the middle of a write: the old file stays whole and no temporary file is left.
TEST_F(Ecriture, ASignalDuringAWriteLeavesTheOldFileAndNoTemporaryFile) {
    const fs::path f = dossier / "donnees" / "options";
    Ecrit(f, "ancien\n");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::signal(signal, SIG_DFL);
            plat::DefinitTemoinEcriture([signal](std::string_view e, const fs::path& t) {
                if (e == "sync fichier" && fs::exists(t)) ::raise(signal);
            });
            plat::EcritFichierAtomique(f, "nouveau\n");
            ::_exit(0);
        }
        int statut = 0;
        ::waitpid(pid, &statut, 0);
        EXPECT_TRUE(WIFSIGNALED(statut) && WTERMSIG(statut) == signal) << statut;
        EXPECT_EQ(Contenu(f), "ancien\n");
        EXPECT_TRUE(Temporaires(f.parent_path()).empty());
    }
}

// What an earlier run left behind goes at the next write or start, once it is surely nobody's write in
// progress; anything else in the folder stays.
TEST_F(Ecriture, StaleTemporaryFilesOfOursAreSweptAndNothingElse) {
    const fs::path d = dossier / "donnees" / "quelvorn", f = d / "palmares";
    const auto vieux = [](const fs::path& p) {
        Ecrit(p, "x");
        const struct timespec t[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
        ::utimensat(AT_FDCWD, p.c_str(), t, 0);
    };
    vieux(d / "palmares.tmp-a1B2c3");
    Ecrit(d / "palmares.tmp-D4e5F6", "écriture en cours");
    for (const char* autre : {"palmares.tmp-abc", "palmares.tmp-abcdefg", "options.tmp-a1B2c3", "palmares.corrompu"})
        vieux(d / autre);
    const auto vus = [&] {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(d)) v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    };
    std::vector<std::string> restent = {"options.tmp-a1B2c3", "palmares.corrompu", "palmares.tmp-D4e5F6",
                                        "palmares.tmp-abc", "palmares.tmp-abcdefg"};
    plat::BalaieTemporaires(f);
    EXPECT_EQ(vus(), restent);
    vieux(d / "palmares.tmp-a1B2c3");
    EnregistreCombat(true, 20);
    restent.insert(restent.begin() + 1, "palmares");
    restent.push_back("palmares.verrou");
    EXPECT_EQ(vus(), restent);
}

// The shipped game keeps no list of the sounds it played: only a test asks for one.
TEST(Enregistrement, SoundsAndServiceCallsAreKeptOnlyWhenATestAsks) {
    InitialiseSansEcran();
    plat::SonsJoues().clear();
    plat::AppelsZefutil().clear();
    plat::EnregistreAppels(false);
    {
        plat::Zefutil z;
        for (int i = 0; i < 3; ++i) {
            z.setPropriete1(7);
            z.setPropriete5(VORN_DATA_DIR "/data0010");
            z.setPropriete1(6);
        }
    }
    plat::EnregistreAppels(true);
    EXPECT_TRUE(plat::SonsJoues().empty());
    EXPECT_TRUE(plat::AppelsZefutil().empty());
}

}  // namespace
}  // namespace vorn::test
