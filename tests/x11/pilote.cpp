// Driving the built game in a real X server, and replaying a seeded run's draws.
#include "tests/x11/pilote.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <variant>

#include "campaign/lecteurCarte.h"
#include "core/flotteEnnemie.h"
#include "platform/hasard.h"

// Declared by POSIX and passed to posix_spawnp below, so each spawned program inherits DISPLAY,
// the XDG folders and the other variables set with setenv in this process.
extern char** environ;

namespace vorn::pilote {

// Standard input reads /dev/null, standard output goes to `sortie` (truncated) or /dev/null, and
// standard error is a copy of standard output, so both land in the same file. posix_spawnp
// searches PATH for argv[0].
pid_t Lance(const std::vector<std::string>& argv, const std::string& sortie) {
    std::vector<char*> args;
    // The strings of `argv` outlive the spawn call, so their buffers can be lent as the char*
    // array that posix_spawnp wants.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const char* vers = sortie.empty() ? "/dev/null" : sortie.c_str();
    posix_spawn_file_actions_addopen(&actions, 1, vers, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int err = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) throw Echec("impossible de lancer " + argv[0]);
    return pid;
}

// Returns -1 when waitpid fails or when the program was ended by a signal rather than by exit.
int Execute(const std::vector<std::string>& argv) {
    const pid_t pid = Lance(argv);
    int statut = 0;
    if (waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut)) return -1;
    return WEXITSTATUS(statut);
}

double Maintenant() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Dors(double secondes) {
    std::this_thread::sleep_for(std::chrono::duration<double>(secondes));
}

// The factor is QUELVORN_LENTEUR when set and non-empty, otherwise the one-minute load average
// divided by the online cores, clamped to 1..8. Example: load 6.0 on 4 cores gives 1.5, so
// Delai(10) is 15 s; a QUELVORN_LENTEUR of 0.5 is raised to 1.
double Delai(double secondes) {
    double facteur = 0;
    if (const char* f = std::getenv("QUELVORN_LENTEUR"); f && *f) {
        facteur = std::atof(f);
    } else {
        std::ifstream charge("/proc/loadavg");
        double minute = 0;
        if (charge >> minute) facteur = minute / std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
    }
    return secondes * std::clamp(facteur, 1.0, 8.0);
}

// ---------------------------------------------------------------- X server

namespace {
// -1 when the lock file is missing or does not begin with a number.
pid_t PidDuVerrou(const std::string& numero) {
    std::ifstream verrou("/tmp/.X" + numero + "-lock");
    long pid = -1;
    verrou >> pid;
    return verrou ? static_cast<pid_t>(pid) : -1;
}
}  // namespace

// Tries displays 300 to 399 and stops at the first Xvfb that answers. A number whose socket or
// lock already exists is skipped without starting anything.
ServeurX::ServeurX(const std::string& taille) {
    // Above the numbers the shell tests scan, and each one checked: other builds share this machine.
    for (int d = 300; d < 400 && pid_ < 0; ++d) {
        const std::string n = std::to_string(d);
        if (std::filesystem::exists("/tmp/.X11-unix/X" + n) ||
            std::filesystem::exists("/tmp/.X" + n + "-lock"))
            continue;
        const pid_t pid =
            Lance({"Xvfb", ":" + n, "-screen", "0", taille + "x24", "-nolisten", "tcp", "-noreset"});
        const double fin = Maintenant() + Delai(10);
        bool pret = false;
        while (Maintenant() < fin) {
            int statut = 0;
            // WNOHANG makes this a poll: it only returns the pid once Xvfb has exited.
            if (waitpid(pid, &statut, WNOHANG) == pid) break;  // taken meanwhile: try the next number
            // The lock holds the pid of the server that won the number: another test may have started
            // one there at the same moment, and its socket would answer for ours.
            if (std::filesystem::exists("/tmp/.X11-unix/X" + n) && PidDuVerrou(n) == pid &&
                Execute({"xdpyinfo", "-display", ":" + n}) == 0) {
                pret = true;
                break;
            }
            Dors(0.05);
        }
        // The failed Xvfb is killed and reaped so that no zombie or half-started server keeps the
        // number.
        if (!pret) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            continue;
        }
        pid_ = pid;
        numero_ = d;
    }
    if (pid_ < 0) throw Echec("aucun écran X libre pour Xvfb");
    // Not ":" + std::string: GCC 12 at -O3 warns of an overlap that cannot happen (-Wrestrict).
    const std::string affichage = std::string(1, ':').append(std::to_string(numero_));
    setenv("DISPLAY", affichage.c_str(), 1);
    // Paints the root magenta once the server is ready.
    Execute({"xsetroot", "-solid", "#ff00ff"});
}

// Stops the server with SIGTERM and reaps it.
ServeurX::~ServeurX() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

GestionnaireFenetres::GestionnaireFenetres() {
    // Named after this test's pid, so concurrent tests write to separate files.
    const std::filesystem::path sortie =
        std::filesystem::temp_directory_path() / ("quelvorn-wm-" + std::to_string(getpid()));
    pid_ = Lance({"openbox", "--sm-disable"});
    // Running once it has set its check window on the root.
    const double fin = Maintenant() + Delai(10);
    while (Maintenant() < fin) {
        // xprop's output goes to the file, which is read back whole and searched for "window id".
        const pid_t xprop = Lance({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, sortie.string());
        waitpid(xprop, nullptr, 0);
        std::ifstream f(sortie);
        const std::string lu((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        if (lu.find("window id") != std::string::npos) {
            std::filesystem::remove(sortie);
            return;
        }
        // Stops waiting early if openbox has exited. The temporary file is removed on both the
        // success and the failure paths.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;
        Dors(0.05);
    }
    std::filesystem::remove(sortie);
    throw Echec("openbox ne démarre pas");
}

GestionnaireFenetres::~GestionnaireFenetres() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

// 8 and 3 pixels of border, 32-pixel cells, plus 16 to reach the centre. Example:
// Case(ecranGauche, 0, 0) is (292 + 24, 480 + 19) = (316, 499).
Point Case(Point ecran, int x, int y) {
    return {ecran.x + 8 + 32 * x + 16, ecran.y + 3 + 32 * y + 16};
}

// ---------------------------------------------------------------- the game

Jeu::Jeu(const std::filesystem::path& construction, unsigned long long graine,
         const std::vector<std::pair<std::string, std::string>>& environnement)
    : donnees_(construction / "VornData") {
    // mkdtemp replaces the XXXXXX in place, which is why the string's own buffer is passed.
    std::string modele = (std::filesystem::temp_directory_path() / "quelvorn-x11-XXXXXX").string();
    if (!mkdtemp(modele.data())) throw Echec("dossier temporaire impossible");
    dossier_ = modele;
    // An empty settings folder: the first draw of the run is the settings file's digit.
    std::filesystem::create_directories(dossier_ / "config");
    captureFichier_ = dossier_ / "ecran.bmp";
    planche_ = plat::Image::Charge((donnees_ / "data0200").string());
    // These variables are set before Lance, so the child inherits them.
    setenv("XDG_CONFIG_HOME", (dossier_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dossier_ / "donnees").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", dossier_.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("QUELVORN_GRAINE", std::to_string(graine).c_str(), 1);
    setenv("QUELVORN_JOURNAL", "1", 1);
    unsetenv("SDL_VIDEODRIVER");
    // The game's own language, whatever the machine's locale, unless the test asks for another.
    setenv("LANGUAGE", "fr", 1);
    // Applied after the defaults, so a test can override any of them, LANGUAGE included.
    for (const auto& [nom, valeur] : environnement)
        if (valeur.empty())
            unsetenv(nom.c_str());
        else
            setenv(nom.c_str(), valeur.c_str(), 1);
    pid_ = Lance({(construction / "quelvorn").string()}, (dossier_ / "sortie").string());
}

// SIGKILL because the game may be stuck. remove_all takes an error_code so the destructor cannot
// throw.
Jeu::~Jeu() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dossier_, ec);
}

// Reaps the process at most once. The status is the exit code, or 128 plus the signal (a SIGKILL
// gives 137). pid_ then becomes -1, so later calls return false and the destructor kills nothing.
bool Jeu::enVie() {
    if (pid_ <= 0) return false;
    int statut = 0;
    if (waitpid(pid_, &statut, WNOHANG) != pid_) return true;
    statut_ = WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
    pid_ = -1;
    return false;
}

// Polls every 50 ms.
std::optional<int> Jeu::AttendFin(double secondes) {
    const double fin = Maintenant() + Delai(secondes);
    while (enVie()) {
        if (Maintenant() > fin) return std::nullopt;
        Dors(0.05);
    }
    return statut_;
}

long Jeu::MemoireKo(std::string_view champ) const {
    return pilote::MemoireKo(pid_, champ);
}

double Jeu::TempsProcesseur() const {
    return pilote::TempsProcesseur(pid_);
}

// The field must be followed directly by ':', so "VmRSS" does not match a longer name that starts
// with it. strtol skips the blanks and stops before " kB". Throws when no line matches, which
// includes an unreadable file.
long MemoireKo(pid_t pid, std::string_view champ) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string ligne;
    while (std::getline(f, ligne))
        if (ligne.starts_with(champ) && ligne.size() > champ.size() && ligne[champ.size()] == ':')
            return std::strtol(ligne.c_str() + champ.size() + 1, nullptr, 10);
    throw Echec("champ introuvable dans /proc/" + std::to_string(pid) + "/status : " + std::string(champ));
}

// The set is keyed on the full path, so an object mapped in several segments counts once. Matching
// ".so" anywhere in the file name also catches versioned names such as libc.so.6.
int ObjetsPartages(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/maps");
    if (!f) throw Echec("/proc/" + std::to_string(pid) + "/maps illisible");
    std::set<std::string> objets;
    std::string ligne;
    while (std::getline(f, ligne)) {
        // The path is the sixth field, after the address, rights, offset, device and inode.
        const size_t chemin = ligne.find('/');
        if (chemin == std::string::npos) continue;
        const std::string nom = std::filesystem::path(ligne.substr(chemin)).filename().string();
        if (nom.find(".so") != std::string::npos) objets.insert(ligne.substr(chemin));
    }
    return static_cast<int>(objets.size());
}

// utime and stime are fields 14 and 15, in clock ticks. Example: 200 + 50 ticks at 100 ticks per
// second gives 2.5 s.
double TempsProcesseur(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string tout((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The command name may hold blanks: count the fields after its closing parenthesis (field 2).
    std::istringstream reste(tout.substr(tout.rfind(')') + 2));
    std::string champ;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && reste >> champ; ++i) {
        if (i == 14) utime = std::stod(champ);
        if (i == 15) stime = std::stod(champ);
    }
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

void Jeu::Deplace(Point p) {
    Execute({"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y)});
}

// The move and the click go in one xdotool call, so the click lands where the pointer was put.
void Jeu::Clic(Point p, int bouton) {
    Execute(
        {"xdotool", "mousemove", std::to_string(p.x), std::to_string(p.y), "click", std::to_string(bouton)});
}

void Jeu::Touche(const std::string& touche) {
    Execute({"xdotool", "key", touche});
}

// Every capture overwrites the same file, and ecran_ keeps the decoded image until the next
// capture.
const plat::Image& Jeu::Capture() {
    // Plain 24-bit BMP, which the game's own loader reads: the file lives for one read.
    if (Execute({"import", "-window", "root", "BMP3:" + captureFichier_.string()}) != 0)
        throw Echec("capture d'écran impossible");
    ecran_ = plat::Image::Charge(captureFichier_.string());
    return ecran_;
}

// There is no sleep between rounds: each capture already spawns a process. The condition is tested
// before liveness, so a last screen shown just before exit still counts. At least one capture is
// taken even with a zero delay.
bool Jeu::Guette(double secondes, const Condition& condition) {
    const double fin = Maintenant() + Delai(secondes);
    for (;;) {
        if (condition(Capture())) return true;
        if (!enVie()) throw Echec("le jeu s'est arrêté (statut " + std::to_string(statut_) + ")");
        if (Maintenant() > fin) return false;
    }
}

// A stop of the game is rethrown with the description added. A timeout reports the stretched delay
// in whole seconds.
void Jeu::Attend(const std::string& quoi, double secondes, const Condition& condition) {
    try {
        if (Guette(secondes, condition)) return;
    } catch (const Echec& e) {
        throw Echec(std::string(e.what()) + " avant : " + quoi);
    }
    throw Echec("pas vu en " + std::to_string(int(Delai(secondes))) + " s : " + quoi);
}

// Each try acts, then watches for the full stretched delay. A miss is logged and the action is
// played again, three times at most.
void Jeu::Obtient(const std::string& quoi, double secondes, const std::function<void()>& action,
                  const Condition& condition) {
    for (int essai = 1; essai <= 3; ++essai) {
        // Taken late rather than dropped: acting again could undo it.
        if (essai > 1 && condition(Capture())) return;
        action();
        if (Guette(secondes, condition)) return;
        std::printf("     (sans effet, essai %d : %s)\n", essai, quoi.c_str());
    }
    throw Echec("sans effet après trois essais : " + quoi);
}

// Failures to copy are ignored, so saving a post-mortem cannot hide the real failure.
void Jeu::GardeCapture(const std::filesystem::path& fichier) const {
    std::error_code ec;
    std::filesystem::copy_file(captureFichier_, fichier, std::filesystem::copy_options::overwrite_existing,
                               ec);
}

std::string Jeu::Sortie() const {
    std::ifstream f(dossier_ / "sortie");
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Keeps only the lines that begin with "texte : ", with that prefix removed.
std::vector<std::string> Jeu::Textes() const {
    std::vector<std::string> textes;
    std::istringstream sortie(Sortie());
    constexpr std::string_view debut = "texte : ";
    for (std::string ligne; std::getline(sortie, ligne);)
        if (ligne.starts_with(debut)) textes.push_back(ligne.substr(debut.size()));
    return textes;
}

plat::Image Jeu::Donnee(const std::string& nom) const {
    return plat::Image::Charge((donnees_ / nom).string());
}

// ---------------------------------------------------------------- screen checks

bool MemeZone(const plat::Image& ecran, Point a, const plat::Image& ref, int rx, int ry, int w, int h) {
    return ecran.memeRegion(a.x, a.y, ref, rx, ry, w, h);
}

namespace {
constexpr plat::Couleur fondLigne{0x21, 0x4D, 0x4B};

// Column of a character in the glyph strip (y = 412); anything else repeats the previous glyph.
int Glyphe(char c, int precedent) {
    // Glyphs are 14 pixels wide: 'A' starts at 0 and 'Z' at 350, '0' at 364 and '9' at 490. The
    // apostrophe, underscore and space follow. The first unknown character of a text reuses column
    // 0.
    if (c >= 'A' && c <= 'Z') return 14 * (c - 'A');
    if (c >= '0' && c <= '9') return 364 + 14 * (c - '0');
    if (c == '\'') return 504;
    if (c == '_') return 518;
    if (c == ' ') return 546;
    return precedent;
}
}  // namespace

// x starts at -14, so the first glyph lands at -1, then 12, 25, and so on: each 14-pixel glyph
// covers the last column of the one before.
plat::Image LigneEtat(const plat::Image& planche, std::string_view texte) {
    plat::Image ligne(591, 16, fondLigne);
    int x = -14, g = 0;
    for (char c : texte) {
        g = Glyphe(c, g);
        x += 13;
        // Past 574 the line scrolls: columns 14..587 move to 0, and the new glyph goes at 574.
        // Example: the 46th character would fall at -14 + 13 × 46 = 584, so it is drawn at 574
        // after the shift; the 45th, at 571, is not.
        if (x > 574) {
            x = 574;
            plat::Blt(ligne, 14, 0, 574, 16, ligne, 0, 0);
        }
        plat::Blt(planche, g, 412, 14, 16, ligne, x, 0);
    }
    return ligne;
}

bool LigneMontre(const plat::Image& ecran, const plat::Image& planche, std::string_view texte) {
    return MemeZone(ecran, ligneEtat, LigneEtat(planche, texte), 0, 0, 591, 16);
}

// Example: "ABC" compares columns 0..37 (w = 38). Column 38, the last of the 'C' drawn at 25, is
// left out.
bool LigneCommencePar(const plat::Image& ecran, const plat::Image& planche, std::string_view debut) {
    // The next glyph, or the typing cursor, covers the last column of this one.
    const int w = 13 * int(debut.size()) - 1;
    return MemeZone(ecran, ligneEtat, LigneEtat(planche, debut), 0, 0, w, 16);
}

// ---------------------------------------------------------------- replays

CombatRejoue::Tir CombatRejoue::TirEnnemi(Grille& grilleJoueur) {
    // Draws come from the same plat::Rnd sequence that RejoueCombat seeded. The second member
    // always answers false.
    const SourceCible source{plat::Rnd, [] { return false; }};
    const auto c = ChoisitCible(grilleJoueur, memoire, modeTir, strategieRecherche, source);
    if (!c) throw Echec("le rejeu ne trouve pas de cible");
    // A negative cell counts as 0, as water would. The cell is then set to -1, so a later shot
    // sees it as fired on.
    const Tir t{*c, std::max(grilleJoueur[c->x][c->y], 0)};
    grilleJoueur[c->x][c->y] = -1;
    return t;
}

// The single Rnd after Randomize stands for the settings file's digit. The enemy fleet is then
// placed with the next draws, as five ships into a zeroed array of six.
CombatRejoue RejoueCombat(unsigned long long graine) {
    plat::Randomize(graine);
    plat::Rnd();
    CombatRejoue r;
    std::array<int32_t, 6> flotte{};
    PlaceEnnemis(r.grilleEnnemi, flotte, 5, r.strategieRecherche, plat::Rnd, [] {});
    return r;
}

MissionRejouee RejoueMission(unsigned long long graine, const std::filesystem::path& donnees) {
    plat::Randomize(graine);
    plat::Rnd();
    MissionRejouee r;
    // Example: a draw of 0.73 gives floor(3.65) = 3, so map 4 and file "data0141". The clamp keeps
    // a draw of 1.0 on map 5.
    r.numero = std::clamp(int32_t(std::floor(plat::Rnd() * 5)), 0, 4) + 1;
    std::ifstream f(donnees / ("data01" + std::to_string(r.numero) + "1"), std::ios::binary);
    const auto lu = LitCarte(f);
    if (!std::holds_alternative<Carte>(lu)) throw Echec("carte " + std::to_string(r.numero) + " illisible");
    r.carte = std::get<Carte>(lu);
    r.place = PlaceElementsCarte(r.carte, plat::Rnd);
    return r;
}

// Breadth-first search over the 9 × 9 map with eight neighbours, so a diagonal step costs one step
// and the first target found is the nearest in steps. venu holds each square's predecessor. The
// start is its own predecessor, which marks it visited.
std::vector<Point> CheminVers(const Carte& carte, Point depart, const std::function<bool(int32_t)>& cible) {
    std::array<std::array<std::optional<Point>, 9>, 9> venu{};
    venu[depart.x][depart.y] = depart;
    std::deque<Point> file{depart};
    while (!file.empty()) {
        const Point p = file.front();
        file.pop_front();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const Point q{p.x + dx, p.y + dy};
                if (q.x < 0 || q.x > 8 || q.y < 0 || q.y > 8 || venu[q.x][q.y]) continue;
                const int32_t code = carte[q.x][q.y];
                // Only open sea (code 1) is crossed. A target square ends the search and is never
                // expanded.
                if (code != 1 && !cible(code)) continue;
                venu[q.x][q.y] = p;
                if (!cible(code)) {
                    file.push_back(q);
                    continue;
                }
                std::vector<Point> chemin{q};
                // Walking back stops before the start, so the path begins at the start's neighbour
                // and ends on the target.
                for (Point r = p; r.x != depart.x || r.y != depart.y; r = *venu[r.x][r.y])
                    chemin.push_back(r);
                std::reverse(chemin.begin(), chemin.end());
                return chemin;
            }
    }
    return {};
}

std::vector<Point> CheminVersEscadre(const Carte& carte, Point depart) {
    return CheminVers(carte, depart, [](int32_t code) { return (code >= 2 && code <= 4) || code == 8; });
}

// Output is flushed after every call so report lines keep their order among other output. A single
// failure marks the whole run failed for good.
void Compte::Verifie(const std::string& quoi, bool vrai) {
    if (bavard_ || !vrai) std::printf("%s %s\n", vrai ? "ok  " : "ÉCHEC", quoi.c_str());
    std::fflush(stdout);
    if (!vrai) echec_ = true;
}

}  // namespace vorn::pilote
