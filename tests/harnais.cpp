// Scenario harness: offscreen video, dummy audio, virtual clock, temporary folders, scripted player.
#include "tests/harnais.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "campaign/frmPort.h"
#include "platform/ecritures.h"
#include "platform/langue.h"

namespace vorn::test {

namespace {
// The tests read which sounds played and which service calls were made; the game keeps no list of its own.
[[maybe_unused]] const bool enregistre = (plat::EnregistreAppels(true), true);
}  // namespace

// Both drivers must be in the environment before plat::Initialise opens the 800 by 600 window, or
// SDL would pick real video and audio; the 1 overwrites any value the shell already set.
void InitialiseSansEcran() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    plat::Initialise(800, 600);
}

// Binary mode keeps every byte as stored, line endings included, so tests can compare whole files
// exactly.
std::string Contenu(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

// The folders come first because the stream cannot open a file in a folder that does not exist
// yet.
void Ecrit(const std::filesystem::path& p, const std::string& texte) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << texte;
}

// The random_device number makes the folder name unique, so tests running side by side get
// separate folders.
std::filesystem::path DossiersTemporaires() {
    std::random_device rd;
    // The game flushes the files it keeps to the disk, and the soak's thousands of games write them: in
    // memory that costs nothing.
    std::error_code ec;
    const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                    : std::filesystem::temp_directory_path();
    const auto dossier = base / ("quelvorn-test-" + std::to_string(rd()));
    // All three folders exist before the environment names them, so the game never finds one of
    // its XDG folders missing.
    for (const char* d : {"config", "donnees", "run"}) std::filesystem::create_directories(dossier / d);
    // Settings, options and records: never a real user's.
    setenv("XDG_CONFIG_HOME", (dossier / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dossier / "donnees").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dossier / "run").c_str(), 1);
    return dossier;
}

// The lock is taken by a forked child, so it belongs to another process. The "pret" pipe tells the
// parent once the lock is held, and the "fin" pipe tells the child when to let go.
VerrouTenu::VerrouTenu(const std::filesystem::path& fichier) {
    std::filesystem::create_directories(fichier.parent_path());
    const std::string nom = fichier.string() + ".verrou";
    int pret[2], fin[2];
    if (::pipe(pret) != 0 || ::pipe(fin) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    // If open or flock fails, the child exits without writing. Because the parent closed its own
    // write end of "pret", its read then sees end of file and the constructor throws.
    if (pid_ == 0) {
        ::close(pret[0]);
        ::close(fin[1]);
        const int fd = ::open(nom.c_str(), O_RDWR | O_CREAT, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        [[maybe_unused]] const ssize_t n = ::write(pret[1], "1", 1);
        // poll wakes when the parent closes fin_ (hang-up) or after 20000 ms. Exiting the process
        // then releases the flock.
        pollfd p{fin[0], POLLIN, 0};
        ::poll(&p, 1, 20000);
        ::_exit(0);
    }
    ::close(pret[1]);
    ::close(fin[0]);
    fin_ = fin[1];
    char c = 0;
    // This read blocks until the child holds the lock or has died, so the constructor returns only
    // with the lock taken.
    const bool tenu = ::read(pret[0], &c, 1) == 1;
    ::close(pret[0]);
    if (!tenu) throw std::runtime_error("le verrou de " + nom + " n'a pu être pris");
}

VerrouTenu::~VerrouTenu() {
    Relache();
}

// Relache can be called more than once: pid_ is set to -1 after the first call. waitpid makes sure
// the child has exited, and so dropped the lock, before Relache returns.
void VerrouTenu::Relache() {
    if (pid_ <= 0) return;
    ::close(fin_);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// PATH becomes this one folder, so no other program can be found through PATH while the object
// lives. owner_all makes the script executable by its owner only.
OuvreurFactice::OuvreurFactice() {
    std::random_device rd;
    dossier_ = std::filesystem::temp_directory_path() / ("quelvorn-ouvreur-" + std::to_string(rd()));
    std::filesystem::create_directories(dossier_);
    std::ofstream(dossier_ / "xdg-open") << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(dossier_ / "xdg-open", std::filesystem::perms::owner_all);
    // ancien_ stays empty when PATH was unset, so the destructor unsets PATH rather than setting
    // it to "".
    if (const char* p = std::getenv("PATH")) ancien_ = p;
    setenv("PATH", dossier_.c_str(), 1);
}

OuvreurFactice::~OuvreurFactice() {
    if (ancien_)
        setenv("PATH", ancien_->c_str(), 1);
    else
        unsetenv("PATH");
    // Passing an error_code means a failed removal cannot throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dossier_, ec);
}

// The seed, language and XDG folders are all set before Lance starts the game, which reads them as
// it starts. The attente_ message calls EtapeEnAttente only when a step remains, because that
// function reads the first one.
void Scenario::SetUp() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("QUELVORN_GRAINE", "4242", 1);
    // The game's own language, whatever the machine's locale: a test in another language sets its own.
    setenv("LANGUAGE", plat::kLangueSource, 1);
    plat::FixeLangue(plat::kLangueSource, {});
    dossier = DossiersTemporaires();
    plat::UtiliseHorlogeVirtuelle();
    plat::DefinitLimiteAttente(limiteAttenteTests);
    plat::Interblocages().clear();
    attente_.emplace([this] {
        return "le script, étape " + (etapes_.empty() ? "aucune, toutes jouées" : EtapeEnAttente()) + " ; " +
               EtatDuJeu();
    });
    plat::RemplaceHasard({});
    typePartie.clear();
    sonCoupe = premierPlan = 0;
    strategieRecherche = 0;
    plat::EnregistreOuvertures(true);
    plat::Ouvertures().clear();
    plat::SonsJoues().clear();
    plat::AppelsZefutil().clear();
    // The player runs at most one step per call, and only the first one. A later step waits even
    // if its own condition already holds. The step is popped and counted before its action runs,
    // so an action that blocks again, or queues new steps, sees the script already advanced.
    plat::DefinitJoueur([this] {
        // A player acts long after the game asked for a write: the files are as the game left them.
        if (attendEcritures) plat::AttendEcritures(10);
        if (observateur) observateur();
        if (!etapes_.empty() && etapes_.front().condition()) {
            Etape e = std::move(etapes_.front());
            etapes_.pop_front();
            ++jouees_;
            e.action();
        }
    });
}

// Pending writes finish before the folder is removed. The player is cleared only after attente_ is
// reset.
void Scenario::TearDown() {
    plat::AttendEcritures(10);
    SignaleInterblocages();
    if (!etapes_.empty())
        ADD_FAILURE() << etapes_.size() << " étape(s) jamais jouée(s), la première : " << EtapeEnAttente();
    attente_.reset();
    plat::DefinitJoueur({});
    plat::RemplaceHasard({});
    std::error_code ec;
    std::filesystem::remove_all(dossier, ec);
}

// Callers must check that a step remains. With 2 steps played and the next named "x", this gives
// "n° 3 « x »".
std::string Scenario::EtapeEnAttente() const {
    const std::string& nom = etapes_.front().nom;
    return "n° " + std::to_string(jouees_ + 1) + (nom.empty() ? "" : " « " + nom + " »");
}

int Scenario::Lance() { return vorn::Main(); }

void Scenario::Quand(std::function<bool()> condition, std::function<void()> action, std::string nom) {
    etapes_.push_back({std::move(condition), std::move(action), std::move(nom)});
}

void Scenario::PuisQuitte() { Quand(MenuOuvert, [] { ClicMenu(4); }, "quitter"); }

bool MenuOuvert() { return frmMenu && frmMenu->visible() && frmMenu->modale(); }

// This clicks at x 160 and y 60 + 72·item + 36, so item 4 clicks (160, 384). frmMenu must exist.
void ClicMenu(int item) {
    plat::PousseClic(*frmMenu, 40 + 120, 60 + 72 * item + 36);
}

bool MessOuvert() { return frmMess && frmMess->visible() && frmMess->modale(); }

// Unlike MenuOuvert and MessOuvert, this does not test visibility; a modal port window is enough.
bool PortOuvert() {
    return frmPort && frmPort->modale();
}

// When several windows are modal, the report names the first of menu, question, port.
std::string EtatDuJeu() {
    std::string s =
        frmBase ? "etat = " + std::to_string(frmBase->etat) : std::string("pas de fenêtre de jeu");
    const char* modale = MenuOuvert()   ? "le menu"
                         : MessOuvert() ? "la question"
                         : PortOuvert() ? "le port"
                                        : "aucune";
    return s + ", fenêtre modale : " + modale;
}

// The list is cleared after reporting, so each stall fails the test only once.
void SignaleInterblocages() {
    for (const std::string& m : plat::Interblocages()) ADD_FAILURE() << m;
    plat::Interblocages().clear();
}

void ClicBase(int x, int y, int bouton) { plat::PousseClic(*frmBase, x, y, bouton); }

void DeplaceBase(int x, int y, int boutons) { plat::PousseDeplacement(*frmBase, x, y, boutons); }

bool EtatEst(int32_t e) { return frmBase && frmBase->etat == e; }

// Cells are 32 pixels apart. XCaseG(0) is 76, XCaseD(0) is 462, YCase(0) is 287 and YCase(8) is
// 543.
int XCaseG(int x) { return 52 + 8 + 32 * x + 16; }
int YCase(int y) { return 268 + 3 + 32 * y + 16; }
int XCaseD(int x) { return 438 + 8 + 32 * x + 16; }

// The function keeps a reference to the deque, so the deque must outlive it. It works with R: R(2,
// 5) is 0.5, and Int(0.5 · 5) is 2.
std::function<double()> SuiteTirages(std::deque<double>& tirages) {
    return [&tirages] {
        if (tirages.empty()) throw std::runtime_error("tirage non prévu");
        const double r = tirages.front();
        tirages.pop_front();
        return r;
    };
}

// The grid is indexed g[x][y], so the inner loop walks one row from left to right.
std::string Dessin(const Grille& g) {
    std::string s;
    for (int32_t y = 0; y <= 8; ++y) {
        for (int32_t x = 0; x <= 8; ++x) s += g[x][y] == 0 ? '.' : g[x][y] < 0 ? '*' : char('0' + g[x][y]);
        s += '\n';
    }
    return s;
}

}  // namespace vorn::test

namespace vorn::test {

// Unlike Scenario, this fixture initialises SDL itself and seeds with Randomize(7). FixeChemins
// runs before FrmBase is built and its pictures are loaded.
void Plateau::SetUp() {
    plat::FixeLangue(plat::kLangueSource, {});
    dossier = DossiersTemporaires();
    InitialiseSansEcran();
    plat::UtiliseHorlogeVirtuelle(1000.0, {9, 5});
    plat::DefinitLimiteAttente(limiteAttenteTests);
    plat::Interblocages().clear();
    attente_.emplace([] { return "le test ; " + EtatDuJeu(); });
    plat::Randomize(7);
    plat::SonsJoues().clear();
    plat::AppelsZefutil().clear();
    FixeChemins(VORN_BUILD_DIR);
    sonCoupe = 0;
    premierPlan = 0;
    base = std::make_unique<FrmBase>();
    base->ChargeImages();
    journalTextes = &textes;
}

// journalTextes is cleared before base is destroyed, so nothing logs into this fixture's textes
// while the window ends.
void Plateau::TearDown() {
    plat::AttendEcritures(10);
    SignaleInterblocages();
    attente_.reset();
    journalTextes = nullptr;
    base.reset();
    plat::DefinitJoueur({});
    plat::RemplaceHasard({});
    std::error_code ec;
    std::filesystem::remove_all(dossier, ec);
}

}  // namespace vorn::test
