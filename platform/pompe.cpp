// The event pump: one thread, re-entrant DoEvents, waits that block in the OS instead of spinning, and the
// report of a wait that never ends. What each event does is decided elsewhere (entrees.cpp, clavier.cpp).
#include "platform/pompe.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/interne.h"

namespace plat {
namespace interne {

double prochaineEcheance(double jusqua) {
    Etat& e = etat();
    double t = jusqua;
    for (Minuterie* m : e.minuteries)
        if (m->enabled() && m->interval() > 0 && !m->enCours()) t = std::min(t, m->echeance());
    return std::min(t, echeanceBulle());
}

}  // namespace interne

using interne::etat;

void DoEvents() {
    interne::Etat& e = etat();
    if (const auto temps = interne::ReveilDemande()) interne::AuPremierPlan(*temps);
    interne::rendTouchesRemises();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                interne::traiteSouris(ev);
                break;
            case SDL_WINDOWEVENT:
                interne::traiteFenetre(ev);
                break;
            case SDL_KEYDOWN:
                interne::traiteClavier(ev);
                break;
            case SDL_TEXTINPUT:
                interne::traiteTexte(ev);
                break;
            default:
                break;
        }
        if (e.observateur) e.observateur();
    }
    // What the sockets brought, between the input and the ticks.
    interne::TraiteVeilleurs();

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

    interne::montreBulleDue();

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
// A socket the game never reads would hold the virtual clock at one instant for ever. What the network brings is
// not the player's input: a game waiting on its player with a friend's keep-alives coming is still stalled.
void CompteMemeInstant(interne::Etat& e) {
    static double instant = -1;
    static int fois = 0;
    fois = instant == e.tVirtuel ? fois + 1 : 1;
    instant = e.tVirtuel;
    if (fois > 100 * entreesMemeInstantMax)
        signaleInterblocage("attente sans fin : une prise réseau reste prête sans que le jeu la lise");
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
    // A key handed back is input waiting, unless it waits for the one being handled or is held back.
    if (!e.touchesRemises.empty() && !e.renduEnCours && e.touchesRetenues == 0) return;
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    // A socket with something to read is an event: the virtual clock never jumps past it.
    if (interne::VeilleurPret()) {
        if (e.virtuel) CompteMemeInstant(e);
        return;
    }
    const double cible = interne::prochaineEcheance(jusqua);
    if (!e.virtuel) {
        const double reste = cible - Timer();
        if (reste <= 0) return;
        const int ms = std::isinf(reste) ? -1 : int(std::ceil(reste * 1000.0));
        if (interne::AttendEcranX(ms)) return;
        // Without X to wait on with the sockets, SDL's queue is looked at again every 10 ms while they are open.
        if (interne::VeilleursActifs()) {
            interne::VeilleurPret(ms < 0 ? 10 : std::min(ms, 10));
            return;
        }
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
        // What a scripted friend wrote is read before the clock moves.
        if (interne::VeilleurPret()) {
            CompteMemeInstant(e);
            return;
        }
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

void DefinitJoueur(std::function<void()> joueur) { etat().joueur = std::move(joueur); }
void DefinitObservateur(std::function<void()> observateur) { etat().observateur = std::move(observateur); }
void DefinitLimiteAttente(double secondes) { etat().limiteAttente = secondes; }

}  // namespace plat
