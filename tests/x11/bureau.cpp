// The built game under a real window manager (openbox, started here), driven by real X input and checked on
// the window system's own state: owned dialogs and stray clicks, the drag strip, the shake, the game's
// identity, the second launch, the help page's opener, the display scale, a lock that cannot be taken; and
// the second launch with no window manager at all. Usage: quelvorn-x11-bureau <build folder>
// combat|mission|echelle|sansgestionnaire
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/x11/partie.h"

// Last: Xlib's macros (None, Status...) must not reach the game's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/scrnsaver.h>

namespace vorn::pilote {
namespace {

constexpr const char* classe = "fr.zefscore.QuelVorn";
// Its first enemy salvo hits (the shake), its campaign starts one square from a port.
constexpr unsigned long long graine = 12;

struct Geometrie {
    int x = 0, y = 0, w = 0, h = 0;
    bool visible = false;
};

// Our own connection to the server: what the window system says about the game's windows.
class Observateur {
  public:
    Observateur() : d_(XOpenDisplay(nullptr)) {
        if (!d_) throw Echec("pas de connexion au serveur X");
        // A window listed a moment ago may be gone (the intro): its queries fail, the test goes on.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        // The launcher's startup messages go to the root window.
        XSelectInput(d_, DefaultRootWindow(d_), PropertyChangeMask);
    }
    ~Observateur() { XCloseDisplay(d_); }
    Observateur(const Observateur&) = delete;
    Observateur& operator=(const Observateur&) = delete;

    Atom atome(const char* nom) { return XInternAtom(d_, nom, False); }

    // A property of 32-bit items (atoms, windows, cardinals).
    std::vector<unsigned long> Valeurs(Window w, const char* nom) {
        Atom type = None;
        int format = 0;
        unsigned long n = 0, reste = 0;
        unsigned char* v = nullptr;
        std::vector<unsigned long> r;
        if (XGetWindowProperty(d_, w, atome(nom), 0, 1 << 20, False, AnyPropertyType, &type, &format, &n,
                               &reste, &v) == Success &&
            v && format == 32)
            r.assign(reinterpret_cast<unsigned long*>(v), reinterpret_cast<unsigned long*>(v) + n);
        if (v) XFree(v);
        return r;
    }
    bool A(Window w, const char* propriete, const char* atomeCherche) {
        const auto v = Valeurs(w, propriete);
        return std::find(v.begin(), v.end(), atome(atomeCherche)) != v.end();
    }
    std::string Classe(Window w) {
        XClassHint c{};
        if (!XGetClassHint(d_, w, &c)) return "";
        const std::string r = std::string(c.res_name) + "/" + c.res_class;
        XFree(c.res_name);
        XFree(c.res_class);
        return r;
    }
    Window Proprietaire(Window w) {
        Window p = 0;
        return XGetTransientForHint(d_, w, &p) ? p : 0;
    }
    Window Racine() { return DefaultRootWindow(d_); }
    bool EconomiseurActif() {
        XScreenSaverInfo* info = XScreenSaverAllocInfo();
        const bool actif = info && XScreenSaverQueryInfo(d_, Racine(), info) && info->state == ScreenSaverOn;
        if (info) XFree(info);
        return actif;
    }
    Window Active() {
        const auto v = Valeurs(Racine(), "_NET_ACTIVE_WINDOW");
        return v.empty() ? 0 : v[0];
    }
    // Bottom to top, as the window manager stacks them.
    std::vector<unsigned long> Pile() { return Valeurs(Racine(), "_NET_CLIENT_LIST_STACKING"); }
    // Without a window manager: the root's own children, bottom to top, those of that process shown at that
    // size.
    std::vector<Window> PileServeur() {
        Window racine = 0, parent = 0, *enfants = nullptr;
        unsigned n = 0;
        std::vector<Window> v;
        if (XQueryTree(d_, Racine(), &racine, &parent, &enfants, &n) && enfants)
            v.assign(enfants, enfants + n);
        if (enfants) XFree(enfants);
        return v;
    }
    Window Montree(pid_t pid, int w, int h, double secondes, const std::string& quoi) {
        for (const double fin = Maintenant() + secondes; Maintenant() < fin; Dors(0.05))
            for (Window f : PileServeur()) {
                const auto p = Valeurs(f, "_NET_WM_PID");
                const Geometrie g = Place(f);
                if (!p.empty() && pid_t(p[0]) == pid && g.visible && g.w == w && g.h == h) return f;
            }
        throw Echec("pas vu en " + std::to_string(int(secondes)) + " s : " + quoi);
    }
    bool DessusServeur(Window haut, Window bas) {
        const auto p = PileServeur();
        const auto h = std::find(p.begin(), p.end(), haut), b = std::find(p.begin(), p.end(), bas);
        return h != p.end() && b != p.end() && h > b;
    }
    Window Focus() {
        Window w = 0;
        int retour = 0;
        XGetInputFocus(d_, &w, &retour);
        return w;
    }
    void Eleve(Window w) {
        XRaiseWindow(d_, w);
        XFlush(d_);
    }
    bool Dessus(Window haut, Window bas) {
        const auto p = Pile();
        const auto h = std::find(p.begin(), p.end(), haut), b = std::find(p.begin(), p.end(), bas);
        return h != p.end() && b != p.end() && h > b;
    }
    Geometrie Place(Window w) {
        Geometrie g;
        XWindowAttributes a{};
        Window enfant = 0;
        if (!XGetWindowAttributes(d_, w, &a) ||
            !XTranslateCoordinates(d_, w, Racine(), 0, 0, &g.x, &g.y, &enfant))
            return g;
        g.w = a.width;
        g.h = a.height;
        g.visible = a.map_state == IsViewable;
        return g;
    }
    // The windows the window manager handles for that process.
    std::vector<Window> Fenetres(pid_t pid) {
        std::vector<Window> r;
        for (unsigned long w : Valeurs(Racine(), "_NET_CLIENT_LIST")) {
            const auto p = Valeurs(w, "_NET_WM_PID");
            if (!p.empty() && pid_t(p[0]) == pid) r.push_back(w);
        }
        return r;
    }
    // The shown window of that size, waited for.
    Window Attend(pid_t pid, int w, int h, double secondes, const std::string& quoi) {
        for (const double fin = Maintenant() + Delai(secondes); Maintenant() < fin; Dors(0.05)) {
            Pompe();
            for (Window f : Fenetres(pid)) {
                const Geometrie g = Place(f);
                if (g.visible && g.w == w && g.h == h) return f;
            }
        }
        throw Echec("pas vu en " + std::to_string(int(secondes)) + " s : " + quoi);
    }
    bool Disparue(pid_t pid, int w, int h, double secondes) {
        for (const double fin = Maintenant() + Delai(secondes); Maintenant() < fin; Dors(0.05)) {
            bool la = false;
            for (Window f : Fenetres(pid)) {
                const Geometrie g = Place(f);
                la = la || (g.visible && g.w == w && g.h == h);
            }
            if (!la) return true;
        }
        return false;
    }

    // Every position the window system gives the window from now on, through its frame's own moves.
    void Suit(Window w) {
        Window racine = 0, parent = 0, *enfants = nullptr;
        unsigned n = 0;
        XQueryTree(d_, w, &racine, &parent, &enfants, &n);
        if (enfants) XFree(enfants);
        cadre_ = parent == racine ? w : parent;
        Window enfant = 0;
        XTranslateCoordinates(d_, w, cadre_, 0, 0, &decalage_.x, &decalage_.y, &enfant);
        if (cadre_ == w) decalage_ = {0, 0};
        XSelectInput(d_, cadre_, StructureNotifyMask);
        positions_.clear();
    }
    const std::vector<Point>& Positions() {
        Pompe();
        return positions_;
    }

    void Pompe() {
        while (XPending(d_)) {
            XEvent e;
            XNextEvent(d_, &e);
            if (e.type == ClientMessage && e.xclient.format == 8 &&
                (e.xclient.message_type == atome("_NET_STARTUP_INFO_BEGIN") ||
                 e.xclient.message_type == atome("_NET_STARTUP_INFO"))) {
                if (e.xclient.message_type == atome("_NET_STARTUP_INFO_BEGIN")) demarrage_.emplace_back();
                if (demarrage_.empty()) continue;
                demarrage_.back().append(e.xclient.data.b, strnlen(e.xclient.data.b, 20));
            } else if (e.type == ConfigureNotify && e.xconfigure.window == cadre_ &&
                       !e.xconfigure.send_event) {
                Point p{e.xconfigure.x + decalage_.x, e.xconfigure.y + decalage_.y};
                if (positions_.empty() || positions_.back().x != p.x || positions_.back().y != p.y)
                    positions_.push_back(p);
            }
        }
    }
    bool MessageDemarrage(const std::string& m, double secondes) {
        for (const double fin = Maintenant() + Delai(secondes);; Dors(0.05)) {
            Pompe();
            if (std::find(demarrage_.begin(), demarrage_.end(), m) != demarrage_.end()) return true;
            if (Maintenant() > fin) return false;
        }
    }

  private:
    Display* d_;
    Window cadre_ = 0;
    Point decalage_{0, 0};
    std::vector<Point> positions_;
    std::vector<std::string> demarrage_;
};

// Built by appending: GCC 12 warns (-Wrestrict) on a literal followed by a string in a Release build.
std::string Texte(const Point& p) {
    std::string t = "(";
    t += std::to_string(p.x);
    t += ", ";
    t += std::to_string(p.y);
    t += ")";
    return t;
}

void Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    Execute(args);
}

// A press, a move in steps and a release: the window manager moves what the game handed it.
void Glisse(Point de, Point a, std::vector<std::string> autresBoutons = {}) {
    Xdotool({"mousemove", std::to_string(de.x), std::to_string(de.y)});
    for (const std::string& b : autresBoutons) Xdotool({"mousedown", b});
    Xdotool({"mousedown", "1"});
    for (int i = 1; i <= 4; ++i) {
        Dors(0.05);
        Xdotool({"mousemove", std::to_string(de.x + (a.x - de.x) * i / 4),
                 std::to_string(de.y + (a.y - de.y) * i / 4)});
    }
    Dors(0.1);
    Xdotool({"mouseup", "1"});
    for (const std::string& b : autresBoutons) Xdotool({"mouseup", b});
    Dors(Delai(0.4));
}

// Where the window comes to rest after a drag, the window manager moving it in its own time: the first place
// that holds what is expected and stays the same over a tenth of a second (the last place seen otherwise).
Geometrie Repos(Observateur& x, Window w, const std::function<bool(const Geometrie&)>& attendu) {
    Geometrie g = x.Place(w);
    for (const double fin = Maintenant() + Delai(3); Maintenant() < fin;) {
        Dors(0.1);
        const Geometrie h = x.Place(w);
        if (h.x == g.x && h.y == g.y && attendu(h)) return h;
        g = h;
    }
    return g;
}

// What a launched process left behind: its children still there, running or zombies.
std::vector<std::string> Enfants(pid_t pid) {
    std::vector<std::string> v;
    std::error_code ec;
    for (const auto& p : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string nom = p.path().filename().string();
        if (nom.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream f(p.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const auto fin = stat.rfind(')');
        if (fin == std::string::npos) continue;
        std::istringstream champs(stat.substr(fin + 2));
        std::string etat;
        long parent = 0;
        if (champs >> etat >> parent && parent == pid) v.push_back(p.path().filename().string() + " " + etat);
    }
    return v;
}

// The sizes of the window's icon, each with some transparent and some opaque pixels; empty when it is not whole.
std::vector<long> TaillesIcone(Observateur& x, Window w) {
    const auto icone = x.Valeurs(w, "_NET_WM_ICON");
    // Width, height and pixels for each size, one after the other; the window system picks.
    std::vector<long> tailles;
    bool transparent = true, opaque = true, entier = true;
    for (size_t i = 0; i + 2 <= icone.size();) {
        const long lw = icone[i], lh = icone[i + 1];
        if (lw <= 0 || lh != lw || i + 2 + size_t(lw * lh) > icone.size()) {
            entier = false;
            break;
        }
        bool t = false, o = false;
        // Xlib hands 32-bit items over as longs, sign and all.
        for (size_t p = i + 2; p < i + 2 + size_t(lw * lh); ++p) {
            t = t || ((icone[p] >> 24) & 0xFF) == 0;
            o = o || ((icone[p] >> 24) & 0xFF) == 0xFF;
        }
        transparent = transparent && t;
        opaque = opaque && o;
        tailles.push_back(lw);
        i += 2 + size_t(lw * lh);
    }
    return entier && transparent && opaque ? tailles : std::vector<long>{};
}

void IdentiteVerifiee(Observateur& x, Compte& compte, Window w, const std::string& nom, bool possedee) {
    compte.Verifie(nom + " : WM_CLASS " + classe, x.Classe(w) == std::string(classe) + "/" + classe);
    // The intro takes its icon once it shows.
    const std::vector<long> toutes{16, 32, 48, 64, 128, 256};
    std::vector<long> tailles = TaillesIcone(x, w);
    for (const double fin = Maintenant() + Delai(2); tailles != toutes && Maintenant() < fin; Dors(0.05))
        tailles = TaillesIcone(x, w);
    compte.Verifie(nom + " : l'icône du jeu en 16, 32, 48, 64, 128 et 256, chacune avec sa transparence",
                   tailles == toutes);
    compte.Verifie(nom + (possedee ? " : ni entrée de barre des tâches, modale"
                                   : " : sa propre entrée de barre des tâches"),
                   x.A(w, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR") == possedee &&
                       x.A(w, "_NET_WM_STATE", "_NET_WM_STATE_MODAL") == possedee);
}

// A press on the board while a modal window shows: the modal window stays in front and keeps the focus.
void ClicEgare(Observateur& x, Compte& compte, Jeu& jeu, Window base, Window modale, Point ou,
               const std::string& nom) {
    const Geometrie m = x.Place(modale);
    if (ou.x >= m.x && ou.x < m.x + m.w && ou.y >= m.y && ou.y < m.y + m.h)
        throw Echec(nom + " : le clic égaré tomberait sur elle, pas sur le plateau");
    jeu.Clic(ou);
    Dors(Delai(0.5));
    x.Pompe();
    compte.Verifie(nom + " : un clic sur le plateau la laisse devant lui, visible, avec le focus",
                   x.Dessus(modale, base) && x.Place(modale).visible && x.Active() == modale);
}

void OwnedBy(Observateur& x, Compte& compte, Window w, Window base, const std::string& nom) {
    compte.Verifie(nom + " : appartient au plateau (WM_TRANSIENT_FOR)", x.Proprietaire(w) == base);
    IdentiteVerifiee(x, compte, w, nom, true);
}

// ---- A combat: identity, the opener, the drag strip, the shake, the quit question, the second launch.

void Combat(const std::filesystem::path& construction, Compte& compte) {
    const ServeurX serveur;
    const GestionnaireFenetres openbox;
    Observateur x;
    // The desktop's opener is our stand-in, first on the PATH.
    const std::filesystem::path outils =
        std::filesystem::temp_directory_path() / ("quelvorn-bureau-" + std::to_string(getpid()));
    std::filesystem::create_directories(outils);
    std::filesystem::create_symlink(construction / "quelvorn-ouvreur-factice", outils / "xdg-open");
    const std::filesystem::path journal = outils / "journal";
    const std::string id = "quelvorn-test-" + std::to_string(getpid()) + "_TIME4242";
    struct Menage {
        std::filesystem::path d;
        ~Menage() { std::filesystem::remove_all(d); }
    } menage{outils};
    Jeu jeu(construction, graine,
            {{"DESKTOP_STARTUP_ID", id},
             {"PATH", outils.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")},
             {"OUVREUR_FACTICE_JOURNAL", journal.string()}});
    const pid_t pid = jeu.pid();

    const Window intro = x.Attend(pid, 640, 480, 10, "la fenêtre d'intro");
    IdentiteVerifiee(x, compte, intro, "intro", false);
    compte.Verifie("intro : sans propriétaire", x.Proprietaire(intro) == 0);
    compte.Verifie("la notification de démarrage prend fin quand l'intro s'affiche",
                   x.MessageDemarrage("remove: ID=" + id, 3));

    const Menu menu{jeu.Donnee("menu")};
    const Window fenetreMenu = x.Attend(pid, 320, 460, 10, "le menu");
    const Window base = x.Attend(pid, 800, 600, 1, "le plateau");
    IdentiteVerifiee(x, compte, base, "plateau", false);
    OwnedBy(x, compte, fenetreMenu, base, "menu");
    ClicEgare(x, compte, jeu, base, fenetreMenu, {fenetreJeu.x + 100, fenetreJeu.y + 400}, "menu");

    // The help page through the desktop's opener: nothing of ours goes with it, nothing of it stays.
    jeu.Attend("le menu", 10, [&](const plat::Image& e) { return menu.affiche(e); });
    jeu.Clic(Menu::bande(2));
    for (const double fin = Maintenant() + Delai(10); !std::filesystem::exists(journal) && Maintenant() < fin;)
        Dors(0.05);
    std::ifstream f(journal);
    const std::string lu((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    compte.Verifie("AIDE : l'ouvreur reçoit la page d'aide",
                   lu.find("aidequelvorn/aide.htm\n") != std::string::npos);
    compte.Verifie("AIDE : l'ouvreur ne reçoit aucun descripteur du jeu",
                   lu.find("descripteur") == std::string::npos);
    compte.Verifie("AIDE : ni la notification de démarrage", lu.find("demarrage non") != std::string::npos);
    std::vector<std::string> restes = Enfants(pid);
    for (const double fin = Maintenant() + Delai(3); !restes.empty() && Maintenant() < fin; Dors(0.05))
        restes = Enfants(pid);
    compte.Verifie("AIDE : l'ouvreur fini ne reste pas en zombie", restes.empty());
    if (!lu.empty() && lu.find("descripteur") != std::string::npos) std::printf("%s", lu.c_str());

    ChoisitAuMenu(jeu, compte, menu, 0, "COMBAT");
    PlaceFlotte(jeu, compte);

    const Point depart{x.Place(base).x, x.Place(base).y};
    compte.Verifie("le plateau est au centre de l'écran " + Texte(depart),
                   depart.x == fenetreJeu.x && depart.y == fenetreJeu.y);
    const auto bande = [&](Point b) { return Point{b.x + 400, b.y + 8}; };
    Glisse(bande(depart), {bande(depart).x + 200, bande(depart).y + 170}, {"3"});
    const Geometrie apresDroit = x.Place(base);
    compte.Verifie("bouton droit puis gauche sur la bande : le plateau ne bouge pas",
                   apresDroit.x == depart.x && apresDroit.y == depart.y);
    Glisse(bande(depart), {bande(depart).x - 200, bande(depart).y - 170});
    const Geometrie glisse =
        Repos(x, base, [&](const Geometrie& g) { return g.x < depart.x - 150 && g.y < depart.y - 120; });
    const Point ici{glisse.x, glisse.y};
    compte.Verifie("bouton gauche sur la bande : le plateau suit le pointeur, en " + Texte(ici),
                   ici.x < depart.x - 150 && ici.y < depart.y - 120);

    // The first enemy salvo hits: the board jumps and comes back where the player left it.
    x.Suit(base);
    jeu.Clic({ici.x + 171 + 203 + 26, ici.y + 203 + 25});
    const std::vector<Point> secousse{
        {ici.x, ici.y - 32}, {ici.x, ici.y}, {ici.x, ici.y - 16}, {ici.x, ici.y}};
    bool vue = false;
    for (const double fin = Maintenant() + Delai(20); !vue && Maintenant() < fin; Dors(0.02)) {
        const auto& p = x.Positions();
        vue = std::search(p.begin(), p.end(), secousse.begin(), secousse.end(),
                          [](Point a, Point b) { return a.x == b.x && a.y == b.y; }) != p.end();
    }
    std::string suite;
    for (const Point& p : x.Positions()) suite += ' ' + Texte(p);
    compte.Verifie("la secousse, lue au serveur X : 32 vers le haut, retour, 16, retour :" + suite, vue);
    Dors(Delai(0.3));
    const Geometrie fin = x.Place(base);
    compte.Verifie("après la secousse le plateau est où le joueur l'a mis", fin.x == ici.x && fin.y == ici.y);

    // The quit question, centred on the board where it now is.
    const auto question = [&](Point b) {
        for (int essai = 0; essai < 3; ++essai) {
            jeu.Clic({b.x + 792, b.y + 9});
            try {
                return x.Attend(pid, 320, 140, 4, "la question de sortie");
            } catch (const Echec&) {
            }
        }
        throw Echec("la croix ne pose pas la question");
    };
    Window mess = question(ici);
    const Geometrie q = x.Place(mess);
    compte.Verifie("la question est au centre du plateau déplacé " + Texte({q.x, q.y}),
                   q.x == ici.x + 240 && q.y == ici.y + 230);
    OwnedBy(x, compte, mess, base, "question");
    ClicEgare(x, compte, jeu, base, mess, {ici.x + 100, ici.y + 400}, "question");
    Glisse(bande(ici), {bande(ici).x + 100, bande(ici).y + 100});
    const Geometrie pendant = x.Place(base);
    compte.Verifie("la bande ne déplace rien tant que la question est là",
                   pendant.x == ici.x && pendant.y == ici.y);

    // Minimised, then launched again: the running game comes back, its question in front.
    Xdotool({"windowminimize", std::to_string(base)});
    for (const double t = Maintenant() + Delai(3); x.Place(base).visible && Maintenant() < t;) Dors(0.05);
    compte.Verifie("le plateau est réduit", !x.Place(base).visible);
    const std::string id2 = "quelvorn-test-2-" + std::to_string(getpid()) + "_TIME4343";
    setenv("DESKTOP_STARTUP_ID", id2.c_str(), 1);
    const pid_t second = Lance({(construction / "quelvorn").string()});
    int statut = -1;
    for (const double t = Maintenant() + Delai(5); Maintenant() < t; Dors(0.02))
        if (waitpid(second, &statut, WNOHANG) == second) break;
    compte.Verifie("un second lancement finit aussitôt avec le statut 0",
                   WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    compte.Verifie("... sans rien montrer", x.Fenetres(second).empty());
    compte.Verifie("... et termine sa notification de démarrage", x.MessageDemarrage("remove: ID=" + id2, 3));
    bool revenu = false;
    for (const double t = Maintenant() + Delai(3); !revenu && Maintenant() < t; Dors(0.05))
        revenu = x.Place(base).visible && x.Place(mess).visible && x.Active() == mess && x.Dessus(mess, base);
    compte.Verifie("... le plateau réduit revient, la question devant lui avec le focus", revenu);

    jeu.Clic({q.x + 176 + 56, q.y + 96 + 19});
    compte.Verifie("« Non » ferme la question", x.Disparue(pid, 320, 140, 4));

    // Near the screen's left edge a window centred on the board would fall off: it is pulled inside.
    Glisse(bande(ici), {bande(ici).x - 640, bande(ici).y});
    const Geometrie auBord = Repos(x, base, [](const Geometrie& g) { return g.x < -240; });
    const Point bord{auBord.x, auBord.y};
    compte.Verifie("le plateau glisse au-delà du bord gauche " + Texte(bord), bord.x < -240 && bord.x > -700);
    mess = question(bord);
    const Geometrie q2 = x.Place(mess);
    compte.Verifie("la question reste entière sur l'écran " + Texte({q2.x, q2.y}),
                   q2.x == 0 && q2.y == bord.y + 230);
    jeu.Clic({q2.x + 30 + 56, q2.y + 96 + 19});
    const Window menu2 = x.Attend(pid, 320, 460, 8, "le menu après « Oui »");
    const Geometrie m = x.Place(menu2);
    compte.Verifie("le menu aussi " + Texte({m.x, m.y}), m.x == 0 && m.y == bord.y + 70);
    jeu.Clic({m.x + 160, m.y + 60 + 4 * 72 + 36});
    const auto statutJeu = jeu.AttendFin(10);
    compte.Verifie("QUITTER termine le programme avec le statut 0", statutJeu && *statutJeu == 0);
}

// ---- A campaign: the port dialog; the display scale reduced to fit; a lock that cannot be taken.

void Mission(const std::filesystem::path& construction, Compte& compte) {
    const ServeurX serveur;
    const GestionnaireFenetres openbox;
    Observateur x;
    const std::filesystem::path absent = std::filesystem::temp_directory_path() / "quelvorn-absent" / "run";
    Jeu jeu(construction, graine,
            {{"QUELVORN_ECHELLE", "2"}, {"XDG_RUNTIME_DIR", absent.string()}, {"DESKTOP_STARTUP_ID", ""}});
    const pid_t pid = jeu.pid();
    const Window base = x.Attend(pid, 800, 600, 10, "le plateau à l'échelle 1");
    compte.Verifie("QUELVORN_ECHELLE=2 sur 1280 x 1024 : le plateau tient, entier et centré",
                   x.Place(base).x == fenetreJeu.x && x.Place(base).y == fenetreJeu.y);
    const std::string sortie = jeu.Sortie();
    compte.Verifie("une ligne dit l'échelle réduite",
                   sortie.find("QUELVORN_ECHELLE=2 ne tient pas") != std::string::npos);
    compte.Verifie("un verrou impossible n'empêche pas le jeu et le dit en une ligne",
                   sortie.find("verrou d'instance impossible") != std::string::npos);

    const plat::Image& planche = jeu.Planche();
    const Menu menu{jeu.Donnee("menu")};
    const MissionRejouee rejeu = RejoueMission(graine, construction / "VornData");
    const Point depart{rejeu.place.flotteX, rejeu.place.flotteY};
    const std::vector<Point> chemin = CheminVers(rejeu.carte, depart, [](int32_t code) { return code == 5; });
    if (chemin.empty()) throw Echec("aucun port atteignable sur cette carte");
    ChoisitAuMenu(jeu, compte, menu, 1, "MISSION");
    jeu.Attend("« DEPLACEZ VOTRE FLOTTE »", 10,
               [&](const plat::Image& e) { return LigneMontre(e, planche, "DEPLACEZ VOTRE FLOTTE"); });
    LaisseFinirLeTexte();
    for (size_t i = 0; i + 1 < chemin.size(); ++i) {
        const Point p = chemin[i];
        jeu.Obtient(
            "pas vers " + Texte(p), 4, [&] { jeu.Clic(Case(ecranDroit, p.x, p.y)); },
            [&](const plat::Image& e) {
                return MemeZone(e, {ecranDroit.x + 9 + 32 * p.x, ecranDroit.y + 4 + 32 * p.y}, planche, 191,
                                320, 31, 31) &&
                       LigneMontre(e, planche, "");
            });
    }
    const Point port = chemin.back();
    Window dialogue = 0;
    for (int essai = 0; essai < 3 && !dialogue; ++essai) {
        jeu.Clic(Case(ecranDroit, port.x, port.y));
        try {
            dialogue = x.Attend(pid, 640, 480, 6, "la fenêtre du port");
        } catch (const Echec&) {
        }
    }
    if (!dialogue) throw Echec("le port n'ouvre pas sa fenêtre");
    const Geometrie g = x.Place(dialogue);
    compte.Verifie("le port " + Texte(port) + " ouvre sa fenêtre au centre du plateau",
                   g.x == fenetreJeu.x + 80 && g.y == fenetreJeu.y + 60);
    OwnedBy(x, compte, dialogue, base, "fenêtre du port");
    ClicEgare(x, compte, jeu, base, dialogue, {fenetreJeu.x + 40, fenetreJeu.y + 300}, "fenêtre du port");
    jeu.Clic({g.x + 328 + 147, g.y + 359 + 18});
    compte.Verifie("« annuler » ferme la fenêtre du port", x.Disparue(pid, 640, 480, 4));
    LaisseFinirLeTexte();
    QuitteParLaQuestion(jeu, compte, menu);
}

// ---- The scale the desktop asks for, on a screen where twice the board fits: windows twice the size, composed
// from the scale-2 pictures, clicks and the drag strip in the screen's pixels.

void Echelle(const std::filesystem::path& construction, Compte& compte) {
    const ServeurX serveur("1700x1300");
    const GestionnaireFenetres openbox;
    Observateur x;
    const std::filesystem::path ressources =
        std::filesystem::temp_directory_path() / ("quelvorn-xrdb-" + std::to_string(getpid()));
    std::ofstream(ressources) << "Xft.dpi: 192\n";
    Execute({"xrdb", "-nocpp", "-merge", ressources.string()});
    std::filesystem::remove(ressources);
    // The server's screensaver after one second without input.
    Execute({"xset", "s", "1", "0"});
    Jeu jeu(construction, graine, {{"DESKTOP_STARTUP_ID", ""}});
    const Window intro = x.Attend(jeu.pid(), 1280, 960, 10, "l'intro à l'échelle 2");
    compte.Verifie("Xft.dpi 192 : l'intro à l'échelle 2, centrée",
                   x.Place(intro).x == 210 && x.Place(intro).y == 170);
    const Window base = x.Attend(jeu.pid(), 1600, 1200, 10, "le plateau à l'échelle 2");
    const Window menu = x.Attend(jeu.pid(), 640, 920, 5, "le menu à l'échelle 2");
    const Geometrie b = x.Place(base), m = x.Place(menu);
    compte.Verifie("le plateau à l'échelle 2 est entier sur l'écran",
                   b.x >= 0 && b.y >= 0 && b.x + b.w <= 1700 && b.y + b.h <= 1300);
    compte.Verifie("le menu est au centre du plateau", m.x == b.x + 480 && m.y == b.y + 140);
    bool economiseur = false;
    for (const double fin = Maintenant() + Delai(4); !economiseur && Maintenant() < fin; Dors(0.1))
        economiseur = x.EconomiseurActif();
    compte.Verifie("l'économiseur d'écran se met en route pendant que le jeu attend au menu", economiseur);

    // Composed in physical pixels from the pictures drawn at scale 2, not the board's enlarged.
    const plat::Image menu2 = jeu.Donnee("x2/menu"), panneau2 = jeu.Donnee("x2/data0202");
    const plat::Image planche2 = jeu.Donnee("x2/data0200");
    compte.Verifie("le menu montre son dessin à l'échelle 2", MemeZone(jeu.Capture(), {m.x, m.y}, menu2, 0, 0, 640, 120));
    // Logical pixels of the board to the screen's.
    const auto ecran = [&b](int x, int y) { return Point{b.x + 2 * x, b.y + 2 * y}; };
    jeu.Obtient(
        "COMBAT choisi à l'échelle 2", 6, [&] { jeu.Clic({m.x + 2 * 160, m.y + 2 * (60 + 36)}); },
        [&](const plat::Image& e) { return MemeZone(e, ecran(438, 268), panneau2, 0, 0, 616, 588); });
    compte.Verifie("un clic sur COMBAT, à l'échelle 2, ouvre le placement", true);

    // The status line's letters: drawn at twice the resolution, so that most of their 2 x 2 blocks hold two
    // colours (an enlarged line has none).
    const plat::Couleur fondLigne{0x21, 0x4D, 0x4B};
    int blocsEncre = 0, blocsMelanges = 0;
    jeu.Guette(6, [&](const plat::Image& e) {
        blocsEncre = blocsMelanges = 0;
        const Point l = ecran(102, 171);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 591; ++x) {
                const plat::Couleur c = e.pixel(l.x + 2 * x, l.y + 2 * y);
                bool encre = false, melange = false;
                for (int k = 0; k < 4; ++k) {
                    const plat::Couleur p = e.pixel(l.x + 2 * x + (k & 1), l.y + 2 * y + (k >> 1));
                    encre = encre || !(p == fondLigne);
                    melange = melange || !(p == c);
                }
                blocsEncre += encre;
                blocsMelanges += melange;
            }
        return blocsEncre > 400;
    });
    compte.Verifie("la ligne d'état écrit à deux fois la résolution (" + std::to_string(blocsMelanges) + " blocs de " +
                       std::to_string(blocsEncre) + " à deux couleurs)",
                   blocsEncre > 400 && blocsMelanges * 3 > blocsEncre);

    // A click on a cell hits that cell: the carrier, taken from its panel row, dropped on (2, 1), upright.
    const auto case2 = [&](int cx, int cy) { return ecran(52 + 8 + 32 * cx + 16, 268 + 3 + 32 * cy + 16); };
    const auto porteAvionsPose = [&](const plat::Image& e) {
        for (int k = 0; k < 5; ++k) {
            const Point c = ecran(52 + 8 + 32 * 2, 268 + 3 + 32 * (1 + k));
            if (!MemeZone(e, c, planche2, 0, 2 * (246 + 32 * k), 64, 64)) return false;
        }
        return true;
    };
    jeu.Obtient(
        "le porte-avions posé en (2, 1) à l'échelle 2", 4,
        [&] {
            jeu.Clic(ecran(438 + 77, 268 + 3 + 36));
            jeu.Deplace(case2(2, 1));
            jeu.Clic(case2(2, 1));
        },
        porteAvionsPose);
    compte.Verifie("à l'échelle 2, le porte-avions pris au panneau se pose sur la case cliquée", true);

    // The drag strip drags, by the pointer's own move.
    const Geometrie avant = x.Place(base);
    Glisse(ecran(200, 8), {ecran(200, 8).x - 40, ecran(200, 8).y - 30});
    const Geometrie apres =
        Repos(x, base, [&](const Geometrie& g) { return g.x == avant.x - 40 && g.y == avant.y - 30; });
    compte.Verifie("à l'échelle 2, la bande déplace le plateau de ce que le pointeur a parcouru " +
                       Texte({apres.x - avant.x, apres.y - avant.y}),
                   apres.x - avant.x == -40 && apres.y - avant.y == -30);
}

// ---- No window manager: a second launch brings the game forward itself, its modal window in front.

void SansGestionnaire(const std::filesystem::path& construction, Compte& compte) {
    const ServeurX serveur;
    Observateur x;
    Jeu jeu(construction, graine, {{"DESKTOP_STARTUP_ID", ""}});
    const Menu menu{jeu.Donnee("menu")};
    jeu.Attend("le menu", 15, [&](const plat::Image& e) { return menu.affiche(e); });
    const Window base = x.Montree(jeu.pid(), 800, 600, 5, "le plateau");
    const Window fenetreMenu = x.Montree(jeu.pid(), 320, 460, 5, "le menu");
    // Another program raised the board over the menu.
    x.Eleve(base);
    bool couvert = false;
    for (const double t = Maintenant() + 3; !couvert && Maintenant() < t; Dors(0.05))
        couvert = x.DessusServeur(base, fenetreMenu);
    compte.Verifie("le plateau passe devant le menu", couvert);
    const pid_t second = Lance({(construction / "quelvorn").string()});
    int statut = -1;
    for (const double t = Maintenant() + 5; Maintenant() < t; Dors(0.02))
        if (waitpid(second, &statut, WNOHANG) == second) break;
    compte.Verifie("un second lancement finit aussitôt avec le statut 0",
                   WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    bool devant = false;
    for (const double t = Maintenant() + 5; !devant && Maintenant() < t; Dors(0.05))
        devant = x.DessusServeur(fenetreMenu, base) && x.Focus() == fenetreMenu;
    compte.Verifie("sans gestionnaire de fenêtres, le jeu revient le menu devant le plateau, avec le clavier",
                   devant);
    jeu.Clic(Menu::bande(4));
    const auto fin = jeu.AttendFin(10);
    compte.Verifie("QUITTER termine le programme avec le statut 0", fin && *fin == 0);
}

}  // namespace
}  // namespace vorn::pilote

int main(int argc, char** argv) {
    using namespace vorn::pilote;
    const std::string partie = argc == 3 ? argv[2] : "";
    if (partie != "combat" && partie != "mission" && partie != "echelle" && partie != "sansgestionnaire") {
        std::fprintf(stderr,
                     "usage : quelvorn-x11-bureau <dossier de construction> "
                     "combat|mission|echelle|sansgestionnaire\n");
        return 2;
    }
    const std::filesystem::path construction = std::filesystem::absolute(argv[1]);
    Compte compte;
    const double debut = Maintenant();
    try {
        if (partie == "combat")
            Combat(construction, compte);
        else if (partie == "mission")
            Mission(construction, compte);
        else if (partie == "echelle")
            Echelle(construction, compte);
        else
            SansGestionnaire(construction, compte);
        std::printf("durée : %.1f s\n", Maintenant() - debut);
    } catch (const std::exception& e) {
        compte.Verifie(e.what(), false);
    }
    return compte.echec() ? 1 : 0;
}
