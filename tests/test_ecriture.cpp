// The player's files under several writers and interruptions: no count lost, nothing left behind, and the
// order of the steps that makes a write survive a power cut.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/ecritures.h"
#include "platform/fichiers.h"
#include "shell/palmares.h"
#include "shell/fichierCles.h"
#include "shell/preferences.h"
#include "tests/harnais.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

class Ecriture : public ::testing::Test {
  protected:
    void SetUp() override { dossier = DossiersTemporaires(); }
    void TearDown() override {
        plat::AttendEcritures(10);
        plat::DefinitTemoinEcriture({});
        plat::DefinitAttenteVerrou(2);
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
    // Half a minute old: a write that may still be going on (a slow disk, a process stopped a while).
    Ecrit(d / "palmares.tmp-g7H8i9", "écriture lente");
    const struct timespec demi[2] = {{::time(nullptr) - 30, 0}, {::time(nullptr) - 30, 0}};
    ::utimensat(AT_FDCWD, (d / "palmares.tmp-g7H8i9").c_str(), demi, 0);
    for (const char* autre : {"palmares.tmp-abc", "palmares.tmp-abcdefg", "options.tmp-a1B2c3", "palmares.corrompu"})
        vieux(d / autre);
    const auto vus = [&] {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(d)) v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    };
    std::vector<std::string> restent = {"options.tmp-a1B2c3", "palmares.corrompu",    "palmares.tmp-D4e5F6",
                                        "palmares.tmp-abc",   "palmares.tmp-abcdefg", "palmares.tmp-g7H8i9"};
    plat::BalaieTemporaires(f);
    EXPECT_EQ(vus(), restent);
    vieux(d / "palmares.tmp-a1B2c3");
    EnregistreCombat(true, 20);
    restent.insert(restent.begin() + 1, "palmares");
    restent.push_back("palmares.verrou");
    EXPECT_EQ(vus(), restent);
}

// A copy that holds the lock longer than another waits (a slow disk, a stopped process) loses nobody's count:
// the other never writes without the lock, and the game's way writes once the lock is free.
TEST_F(Ecriture, ACopyHoldingTheLockPastTheWaitLosesNobodysCount) {
    plat::DefinitAttenteVerrou(0.2);
    const fs::path f = *FichierPalmares();
    ASSERT_TRUE(EnregistreCombat(true, 30));
    int lu[2];
    ASSERT_EQ(::pipe(lu), 0);
    const pid_t lent = ::fork();
    if (lent == 0) {
        // Reads the records, then keeps the lock 0.8 s before it writes them back with one loss more.
        plat::ModifieFichierAtomique(f, 16384, [&](const plat::Contenu& c) -> std::optional<std::string> {
            [[maybe_unused]] const ssize_t n = ::write(lu[1], "1", 1);
            ::usleep(800000);
            auto p = DecodePalmares(c.texte);
            if (!p) return std::nullopt;
            CompteCombat(*p, false, 0);
            return EncodePalmares(*p);
        });
        ::_exit(0);
    }
    ASSERT_GT(lent, 0);
    char c = 0;
    ASSERT_EQ(::read(lu[0], &c, 1), 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(EnregistreCombat(true, 20));
    const std::string erreurs = testing::internal::GetCapturedStderr();
    EXPECT_NE(erreurs.find("verrou tenu par un autre processus"), std::string::npos) << erreurs;
    const auto debut = std::chrono::steady_clock::now();
    EnregistreCombatEnFond(true, 10);
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::milliseconds(150));
    // Shown at once, before it is written.
    const auto vu = LitPalmares();
    ASSERT_TRUE(vu);
    EXPECT_EQ(vu->combatsGagnes, 2u);
    EXPECT_EQ(vu->moinsDeTirs, 10u);
    int statut = -1;
    ::waitpid(lent, &statut, 0);
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    ASSERT_TRUE(plat::AttendEcritures(5));
    const auto p = DecodePalmares(Contenu(f));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->combatsGagnes, 2u);
    EXPECT_EQ(p->combatsPerdus, 1u);
    EXPECT_EQ(p->moinsDeTirs, 10u);
    EXPECT_EQ(LitPalmares(), p);
}

// Copies counting the game's way at once, each many times: every count is in the file.
TEST_F(Ecriture, CopiesCountingTheGamesWayLoseNoCount) {
    constexpr int copies = 4, parCopie = 60;
    std::vector<pid_t> enfants;
    for (int k = 0; k < copies; ++k) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (int i = 0; i < parCopie; ++i) EnregistreCombatEnFond(i % 2 == 0, 40);
            ::_exit(plat::AttendEcritures(60) ? 0 : 1);
        }
        ASSERT_GT(pid, 0);
        enfants.push_back(pid);
    }
    for (const pid_t pid : enfants) {
        int statut = -1;
        ::waitpid(pid, &statut, 0);
        EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << statut;
    }
    const auto p = LitPalmares();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->combatsGagnes + p->combatsPerdus, unsigned(copies * parCopie));
}

// A terminating signal while writes wait: they end first, or, their lock held elsewhere past the end's wait,
// are given up leaving the old file and no temporary file; the process ends by that signal, a second one at
// once.
TEST_F(Ecriture, ATerminatingSignalLetsTheWritesEndThenEndsByThatSignal) {
    const fs::path f = dossier / "donnees" / "quelvorn" / "campagne";
    const struct {
        const char* nom;
        bool verrouTenu;
        std::vector<int> signaux;
        double attenteFin;
        const char* reste;
    } cas[] = {
        {"une écriture lente finit", false, {SIGHUP}, 5, "nouveau\n"},
        {"le verrou tenu jusqu'au bout", true, {SIGTERM}, 0.3, "ancien\n"},
        {"un second signal n'attend pas", true, {SIGTERM, SIGINT}, 30, "ancien\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Ecrit(f, "ancien\n");
        std::optional<VerrouTenu> verrou;
        if (c.verrouTenu) verrou.emplace(f);
        const auto debut = std::chrono::steady_clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            plat::DefinitAttenteFin(c.attenteFin);
            std::atomic<bool> commence = false;
            plat::DefinitTemoinEcriture([&](std::string_view e, const fs::path&) {
                commence = true;
                if (e == "sync fichier") ::usleep(300000);
            });
            plat::EcritEnFond(f, [&] { plat::EcritFichierAtomique(f, "nouveau\n"); });
            for (int i = 0; i < 500 && !c.verrouTenu && !commence; ++i) ::usleep(1000);
            for (const int s : c.signaux) {
                ::kill(::getpid(), s);
                ::usleep(50000);
            }
            ::sleep(20);
            ::_exit(0);
        }
        ASSERT_GT(pid, 0);
        int statut = 0;
        ::waitpid(pid, &statut, 0);
        const auto duree = std::chrono::steady_clock::now() - debut;
        EXPECT_TRUE(WIFSIGNALED(statut) && WTERMSIG(statut) == c.signaux.back()) << statut;
        EXPECT_LT(duree, std::chrono::seconds(4));
        EXPECT_EQ(Contenu(f), c.reste);
        EXPECT_TRUE(Temporaires(f.parent_path()).empty());
    }
}

// Names of another version kept near the reader's bound: the file written back is one the next start reads,
// counts and options included, the names that do not fit left out with a line.
TEST_F(Ecriture, AKeptFileIsNeverWrittenPastWhatItsReaderTakes) {
    std::string autres;
    for (int i = 0; autres.size() < 16 * 1024 - 200; ++i)
        autres += "nom_d_une_autre_version_" + std::to_string(i) + "=x\n";
    const fs::path palmares = *FichierPalmares(), options = *FichierPreferences();
    Ecrit(palmares, autres +
                        "combats_gagnes=3\ncombats_perdus=1\nmoins_de_tirs=19\ncampagnes_gagnees=0\n"
                        "campagnes_perdues=0\nescadres_battues=0\n");
    Ecrit(options, autres + "premier_plan=1\n");
    ASSERT_TRUE(LitPalmares());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(EnregistreCombat(true, 12));
    EcritPreferences({true, true, false, Niveau::difficile});
    const std::string erreurs = testing::internal::GetCapturedStderr();
    EXPECT_NE(erreurs.find("retirées des états de service"), std::string::npos) << erreurs;
    EXPECT_NE(erreurs.find("retirées des options"), std::string::npos) << erreurs;
    for (const fs::path& p : {palmares, options}) {
        SCOPED_TRACE(p);
        EXPECT_LE(fs::file_size(p), 16u * 1024);
        EXPECT_NE(Contenu(p).find("nom_d_une_autre_version_0=x\n"), std::string::npos);
    }
    testing::internal::CaptureStderr();
    const auto p = LitPalmares();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->combatsGagnes, 4u);
    EXPECT_EQ(p->moinsDeTirs, 12u);
    EXPECT_EQ(LitPreferences(), (Preferences{true, true, false, Niveau::difficile}));
}

// To the byte: a name of another version that ends the file exactly at the bound is kept; one byte longer, it
// is left out.
TEST(FichierCles, ANameEndingExactlyAtTheBoundIsKeptOneByteMoreIsLeftOut) {
    const std::string debut = AssembleCles({"en-tête"}, {{"a", "1"}});
    const std::size_t borne = debut.size() + 40;
    for (const std::size_t trop : {0u, 1u}) {
        SCOPED_TRACE(trop);
        // "b=" + valeur + "\n" is 40 bytes, plus trop.
        const Cle autre{"b", std::string(37 + trop, 'x')};
        std::size_t laisses = 9;
        const std::string texte = AssembleClesBornees({"en-tête"}, {{"a", "1"}}, {autre}, borne, &laisses);
        EXPECT_LE(texte.size(), borne);
        EXPECT_EQ(laisses, trop);
        EXPECT_EQ(texte.size(), trop ? debut.size() : borne);
    }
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
