// DNS-SD through libavahi-client, loaded with the dynamic loader the first time a game is announced or looked
// for: neither it nor D-Bus are on the way to the intro. Each announcement or search runs Avahi's own thread;
// what it finds reaches the pump through an eventfd, and the pump never waits on Avahi.
#include "platform/dnssd.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/address.h>
#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/thread-watch.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/interne.h"

namespace plat {

namespace {

// Function pointers taken from the two libraries. They are typed from the headers' declarations,
// so every call is checked as if the library were linked.
struct Avahi {
    decltype(&avahi_threaded_poll_new) pollNouveau;
    decltype(&avahi_threaded_poll_get) pollApi;
    decltype(&avahi_threaded_poll_start) pollDemarre;
    decltype(&avahi_threaded_poll_stop) pollArrete;
    decltype(&avahi_threaded_poll_free) pollLibere;
    decltype(&avahi_alternative_service_name) autreNom;
    decltype(&avahi_address_snprint) texteAdresse;
    decltype(&avahi_free) libere;
    decltype(&avahi_client_new) client;
    decltype(&avahi_client_free) clientLibere;
    decltype(&avahi_client_get_host_name) nomMachine;
    decltype(&avahi_entry_group_new) groupe;
    decltype(&avahi_entry_group_add_service) service;
    decltype(&avahi_entry_group_commit) valide;
    decltype(&avahi_entry_group_reset) vide;
    decltype(&avahi_service_browser_new) parcours;
    decltype(&avahi_service_resolver_new) resolveur;
    decltype(&avahi_service_resolver_free) resolveurLibere;
};

std::mutex mutexChargement;
std::optional<Avahi> avahi;
bool essaye = false;

template <class F>
bool Lie(void* b, F& f, const char* nom) {
    f = reinterpret_cast<F>(::dlsym(b, nom));
    return f != nullptr;
}

// On the worker thread; kept loaded to the end of the process.
const Avahi* Charge() {
    const std::lock_guard verrou(mutexChargement);
    // Only the first call tries to load. Each later worker gets the same result, including a
    // failure, without calling dlopen again.
    if (essaye) return avahi ? &*avahi : nullptr;
    essaye = true;
    void* commun = ::dlopen("libavahi-common.so.3", RTLD_NOW | RTLD_LOCAL);
    void* client = ::dlopen("libavahi-client.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!commun || !client) return nullptr;
    Avahi a{};
    if (!Lie(commun, a.pollNouveau, "avahi_threaded_poll_new") ||
        !Lie(commun, a.pollApi, "avahi_threaded_poll_get") ||
        !Lie(commun, a.pollDemarre, "avahi_threaded_poll_start") ||
        !Lie(commun, a.pollArrete, "avahi_threaded_poll_stop") ||
        !Lie(commun, a.pollLibere, "avahi_threaded_poll_free") ||
        !Lie(commun, a.autreNom, "avahi_alternative_service_name") ||
        !Lie(commun, a.texteAdresse, "avahi_address_snprint") || !Lie(commun, a.libere, "avahi_free") ||
        !Lie(client, a.client, "avahi_client_new") || !Lie(client, a.clientLibere, "avahi_client_free") ||
        !Lie(client, a.nomMachine, "avahi_client_get_host_name") ||
        !Lie(client, a.groupe, "avahi_entry_group_new") ||
        !Lie(client, a.service, "avahi_entry_group_add_service") ||
        !Lie(client, a.valide, "avahi_entry_group_commit") ||
        !Lie(client, a.vide, "avahi_entry_group_reset") ||
        !Lie(client, a.parcours, "avahi_service_browser_new") ||
        !Lie(client, a.resolveur, "avahi_service_resolver_new") ||
        !Lie(client, a.resolveurLibere, "avahi_service_resolver_free"))
        return nullptr;
    // The table is published only once every symbol was found, so a_ is either complete or null.
    avahi = a;
    return &*avahi;
}

// What the worker thread and the game share: the worker's life, and what it found.
struct Partage {
    std::mutex mutex;
    std::condition_variable cv;
    // arret is set by the game side to stop the worker. fini is set by the worker when it has let
    // everything go.
    bool arret = false;
    bool fini = false;
    std::vector<PartieAnnoncee> parties;
    // This stays -1 when eventfd could not be made; the search then never registers a watcher.
    int eventfd = -1;
    ~Partage() {
        if (eventfd >= 0) ::close(eventfd);
    }
    void Reveille() {
        // Adding 1 makes the eventfd readable, which wakes the pump. Several wakes before one read
        // merge into a single call of the handler.
        const uint64_t un = 1;
        [[maybe_unused]] const ssize_t n = ::write(eventfd, &un, sizeof un);
    }
};

// Runs on the worker thread: the client, its announcement or its browser, until asked to stop.
class Travail {
  public:
    Travail(std::shared_ptr<Partage> p, uint16_t port, bool annonce)
        : partage_(std::move(p)), port_(port), annonce_(annonce) {}

    void operator()() {
        a_ = Charge();
        // fini is set whether or not the library loaded, so the game side's wait ends in either
        // case.
        if (a_) Tourne();
        const std::lock_guard verrou(partage_->mutex);
        partage_->fini = true;
        partage_->cv.notify_all();
    }

  private:
    void Tourne() {
        poll_ = a_->pollNouveau();
        if (!poll_) return;
        int erreur = 0;
        // Without a daemon this fails at once (no AVAHI_CLIENT_NO_FAIL): silently, nothing is announced.
        AvahiClient* c =
            a_->client(a_->pollApi(poll_), AvahiClientFlags(0), &Travail::SurClient, this, &erreur);
        // SurClient may already have stored this client from inside avahi_client_new. On failure c
        // is null and nothing runs.
        client_ = c;
        if (client_ && a_->pollDemarre(poll_) >= 0) {
            std::unique_lock verrou(partage_->mutex);
            // The callbacks run on the threaded poll's own thread; this thread only sleeps here
            // until arret.
            partage_->cv.wait(verrou, [this] { return partage_->arret; });
            verrou.unlock();
            // The poll is stopped before the client is freed, so no callback runs on objects being
            // freed.
            a_->pollArrete(poll_);
        }
        // Frees its groups, browsers and resolvers with it.
        if (client_) a_->clientLibere(client_);
        a_->pollLibere(poll_);
    }

    static void SurClient(AvahiClient* c, AvahiClientState etat, void* moi) {
        auto* t = static_cast<Travail*>(moi);
        // Called the first time from inside avahi_client_new, before it returns the client.
        t->client_ = c;
        // In the running state the client either announces or opens the browser, and the browser
        // is made only once. A client that comes back to running announces again.
        if (etat != AVAHI_CLIENT_S_RUNNING) return;
        if (t->annonce_)
            t->Annonce(c);
        else if (!t->parcours_)
            t->parcours_ = t->a_->parcours(c, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, typeServiceJeu, nullptr,
                                           AvahiLookupFlags(0), &Travail::SurService, t);
    }

    void Annonce(AvahiClient* c) {
        if (!groupe_) groupe_ = a_->groupe(c, &Travail::SurGroupe, this);
        if (!groupe_) return;
        if (nom_.empty()) {
            const char* machine = a_->nomMachine(c);
            nom_ = std::string("QuelVorn sur ") + (machine ? machine : "?");
            // 63 bytes is the limit of one DNS label. The name is built once, then kept across
            // reconnections and collisions.
            if (nom_.size() > 63) nom_.resize(63);
        }
        // The group is emptied first, so announcing again does not add the service twice. It is
        // committed only when the add succeeded.
        a_->vide(groupe_);
        if (a_->service(groupe_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0), nom_.c_str(),
                        typeServiceJeu, nullptr, nullptr, port_, "protocole=1",
                        static_cast<const char*>(nullptr)) >= 0)
            a_->valide(groupe_);
    }

    static void SurGroupe(AvahiEntryGroup* g, AvahiEntryGroupState etat, void* moi) {
        auto* t = static_cast<Travail*>(moi);
        if (etat != AVAHI_ENTRY_GROUP_COLLISION) return;
        // Another game of the same name on the network: the next name Avahi proposes.
        char* autre = t->a_->autreNom(t->nom_.c_str());
        // When Avahi proposes no name, the old one is tried again.
        if (autre) {
            t->nom_ = autre;
            t->a_->libere(autre);
        }
        t->groupe_ = g;
        t->a_->vide(g);
        if (t->a_->service(g, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, AvahiPublishFlags(0), t->nom_.c_str(),
                           typeServiceJeu, nullptr, nullptr, t->port_, "protocole=1",
                           static_cast<const char*>(nullptr)) >= 0)
            t->a_->valide(g);
    }

    static void SurService(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocole,
                           AvahiBrowserEvent evenement, const char* nom, const char* type,
                           const char* domaine, AvahiLookupResultFlags, void* moi) {
        auto* t = static_cast<Travail*>(moi);
        if (evenement == AVAHI_BROWSER_NEW) {
            // A resolver per service found, freed when it answers.
            t->a_->resolveur(t->client_, interface, protocole, nom, type, domaine, AVAHI_PROTO_UNSPEC,
                             AvahiLookupFlags(0), &Travail::SurResolu, t);
        } else if (evenement == AVAHI_BROWSER_REMOVE && nom) {
            const std::lock_guard verrou(t->partage_->mutex);
            // Every entry of that name goes, whatever interface or protocol reported the removal.
            std::erase_if(t->partage_->parties, [nom](const PartieAnnoncee& p) { return p.nom == nom; });
            t->partage_->Reveille();
        }
    }

    static void SurResolu(AvahiServiceResolver* r, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent evenement,
                          const char* nom, const char*, const char*, const char* machine,
                          const AvahiAddress* a, uint16_t port, AvahiStringList*, AvahiLookupResultFlags,
                          void* moi) {
        auto* t = static_cast<Travail*>(moi);
        if (evenement == AVAHI_RESOLVER_FOUND && a && nom) {
            char texte[AVAHI_ADDRESS_STR_MAX] = {};
            t->a_->texteAdresse(texte, sizeof texte, a);
            PartieAnnoncee p{nom, machine ? machine : "", {}, port};
            const std::string hote(texte);
            // An IPv6 text holds colons, so it goes in brackets and the last colon always parts
            // host from port, as in "[host]:4000". An IPv4 text is followed directly by ":4000".
            p.adresse =
                (hote.find(':') != std::string::npos ? "[" + hote + "]" : hote) + ":" + std::to_string(port);
            const std::lock_guard verrou(t->partage_->mutex);
            auto& v = t->partage_->parties;
            // An identical result changes nothing and wakes nobody. A result that differs in any
            // field replaces that name's line and moves it to the end.
            if (std::find(v.begin(), v.end(), p) == v.end()) {
                // One line per game, whichever of its addresses answered first.
                std::erase_if(v, [&p](const PartieAnnoncee& q) { return q.nom == p.nom; });
                v.push_back(std::move(p));
                t->partage_->Reveille();
            }
        }
        t->a_->resolveurLibere(r);
    }

    std::shared_ptr<Partage> partage_;
    uint16_t port_;
    bool annonce_;
    // a_ stays null when loading failed. groupe_ and parcours_ are made once and freed with the
    // client.
    const Avahi* a_ = nullptr;
    AvahiThreadedPoll* poll_ = nullptr;
    AvahiClient* client_ = nullptr;
    AvahiEntryGroup* groupe_ = nullptr;
    AvahiServiceBrowser* parcours_ = nullptr;
    std::string nom_;
};

// The worker's owner on the game's side: it lets the worker go without ever waiting long for it.
class Travailleur {
  public:
    Travailleur(uint16_t port, bool annonce) : partage_(std::make_shared<Partage>()) {
        // The eventfd is non-blocking, so the watcher's read never stalls the pump.
        partage_->eventfd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        // The thread holds its own shared_ptr to Partage. If the worker outlives the Travailleur,
        // the state it writes into still exists.
        std::thread([p = partage_, port, annonce] { Travail(p, port, annonce)(); }).detach();
    }
    // This asks the worker to stop and waits at most 200 ms for fini. A worker still running after
    // that finishes alone.
    ~Travailleur() {
        std::unique_lock verrou(partage_->mutex);
        partage_->arret = true;
        partage_->cv.notify_all();
        // A daemon that answers takes milliseconds to let go; one that hangs is not waited for.
        partage_->cv.wait_for(verrou, std::chrono::milliseconds(200), [this] { return partage_->fini; });
    }
    Travailleur(const Travailleur&) = delete;
    Travailleur& operator=(const Travailleur&) = delete;
    const std::shared_ptr<Partage>& partage() const { return partage_; }

  private:
    std::shared_ptr<Partage> partage_;
};

class AnnonceAvahi final : public Annonce {
  public:
    // The game stays announced for as long as this object lives. Destroying it stops the worker,
    // which frees the client and its group.
    explicit AnnonceAvahi(uint16_t port) : t_(port, true) {}

  private:
    Travailleur t_;
};

class RechercheAvahi final : public Recherche {
  public:
    RechercheAvahi() : t_(0, false) {
        const auto& p = t_.partage();
        // Without an eventfd there is no watcher: surChangement is never called, but parties()
        // still answers.
        if (p->eventfd >= 0)
            veilleur_ = std::make_unique<interne::Veilleur>(p->eventfd, POLLIN, [this](short) {
                uint64_t n = 0;
                // Reading resets the counter, so the eventfd is readable again only after the next
                // change.
                [[maybe_unused]] const ssize_t lu = ::read(t_.partage()->eventfd, &n, sizeof n);
                if (surChangement) {
                    // The handler runs from a copy, so it may replace surChangement while it runs.
                    auto f = surChangement;
                    f();
                }
            });
    }
    std::vector<PartieAnnoncee> parties() const override {
        // The Avahi thread changes the list, so the copy is taken under the lock.
        const std::lock_guard verrou(t_.partage()->mutex);
        return t_.partage()->parties;
    }

  private:
    Travailleur t_;
    // Declared after t_, so it is destroyed first: the watcher is gone before the worker is told
    // to stop.
    std::unique_ptr<interne::Veilleur> veilleur_;
};

}  // namespace

// This returns at once. Loading the library and reaching the daemon happen later on the worker
// thread, so no failure shows here.
std::unique_ptr<Annonce> AnnonceJeu(uint16_t port) {
    return std::make_unique<AnnonceAvahi>(port);
}

std::unique_ptr<Recherche> RechercheJeux() {
    return std::make_unique<RechercheAvahi>();
}

}  // namespace plat
