// The sound player under a real sound server: a PulseAudio of the test's own, with a null sink. Opening and
// closing its device take real time, which no wait of the game may pay for.
#include <SDL.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/horloge.h"
#include "platform/pompe.h"
#include "platform/son.h"
#include "tests/harnais.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

std::optional<std::string> Programme(const std::string& nom) {
    for (const char* d : {"/usr/bin/", "/bin/", "/usr/local/bin/"})
        if (::access((d + nom).c_str(), X_OK) == 0) return d + nom;
    return std::nullopt;
}

// A PulseAudio server of our own in a private folder, with nothing but a null sink and its socket; stopped
// when the object goes.
class ServeurSon {
  public:
    explicit ServeurSon(const std::string& programme) {
        dossier_ = fs::temp_directory_path() / ("quelvorn-son-" + std::to_string(std::random_device{}()));
        fs::create_directories(dossier_);
        socket_ = (dossier_ / "native").string();
        std::vector<std::string> args = {programme,
                                         "--daemonize=no",
                                         "--exit-idle-time=-1",
                                         "--use-pid-file=no",
                                         "--disallow-module-loading=no",
                                         "-n",
                                         "--load=module-null-sink sink_name=vide",
                                         "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_};
        std::vector<std::string> env = {"HOME=" + dossier_.string(), "XDG_RUNTIME_DIR=" + dossier_.string(),
                                        "XDG_CONFIG_HOME=" + (dossier_ / "config").string(),
                                        "PULSE_RUNTIME_PATH=" + dossier_.string(), "PATH=/usr/bin:/bin"};
        std::vector<char*> argv, envp;
        for (std::string& a : args) argv.push_back(a.data());
        for (std::string& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string journal = (dossier_ / "journal").string();
        posix_spawn_file_actions_addopen(&actions, 1, journal.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        for (const auto fin = Horloge::now() + std::chrono::seconds(10);
             pid_ > 0 && !fs::exists(socket_) && Horloge::now() < fin;)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~ServeurSon() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        fs::remove_all(dossier_, ec);
    }
    ServeurSon(const ServeurSon&) = delete;
    ServeurSon& operator=(const ServeurSon&) = delete;
    bool pret() const { return pid_ > 0 && fs::exists(socket_); }
    std::string socket() const { return socket_; }
    std::string journal() const { return vorn::test::Contenu(dossier_ / "journal"); }

  private:
    fs::path dossier_;
    std::string socket_;
    pid_t pid_ = -1;
};

// The first sound after silence is heard within a buffer or so of its request, and the device's close, four
// seconds after the last sound, stretches no wait of the game. Five rounds, judged on their middle value: a fault
// shows in most of them, another program of a busy machine in one now and then.
TEST(SonReel, TheFirstSoundStartsAtOnceAndClosingTheDeviceStretchesNoWait) {
    const auto programme = Programme("pulseaudio");
    if (!programme) GTEST_SKIP() << "pulseaudio absent (scripts/deps.sh l'installe)";
    const ServeurSon serveur(*programme);
    ASSERT_TRUE(serveur.pret()) << serveur.journal();
    if (SDL_WasInit(SDL_INIT_AUDIO)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    setenv("PULSE_SERVER", ("unix:" + serveur.socket()).c_str(), 1);
    vorn::test::InitialiseSansEcran();
    plat::UtiliseHorlogeVirtuelle();
    const std::string son = std::string(VORN_DATA_DIR) + "/data0003";
    std::vector<double> debuts, fermetures;
    {
        plat::Zefutil z;
        for (int fois = 0; fois < 5; ++fois) {
            SCOPED_TRACE(fois);
            const auto demande = Horloge::now();
            z.setPropriete1(7);
            z.setPropriete5(son);
            z.setPropriete1(6);
            ASSERT_TRUE(z.peripheriqueOuvert()) << "pas de périphérique sous PulseAudio : " << SDL_GetError();
            while (!z.sonCommence() && Horloge::now() - demande < std::chrono::seconds(2))
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            ASSERT_TRUE(z.sonCommence());
            const double debut = std::chrono::duration<double>(Horloge::now() - demande).count();
            std::printf("premier son après le silence (%s) : %.1f ms\n",
                        fois == 0 ? "SDL et la connexion au serveur comprises" : "réouverture", debut * 1000);
            // The first time also loads SDL's audio and connects to the server: a start-up cost.
            if (fois > 0) debuts.push_back(debut);
            // Stopped: silence from now on, whatever the sound's length.
            z.setPropriete1(7);
            // The game waits in steps of a frame until the device has closed, and a bit beyond.
            for (int pas = 0; pas < 60 * 6; ++pas) {
                const bool ouvert = z.peripheriqueOuvert();
                const auto avant = Horloge::now();
                plat::AvanceHorloge(1.0 / 60);
                plat::DoEvents();
                // The frame in which the device was let go.
                if (ouvert && !z.peripheriqueOuvert())
                    fermetures.push_back(std::chrono::duration<double>(Horloge::now() - avant).count());
            }
            EXPECT_FALSE(z.peripheriqueOuvert());
            // On the virtual clock four seconds pass in a moment: let the close end as it would in those four
            // seconds, before the next sound.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(fermetures.size(), 5u);
    ASSERT_EQ(debuts.size(), 4u);
    std::printf("attente de la trame où le périphérique se ferme :");
    for (double f : fermetures) std::printf(" %.2f", f * 1000);
    std::printf(" ms\n");
    const auto milieu = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    // A buffer is 512 samples at 22 050 Hz, 23 ms; the device's opening comes on top.
    EXPECT_LT(milieu(debuts), 0.023 + 0.040);
    // A close on the game's thread stretches that frame by 50 ms every time.
    EXPECT_LT(*std::min_element(fermetures.begin(), fermetures.end()), 0.005);
    EXPECT_LT(milieu(fermetures), 0.040);
}

}  // namespace
