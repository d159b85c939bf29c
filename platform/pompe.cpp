// The event pump: one thread, re-entrant DoEvents, waits that block in the OS instead of spinning.
#include "platform/pompe.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/interne.h"
#include "platform/ttf.h"

namespace plat {
namespace interne {

Etat& etat() {
    static Etat e;
    return e;
}

void oublieControle(Controle* c) {
    Etat& e = etat();
    if (e.capture == c) {
        e.capture = nullptr;
        e.boutonsTenus = 0;
    }
    if (e.survol == c) {
        e.survol = nullptr;
        e.bulleVisible = false;
    }
}

void oublieForme(Forme* f) {
    Etat& e = etat();
    std::erase(e.formes, f);
    std::erase(e.modales, f);
    if (e.formeSurvol == f) {
        e.formeSurvol = nullptr;
        e.survol = nullptr;
        e.bulleVisible = false;
    }
    if (e.capture && e.capture->forme() == f) {
        e.capture = nullptr;
        e.boutonsTenus = 0;
    }
}

namespace {
// The system pointers are made on first use: the window system's theme lookup delays the intro otherwise.
SDL_Cursor* pointeurSysteme(SDL_Cursor*& c, SDL_SystemCursor genre) {
    if (!c) c = SDL_CreateSystemCursor(genre);
    return c;
}
}  // namespace

void metAJourPointeur() {
    Etat& e = etat();
    if (!e.video) return;
    SDL_Cursor* voulu = nullptr;
    if (e.pointeurEcran == 11) {
        voulu = pointeurSysteme(e.curseurSablier, SDL_SYSTEM_CURSOR_WAIT);
    } else if (e.survol) {
        switch (e.survol->pointeur) {
            case Pointeur::Jeu: voulu = e.curseurJeu; break;
            case Pointeur::Deplacement: voulu = pointeurSysteme(e.curseurDeplacement, SDL_SYSTEM_CURSOR_SIZEALL); break;
            case Pointeur::Defaut: break;
        }
    }
    if (!voulu) voulu = pointeurSysteme(e.curseurFleche, SDL_SYSTEM_CURSOR_ARROW);
    if (voulu && SDL_GetCursor() != voulu) SDL_SetCursor(voulu);
}

double prochaineEcheance(double jusqua) {
    Etat& e = etat();
    double t = jusqua;
    for (Minuterie* m : e.minuteries)
        if (m->enabled() && m->interval() > 0 && !m->enCours()) t = std::min(t, m->echeance());
    if (e.survol && !e.bulleVisible && !e.survol->tooltip.empty() && e.boutonsTenus == 0)
        t = std::min(t, e.survolDepuis + 0.5);
    return t;
}

}  // namespace interne

using interne::etat;

namespace {

double horlogeReelle() {
    using namespace std::chrono;
    static const auto origine = steady_clock::now();
    return duration<double>(steady_clock::now() - origine).count() + 1.0;
}

Forme* formeDeFenetre(Uint32 id) {
    for (Forme* f : etat().formes)
        if (f->fenetre() && SDL_GetWindowID(f->fenetre()) == id) return f;
    return nullptr;
}

int masqueBoutons(Uint32 etatSdl) {
    int b = 0;
    if (etatSdl & SDL_BUTTON_LMASK) b |= BoutonGauche;
    if (etatSdl & SDL_BUTTON_RMASK) b |= BoutonDroit;
    if (etatSdl & SDL_BUTTON_MMASK) b |= BoutonMilieu;
    return b;
}

int boutonJeu(Uint8 sdl) {
    switch (sdl) {
        case SDL_BUTTON_LEFT: return BoutonGauche;
        case SDL_BUTTON_RIGHT: return BoutonDroit;
        case SDL_BUTTON_MIDDLE: return BoutonMilieu;
        default: return 0;
    }
}

// While a modal window is up, only it answers input.
bool recoitEntrees(const Forme* f) {
    const auto& m = etat().modales;
    return f && f->visible() && (m.empty() || m.back() == f);
}

void changeSurvol(Forme* f, Controle* c, int x, int y) {
    interne::Etat& e = etat();
    if (c != e.survol) {
        if (e.bulleVisible && e.formeSurvol) e.formeSurvol->salit();
        e.survol = c;
        e.formeSurvol = f;
        e.bulleVisible = false;
        e.survolDepuis = Timer();
        interne::metAJourPointeur();
    }
    e.survolX = x;
    e.survolY = y;
}

void traiteSouris(const SDL_Event& ev) {
    interne::Etat& e = etat();
    Uint32 id = 0;
    int x = 0, y = 0;
    if (ev.type == SDL_MOUSEMOTION) {
        id = ev.motion.windowID;
        x = ev.motion.x;
        y = ev.motion.y;
    } else {
        id = ev.button.windowID;
        x = ev.button.x;
        y = ev.button.y;
    }
    Forme* f = formeDeFenetre(id);
    // A press on a window that a modal one keeps waiting brings the modal window back in front of it, at the
    // press's own time: a window manager that guards the focus grants it to what the player just did.
    if (ev.type == SDL_MOUSEBUTTONDOWN && f && f->visible() && !recoitEntrees(f) && !e.modales.empty())
        interne::ActiveX(e.modales.back()->fenetre(), interne::TempsUtilisateurX(f->fenetre()));
    // A release always ends the press, even when it lands on a window that no longer answers
    // (a modal window opened by the press itself): a stale capture would steal the next clicks.
    if (ev.type == SDL_MOUSEBUTTONUP && !recoitEntrees(f)) {
        e.boutonsTenus &= ~boutonJeu(ev.button.button);
        if (e.boutonsTenus == 0) e.capture = nullptr;
        return;
    }
    if (!recoitEntrees(f)) return;
    if (e.capture && e.capture->forme() != f) {
        e.capture = nullptr;
        e.boutonsTenus = 0;
    }
    x /= e.echelle;
    y /= e.echelle;
    Controle* sous = f->controleSous(x, y);

    if (ev.type == SDL_MOUSEMOTION) {
        changeSurvol(f, sous, x, y);
        Controle* cible = e.capture ? e.capture : sous;
        const int boutons = masqueBoutons(ev.motion.state);
        if (cible && cible->MouseMove) cible->MouseMove(boutons, x - cible->gaucheForme(), y - cible->hautForme());
        return;
    }

    const int b = boutonJeu(ev.button.button);
    if (!b) return;
    if (e.bulleVisible) {
        e.bulleVisible = false;
        f->salit();
    }
    e.survolDepuis = Timer() + 3600;  // no tooltip again until the pointer moves on
    if (ev.type == SDL_MOUSEBUTTONDOWN) {
        if (!e.capture) e.capture = sous;
        e.boutonsTenus |= b;
        Controle* cible = e.capture;
        if (cible && cible->MouseDown) cible->MouseDown(b, x - cible->gaucheForme(), y - cible->hautForme());
    } else {
        Controle* cible = e.capture ? e.capture : sous;
        e.boutonsTenus &= ~b;
        if (e.boutonsTenus == 0) e.capture = nullptr;
        if (cible && cible->MouseUp) cible->MouseUp(b, x - cible->gaucheForme(), y - cible->hautForme());
        // The handler may have destroyed the control: look it up again before the click.
        if (b == BoutonGauche && cible && cible == f->controleSous(x, y) && cible->Click) cible->Click();
    }
}

// A second copy was launched: our windows come to the front, restored if minimised, the modal one on top
// with the focus.
void AuPremierPlan(unsigned long temps) {
    const interne::Etat& e = etat();
    Forme* principale = nullptr;
    for (Forme* f : e.formes)
        if (!principale && f->visible() && f->fenetre() && !f->modale()) principale = f;
    Forme* cible = e.modales.empty() ? principale : e.modales.back();
    if (principale && principale != cible) interne::ActiveX(principale->fenetre(), temps);
    if (cible) interne::ActiveX(cible->fenetre(), temps);
}

void traiteFenetre(const SDL_Event& ev) {
    Forme* f = formeDeFenetre(ev.window.windowID);
    if (!f) return;
    switch (ev.window.event) {
        case SDL_WINDOWEVENT_MOVED:
            f->surDeplacement(ev.window.data1, ev.window.data2);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            if (f->surFermeture && recoitEntrees(f)) f->surFermeture();
            break;
        case SDL_WINDOWEVENT_LEAVE:
            if (etat().formeSurvol == f) changeSurvol(f, nullptr, 0, 0);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            f->salit();
            break;
        default:
            break;
    }
}

}  // namespace

namespace {

// While SDL starts its video: the class name the window system gives our windows, which the desktop entry
// names as StartupWMClass. Not passed on to the programs we start.
class ClasseFenetres {
  public:
    ClasseFenetres() {
        for (auto& [nom, avant] : variables_) {
            if (const char* v = std::getenv(nom)) avant = v;
            setenv(nom, QUELVORN_CLASSE_FENETRES, 1);
        }
    }
    ~ClasseFenetres() {
        for (auto& [nom, avant] : variables_)
            if (avant)
                setenv(nom, avant->c_str(), 1);
            else
                unsetenv(nom);
    }

  private:
    std::pair<const char*, std::optional<std::string>> variables_[2] = {{"SDL_VIDEO_X11_WMCLASS", {}},
                                                                        {"SDL_VIDEO_WAYLAND_WMCLASS", {}}};
};

int Entier(const char* texte) {
    if (!texte || !*texte) return 0;
    char* fin = nullptr;
    const long v = std::strtol(texte, &fin, 10);
    return *fin == '\0' && v > 0 && v <= 16 ? int(v) : 0;
}

void ChoisitEchelle(int largeurMax, int hauteurMax) {
    SDL_Rect u{0, 0, largeurMax, hauteurMax};
    if (SDL_GetDisplayUsableBounds(0, &u) != 0) SDL_GetDisplayBounds(0, &u);
    const int tient = std::max(1, std::min(u.w / largeurMax, u.h / hauteurMax));
    const char* voulu = std::getenv("QUELVORN_ECHELLE");
    const int impose = Entier(voulu);
    int k = impose;
    // The desktop's resources are read through a window of their own: not when nothing larger would fit.
    if (!k && tient > 1) k = Entier(std::getenv("GDK_SCALE"));
    if (!k && tient > 1) k = interne::EchelleXft();
    k = std::clamp(k, 1, tient);
    if (impose > tient)
        std::fprintf(
            stderr,
            "QuelVorn : QUELVORN_ECHELLE=%s ne tient pas sur l'écran (%d x %d utilisables), échelle %d\n",
            voulu, u.w, u.h, k);
    etat().echelle = k;
}

}  // namespace

void Initialise(int largeurMax, int hauteurMax) {
    interne::Etat& e = etat();
    if (e.initialise) return;
    // The software framebuffer: fast for rectangle copies, light in memory, and it keeps shaped windows.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // A turn-based game left at its menu must not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Nothing is kept between runs but the settings file, written at start: a terminate or interrupt
    // signal may end the process at once, as it does for any program (a logout must not hang on us).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    {
        const ClasseFenetres classe;
        // No SDL_INIT_TIMER: its thread would start for nothing, the game's timers are its own.
        if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("SDL : ") + SDL_GetError());
    }
    // With no display SDL falls back on its offscreen driver: the game would run unseen, holding the lock.
    const char* pilote = SDL_getenv("SDL_VIDEODRIVER");
    if (!EcranReel() && !(pilote && *pilote)) {
        SDL_Quit();
        throw std::runtime_error(
            "aucun écran : lancez le jeu dans une session graphique (DISPLAY ou WAYLAND_DISPLAY)");
    }
    e.video = true;
    ChoisitEchelle(largeurMax, hauteurMax);
    e.initialise = true;
}

void Termine() {
    interne::Etat& e = etat();
    if (!e.initialise) return;
    for (SDL_Cursor* c : {e.curseurJeu, e.curseurFleche, e.curseurDeplacement, e.curseurSablier})
        if (c) SDL_FreeCursor(c);
    e.curseurJeu = e.curseurFleche = e.curseurDeplacement = e.curseurSablier = nullptr;
    if (e.icone) SDL_FreeSurface(e.icone);
    e.icone = nullptr;
    e.policeBulles.reset();
    if (const interne::Ttf* t = interne::ttfSiCharge()) t->Quit();
    SDL_Quit();
    e.initialise = false;
    e.video = false;
}

bool EcranReel() {
    const char* pilote = SDL_GetCurrentVideoDriver();
    if (!pilote) return false;
    const std::string p = pilote;
    return p != "offscreen" && p != "dummy";
}

void DoEvents() {
    interne::Etat& e = etat();
    if (const auto temps = interne::ReveilDemande()) AuPremierPlan(*temps);
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                traiteSouris(ev);
                break;
            case SDL_WINDOWEVENT:
                traiteFenetre(ev);
                break;
            case SDL_KEYDOWN:
                interne::traiteClavier(ev);
                break;
            default:
                break;
        }
        if (e.observateur) e.observateur();
    }

    const double maintenant = Timer();
    // Ticks may add or remove timers: walk a copy and check each is still alive.
    const std::vector<Minuterie*> liste = e.minuteries;
    for (Minuterie* m : liste) {
        if (std::find(e.minuteries.begin(), e.minuteries.end(), m) == e.minuteries.end()) continue;
        if (!m->actif_ || m->interval_ <= 0 || m->enCours_ || maintenant < m->echeance_) continue;
        const double pas = m->interval_ / 1000.0;
        m->echeance_ += pas;
        if (m->echeance_ <= maintenant) m->echeance_ = maintenant + pas;  // missed ticks are not replayed
        if (m->tic) {
            m->enCours_ = true;
            // Copy: the tick may replace its own handler.
            auto tic = m->tic;
            tic();
            if (std::find(e.minuteries.begin(), e.minuteries.end(), m) != e.minuteries.end()) m->enCours_ = false;
            if (e.observateur) e.observateur();
        }
    }

    if (e.survol && !e.bulleVisible && !e.survol->tooltip.empty() && e.boutonsTenus == 0 &&
        Timer() >= e.survolDepuis + 0.5 && e.formeSurvol) {
        e.bulleVisible = true;
        e.formeSurvol->salit();
    }

    for (Forme* f : std::vector<Forme*>(e.formes))
        if (f->visible() && f->sale()) f->presente();
}

namespace {
// A script answers a block with a few gestures at most before the game waits on the clock again.
constexpr int entreesMemeInstantMax = 1000;

// The report names every wait in progress, for a test to say where the game was stuck.
[[noreturn]] void signaleInterblocage(std::string message) {
    const interne::Etat& e = interne::etat();
    for (auto a = e.attentes.rbegin(); a != e.attentes.rend(); ++a) message += "\n  en attente : " + (**a)();
    Interblocages().push_back(message);
    throw Interblocage(message);
}
}  // namespace

std::vector<std::string>& Interblocages() {
    static std::vector<std::string> v;
    return v;
}

Attente::Attente(std::function<std::string()> description) : description_(std::move(description)) {
    interne::etat().attentes.push_back(&description_);
}

Attente::~Attente() {
    std::erase(interne::etat().attentes, &description_);
}

void Bloque(double jusqua) {
    interne::Etat& e = etat();
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    const double cible = interne::prochaineEcheance(jusqua);
    if (!e.virtuel) {
        const double reste = cible - Timer();
        if (reste <= 0) return;
        const int ms = std::isinf(reste) ? -1 : int(std::ceil(reste * 1000.0));
        if (interne::AttendEcranX(ms)) return;
        if (ms < 0)
            SDL_WaitEvent(nullptr);
        else
            SDL_WaitEventTimeout(nullptr, ms);
        return;
    }
    if (e.joueur && !e.dansJoueur) {
        e.dansJoueur = true;
        try {
            e.joueur();
        } catch (...) {
            e.dansJoueur = false;
            throw;
        }
        e.dansJoueur = false;
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            // Input the game ignores, answered again at once, would hold the clock at one instant for ever.
            e.entreesMemeInstant = e.derniereEntree == e.tVirtuel ? e.entreesMemeInstant + 1 : 1;
            if (e.entreesMemeInstant > entreesMemeInstantMax)
                signaleInterblocage(
                    "attente sans fin : le jeu ne tient aucun compte des entrées du joueur (" +
                    std::to_string(entreesMemeInstantMax) + " fois au même instant)");
            e.derniereEntree = e.tVirtuel;
            return;
        }
    }
    if (std::isinf(cible)) signaleInterblocage("attente sans fin : aucun événement ni échéance");
    if (cible - e.derniereEntree > e.limiteAttente)
        signaleInterblocage("attente sans fin : le jeu attend une action qui ne vient pas (" +
                            std::to_string(std::lround(e.limiteAttente)) + " s sans entrée)");
    if (cible > e.tVirtuel) e.tVirtuel = cible;
}

double Timer() {
    const interne::Etat& e = etat();
    return e.virtuel ? e.tVirtuel : horlogeReelle();
}

HeureMinute HeureLocale() {
    const interne::Etat& e = etat();
    if (e.virtuel) {
        const long total = long(e.heureVirtuelle.heure) * 60 + e.heureVirtuelle.minute +
                           long((e.tVirtuel - e.debutVirtuel) / 60.0);
        return {int((total / 60) % 24), int(total % 60)};
    }
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_hour, local.tm_min};
}

Minuterie::Minuterie(std::function<void()> t) : tic(std::move(t)) { etat().minuteries.push_back(this); }

Minuterie::~Minuterie() { std::erase(etat().minuteries, this); }

void Minuterie::setInterval(int millisecondes) {
    interval_ = std::max(0, millisecondes);
    echeance_ = Timer() + interval_ / 1000.0;
}

void Minuterie::setEnabled(bool actif) {
    if (actif && !actif_) echeance_ = Timer() + interval_ / 1000.0;
    actif_ = actif;
}

double Rnd() {
    interne::Etat& e = etat();
    if (e.hasard) return e.hasard();
    // 24 bits, like a single-precision draw: never 1.0.
    return double(e.generateur() >> 8) * (1.0 / 16777216.0);
}

void Randomize() {
    const auto graine = std::chrono::system_clock::now().time_since_epoch().count();
    Randomize(static_cast<unsigned long long>(graine));
}

void Randomize(unsigned long long graine) {
    etat().generateur.seed(static_cast<std::mt19937::result_type>(graine ^ (graine >> 32)));
}

void RemplaceHasard(std::function<double()> tirage) { etat().hasard = std::move(tirage); }

void UtiliseHorlogeVirtuelle(double debut, HeureMinute heure) {
    interne::Etat& e = etat();
    e.virtuel = true;
    e.tVirtuel = e.debutVirtuel = e.derniereEntree = debut;
    e.entreesMemeInstant = 0;
    e.heureVirtuelle = heure;
}

void UtiliseHorlogeReelle() { etat().virtuel = false; }
bool HorlogeVirtuelle() { return etat().virtuel; }
void AvanceHorloge(double secondes) { etat().tVirtuel += secondes; }
void DefinitJoueur(std::function<void()> joueur) { etat().joueur = std::move(joueur); }
void DefinitObservateur(std::function<void()> observateur) { etat().observateur = std::move(observateur); }
void DefinitLimiteAttente(double secondes) { etat().limiteAttente = secondes; }

namespace {
void pousse(SDL_Event& ev) {
    if (SDL_PushEvent(&ev) < 0) throw std::runtime_error(std::string("SDL_PushEvent : ") + SDL_GetError());
}
Uint32 etatSdl(int boutons) {
    Uint32 s = 0;
    if (boutons & BoutonGauche) s |= SDL_BUTTON_LMASK;
    if (boutons & BoutonDroit) s |= SDL_BUTTON_RMASK;
    if (boutons & BoutonMilieu) s |= SDL_BUTTON_MMASK;
    return s;
}
Uint8 boutonSdl(int b) {
    return b == BoutonDroit ? SDL_BUTTON_RIGHT : b == BoutonMilieu ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
}
}  // namespace

void PousseDeplacement(const Forme& forme, int x, int y, int boutons) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.windowID = forme.idFenetre();
    ev.motion.x = x * etat().echelle;
    ev.motion.y = y * etat().echelle;
    ev.motion.state = etatSdl(boutons);
    pousse(ev);
}

void PousseAppui(const Forme& forme, int x, int y, int bouton) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.windowID = forme.idFenetre();
    ev.button.button = boutonSdl(bouton);
    ev.button.state = SDL_PRESSED;
    ev.button.clicks = 1;
    ev.button.x = x * etat().echelle;
    ev.button.y = y * etat().echelle;
    pousse(ev);
}

void PousseRelache(const Forme& forme, int x, int y, int bouton) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEBUTTONUP;
    ev.button.windowID = forme.idFenetre();
    ev.button.button = boutonSdl(bouton);
    ev.button.state = SDL_RELEASED;
    ev.button.clicks = 1;
    ev.button.x = x * etat().echelle;
    ev.button.y = y * etat().echelle;
    pousse(ev);
}

void PousseClic(const Forme& forme, int x, int y, int bouton) {
    PousseDeplacement(forme, x, y);
    PousseAppui(forme, x, y, bouton);
    PousseRelache(forme, x, y, bouton);
}

void PousseFermeture(const Forme& forme) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = forme.idFenetre();
    ev.window.event = SDL_WINDOWEVENT_CLOSE;
    pousse(ev);
}

}  // namespace plat
