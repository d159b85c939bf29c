// TCP for a battle against a friend: non-blocking sockets waited on by the pump, names resolved on a thread
// of their own, lines read within their bound, and the listening sockets of the game that waits.
#include "platform/reseau.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/horloge.h"
#include "platform/interne.h"

namespace plat {

namespace {

// Lines we have not yet handed to the system: far more than a battle ever sends at once.
constexpr size_t enAttenteMax = 64 * 1024;
// Read per pass of the pump, so that a flood does not hold the window still.
constexpr size_t lectureMaxParPasse = 64 * 1024;

// The address is written "host:port" for AF_INET and "[host]:port" otherwise, with the port turned
// back from network order.
std::string TexteSockaddr(const sockaddr* sa) {
    char hote[INET6_ADDRSTRLEN] = {};
    uint16_t port = 0;
    if (sa->sa_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(sa);
        ::inet_ntop(AF_INET, &a->sin_addr, hote, sizeof hote);
        port = ntohs(a->sin_port);
        return std::string(hote) + ":" + std::to_string(port);
    }
    const auto* a = reinterpret_cast<const sockaddr_in6*>(sa);
    ::inet_ntop(AF_INET6, &a->sin6_addr, hote, sizeof hote);
    port = ntohs(a->sin6_port);
    // Appended, not "[" + std::string: GCC 12 at -O3 warns (-Wrestrict) on the latter.
    std::string texte = "[";
    texte.append(hote).append("]:").append(std::to_string(port));
    return texte;
}

// The flags already set are kept and only O_NONBLOCK is added.
void NonBloquant(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Shots are single short lines: sent at once, not held back to fill a packet.
void SansDelai(int fd) {
    // TCP_NODELAY turns off the kernel's batching of small writes.
    const int un = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
}

// An open connection, or one being made.
class LiaisonTcp final : public Liaison {
  public:
    // longueurMax_ bounds one incoming line, its newline not counted.
    explicit LiaisonTcp(size_t longueurMax) : longueurMax_(longueurMax) {}
    // Libere closes the socket and clears the live flag, so a handler still running inside Lit
    // sees that the object is gone.
    ~LiaisonTcp() override { Libere(); }

    // An accepted socket: open at once.
    void Adopte(int fd) {
        // The peer's name is read once for autre(); if getpeername fails it stays empty. Only
        // POLLIN is watched, and Ecrit adds POLLOUT while output waits.
        fd_ = fd;
        NonBloquant(fd_);
        SansDelai(fd_);
        ouverte_ = true;
        sockaddr_storage sa{};
        socklen_t ls = sizeof sa;
        if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&sa), &ls) == 0)
            autre_ = TexteSockaddr(reinterpret_cast<const sockaddr*>(&sa));
        Surveille(POLLIN);
    }

    // Joining: the addresses of the name, tried in turn until one answers or the delay ends.
    void Commence(const AdresseReseau& a, double delai) {
        // A failure before the caller could set its handlers is told at the next pass of the pump.
        demarrage_ = true;
        // While demarrage_ holds, Echoue only records the failure, because Connecte has not yet
        // handed the object back for handlers to be set. The 1 ms interval then makes Echeance
        // report it on the next pass of the pump.
        Demarre(a, delai);
        demarrage_ = false;
        if (echecDiffere_ && delai_) delai_->setInterval(1);
    }

    void Demarre(const AdresseReseau& a, double delai) {
        // echeance_ is the absolute deadline. The timer's interval is at least 1 ms, and 2.5 s
        // gives 2500.
        echeance_ = Timer() + delai;
        // The delay wakes the pump by itself: a timer, not a poll.
        delai_ = std::make_unique<Minuterie>([this] { Echeance(); });
        delai_->setInterval(std::max(1, int(delai * 1000)));
        addrinfo indices{};
        indices.ai_socktype = SOCK_STREAM;
        indices.ai_family = AF_UNSPEC;
        const std::string port = std::to_string(a.port);
        // For a numeric host getaddrinfo answers at once, and the whole list is tried in order.
        if (EstIpv4(a.hote) || EstIpv6(a.hote)) {
            // A number resolves without asking anyone.
            indices.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
            addrinfo* r = nullptr;
            if (::getaddrinfo(a.hote.c_str(), port.c_str(), &indices, &r) != 0 || !r) {
                Echoue(FinLiaison::injoignable);
                return;
            }
            // The sockaddr bytes are copied before freeaddrinfo releases them.
            Garde(r);
            ::freeaddrinfo(r);
            Suivante();
            return;
        }
        // A name may take the resolver seconds: on a thread, which wakes the pump when it is done. The
        // shared state outlives this connection should it be dropped before the answer.
        resolution_ = std::make_shared<Resolution>();
        resolution_->fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (resolution_->fd < 0) {
            Echoue(FinLiaison::injoignable);
            return;
        }
        veilleur_ =
            std::make_unique<interne::Veilleur>(resolution_->fd, POLLIN, [this](short) { Resolue(); });
        // The host, the port and the hints are copied into the thread. The write to the eventfd
        // comes after the lock is released and wakes the pump's Veilleur, which runs Resolue on
        // the pump's thread.
        std::thread([r = resolution_, hote = a.hote, port, indices] {
            addrinfo* res = nullptr;
            const int e = ::getaddrinfo(hote.c_str(), port.c_str(), &indices, &res);
            {
                const std::lock_guard verrou(r->mutex);
                // Addresses are copied only on success; an empty list later counts as injoignable.
                if (e == 0)
                    for (addrinfo* p = res; p; p = p->ai_next)
                        r->adresses.emplace_back(reinterpret_cast<const char*>(p->ai_addr), p->ai_addrlen);
            }
            if (res) ::freeaddrinfo(res);
            const uint64_t un = 1;
            [[maybe_unused]] const ssize_t n = ::write(r->fd, &un, sizeof un);
        }).detach();
    }

    // Bytes sent before the link is open are dropped. Output queued beyond enAttenteMax (65536
    // bytes) ends the link as engorgee; surFin is told.
    void Envoie(std::string_view octets) override {
        if (!ouverte_) return;
        sortie_.append(octets);
        if (sortie_.size() > enAttenteMax) {
            Termine(FinLiaison::engorgee);
            return;
        }
        Ecrit();
    }

    // One last non-blocking send tries to pass what is queued, whatever part of it goes. The link
    // is then released without calling surFin.
    void Ferme() override {
        if (fd_ >= 0 && ouverte_ && !sortie_.empty()) [[maybe_unused]]
            const ssize_t n = ::send(fd_, sortie_.data(), sortie_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        Libere();
    }

    bool ouverte() const override { return ouverte_; }
    std::string autre() const override { return autre_; }
    uint64_t octetsEnvoyes() const override { return envoyes_; }
    uint64_t octetsRecus() const override { return recus_; }

  private:
    struct Resolution {
        std::mutex mutex;
        std::vector<std::string> adresses;  // sockaddr bytes
        int fd = -1;
        ~Resolution() {
            if (fd >= 0) ::close(fd);
        }
    };

    // Each address is kept as raw sockaddr bytes of its own length, so Suivante can cast them
    // back.
    void Garde(const addrinfo* r) {
        for (const addrinfo* p = r; p; p = p->ai_next)
            adresses_.emplace_back(reinterpret_cast<const char*>(p->ai_addr), p->ai_addrlen);
    }

    // The Veilleur goes first: the eventfd stays readable and would call Resolue again. Resetting
    // resolution_ drops only this side's share.
    void Resolue() {
        veilleur_.reset();
        {
            const std::lock_guard verrou(resolution_->mutex);
            adresses_ = resolution_->adresses;
        }
        resolution_.reset();
        if (adresses_.empty()) {
            Echoue(FinLiaison::injoignable);
            return;
        }
        Suivante();
    }

    // The next address; the last failure names the outcome (refused everywhere: nobody listens).
    void Suivante() {
        // suivante_ makes each address tried once. A connect that succeeds or returns EINPROGRESS
        // waits for POLLOUT, and Connectee judges it. The last failure names the outcome: IPv6
        // unreachable then IPv4 refused gives personne. An empty list leaves the default,
        // injoignable.
        while (suivante_ < adresses_.size()) {
            const std::string& sa = adresses_[suivante_++];
            const auto* adresse = reinterpret_cast<const sockaddr*>(sa.data());
            const int fd = ::socket(adresse->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0) {
                echec_ = FinLiaison::injoignable;
                continue;
            }
            SansDelai(fd);
            if (::connect(fd, adresse, socklen_t(sa.size())) == 0 || errno == EINPROGRESS) {
                fd_ = fd;
                Surveille(POLLOUT);
                return;
            }
            echec_ = errno == ECONNREFUSED ? FinLiaison::personne : FinLiaison::injoignable;
            ::close(fd);
        }
        Echoue(echec_);
    }

    // SO_ERROR carries the result of the non-blocking connect. On an error the socket is closed
    // and the next address is tried.
    void Connectee() {
        int erreur = 0;
        socklen_t l = sizeof erreur;
        ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &erreur, &l);
        if (erreur != 0) {
            echec_ = erreur == ECONNREFUSED ? FinLiaison::personne : FinLiaison::injoignable;
            veilleur_.reset();
            ::close(fd_);
            fd_ = -1;
            Suivante();
            return;
        }
        sockaddr_storage sa{};
        socklen_t ls = sizeof sa;
        if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&sa), &ls) == 0)
            autre_ = TexteSockaddr(reinterpret_cast<const sockaddr*>(&sa));
        // From here the link is open: the deadline timer stops, reading begins, and surOuverte
        // runs last, after every field is set.
        delai_.reset();
        ouverte_ = true;
        Surveille(POLLIN);
        Ecrit();
        if (surOuverte) surOuverte();
    }

    // A failure recorded while starting is reported first. Otherwise the timer only fails a link
    // that is still not open once the deadline has passed.
    void Echeance() {
        if (echecDiffere_) {
            const FinLiaison f = *echecDiffere_;
            echecDiffere_.reset();
            Echoue(f);
            return;
        }
        if (ouverte_ || Timer() < echeance_) return;
        Echoue(FinLiaison::injoignable);
    }

    // While starting, only the socket and its Veilleur go, and delai_ stays to carry the deferred
    // report. Otherwise the handler is copied before the call, since it may replace itself or
    // destroy this object.
    void Echoue(FinLiaison f) {
        if (demarrage_) {
            echecDiffere_ = f;
            veilleur_.reset();
            if (fd_ >= 0) ::close(fd_);
            fd_ = -1;
            return;
        }
        Libere();
        if (surFin) {
            auto fin = surFin;
            fin(f);
        }
    }

    // The new Veilleur replaces the old one, which stops watching the previous socket.
    void Surveille(short evenements) {
        veilleur_ = std::make_unique<interne::Veilleur>(fd_, evenements, [this](short r) { Pret(r); });
    }

    // Before the link opens, any readiness means the connect has finished. The flag is copied
    // because Ecrit may end the link, and surFin may destroy this object.
    void Pret(short revents) {
        if (!ouverte_) {
            Connectee();
            return;
        }
        const auto vivant = vivant_;
        if (revents & POLLOUT) {
            Ecrit();
            if (!*vivant || !ouverte_) return;
        }
        if (revents & (POLLIN | POLLHUP | POLLERR)) Lit();
    }

    // The loop sends until the queue is empty or the socket would block. EINTR retries; a return
    // of 0 or any other error ends the link as erreur. POLLOUT is watched only while output waits,
    // or the writable socket would wake the pump on every pass.
    void Ecrit() {
        while (ouverte_ && !sortie_.empty()) {
            const ssize_t n = ::send(fd_, sortie_.data(), sortie_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                envoyes_ += uint64_t(n);
                sortie_.erase(0, size_t(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            Termine(FinLiaison::erreur);
            return;
        }
        if (veilleur_) veilleur_->evenements = short(POLLIN | (sortie_.empty() ? 0 : POLLOUT));
    }

    // At most 64 KiB is read per pass, in 4096-byte reads: sixteen of them. What is left stays in
    // the socket and makes it ready again on the next pass.
    void Lit() {
        // Handlers may close or destroy us: a flag tells, without touching a freed object.
        auto vivant = vivant_;
        char tampon[4096];
        size_t lus = 0;
        while (lus < lectureMaxParPasse) {
            const ssize_t n = ::recv(fd_, tampon, sizeof tampon, MSG_DONTWAIT);
            // recv returning 0 is the peer's orderly close.
            if (n == 0) {
                Termine(FinLiaison::fermeeParAutre);
                return;
            }
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) return;
                Termine(errno == ECONNRESET ? FinLiaison::fermeeParAutre : FinLiaison::erreur);
                return;
            }
            lus += size_t(n);
            recus_ += uint64_t(n);
            for (ssize_t i = 0; i < n; ++i) {
                if (tampon[i] != '\n') {
                    // Never more than the bound of one line in memory, whatever comes.
                    if (entree_.size() >= longueurMax_) {
                        Termine(FinLiaison::ligneTropLongue);
                        return;
                    }
                    entree_ += tampon[i];
                    continue;
                }
                // The newline is dropped, and entree_ is empty before the handler runs.
                const std::string ligne = std::exchange(entree_, {});
                if (surLigne) {
                    auto f = surLigne;
                    f(ligne);
                }
                if (!*vivant || !ouverte_) return;
            }
        }
    }

    // A link already released reports nothing, so surFin is told one end at most.
    void Termine(FinLiaison f) {
        if (!ouverte_ && fd_ < 0) return;
        Libere();
        if (surFin) {
            auto fin = surFin;
            fin(f);
        }
    }

    // The old flag turns false for everyone holding it, and a fresh one serves whatever this
    // object does next. No handler is called here.
    void Libere() {
        *vivant_ = false;
        vivant_ = std::make_shared<bool>(true);
        veilleur_.reset();
        delai_.reset();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        ouverte_ = false;
    }

    size_t longueurMax_;
    int fd_ = -1;
    bool ouverte_ = false;
    std::string entree_, sortie_, autre_;
    uint64_t envoyes_ = 0, recus_ = 0;
    std::unique_ptr<interne::Veilleur> veilleur_;
    std::unique_ptr<Minuterie> delai_;
    double echeance_ = 0;
    std::vector<std::string> adresses_;
    size_t suivante_ = 0;
    FinLiaison echec_ = FinLiaison::injoignable;
    std::shared_ptr<Resolution> resolution_;
    // Shared with Lit and Pret, which keep a copy so they can tell whether a handler has released
    // or destroyed the link.
    std::shared_ptr<bool> vivant_ = std::make_shared<bool>(true);
    bool demarrage_ = false;
    // Set only while demarrage_ holds, and reported later by Echeance.
    std::optional<FinLiaison> echecDiffere_;
};

class EcouteTcp final : public Ecoute {
  public:
    explicit EcouteTcp(size_t longueurMax) : longueurMax_(longueurMax) {}
    ~EcouteTcp() override {
        veilleurs_.clear();
        for (int fd : fds_) ::close(fd);
    }
    // IPv6 is tried, then IPv4, each on a socket of its own, with a backlog of 8. Listening
    // succeeds if either one listens. The error text is given only when both fail, from the last
    // errno.
    bool Ouvre(uint16_t port, std::string* erreur) {
        int derniere = 0;
        for (const int famille : {AF_INET6, AF_INET}) {
            const int fd = ::socket(famille, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0) {
                derniere = errno;
                continue;
            }
            const int un = 1;
            // The port comes back at once after a dropped link, whatever the old connection left in
            // TIME_WAIT.
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &un, sizeof un);
            sockaddr_storage sa{};
            socklen_t l = 0;
            if (famille == AF_INET6) {
                // IPv6 alone here: IPv4 has its own socket, which a system without dual stack needs anyway.
                ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &un, sizeof un);
                auto* a = reinterpret_cast<sockaddr_in6*>(&sa);
                a->sin6_family = AF_INET6;
                a->sin6_addr = in6addr_any;
                a->sin6_port = htons(port);
                l = sizeof *a;
            } else {
                auto* a = reinterpret_cast<sockaddr_in*>(&sa);
                a->sin_family = AF_INET;
                a->sin_addr.s_addr = htonl(INADDR_ANY);
                a->sin_port = htons(port);
                l = sizeof *a;
            }
            if (::bind(fd, reinterpret_cast<sockaddr*>(&sa), l) != 0 || ::listen(fd, 8) != 0) {
                derniere = errno;
                ::close(fd);
                continue;
            }
            // With port 0 the first socket bound gets a port from the kernel, and the second is
            // bound to the same one. If IPv6 failed, IPv4 takes its own port.
            if (port == 0 && port_ == 0) {
                // Asked for any port (tests): the IPv4 socket takes the one IPv6 was given.
                sockaddr_storage b{};
                socklen_t lb = sizeof b;
                ::getsockname(fd, reinterpret_cast<sockaddr*>(&b), &lb);
                port_ = ntohs(famille == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&b)->sin6_port
                                                  : reinterpret_cast<sockaddr_in*>(&b)->sin_port);
                port = port_;
            }
            fds_.push_back(fd);
            veilleurs_.push_back(
                std::make_unique<interne::Veilleur>(fd, POLLIN, [this, fd](short) { Accepte(fd); }));
        }
        // For a fixed port, port_ reports the port that was asked for.
        if (port_ == 0) port_ = port;
        if (fds_.empty() && erreur) *erreur = std::strerror(derniere);
        return !fds_.empty();
    }
    uint16_t port() const override { return port_; }

  private:
    // Each call accepts at most one connection and returns; the others stay in the backlog and
    // keep the socket ready. A connection with no surConnexion handler is closed when l goes out
    // of scope.
    void Accepte(int fd) {
        for (int n = 0; n < 16; ++n) {
            const int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (c < 0) return;
            auto l = std::make_unique<LiaisonTcp>(longueurMax_);
            l->Adopte(c);
            if (surConnexion) {
                auto f = surConnexion;
                f(std::move(l));
            }
            // The handler may have stopped the listening: then it is gone.
            return;
        }
    }
    size_t longueurMax_;
    uint16_t port_ = 0;
    std::vector<int> fds_;
    std::vector<std::unique_ptr<interne::Veilleur>> veilleurs_;
};

}  // namespace

// An object always comes back; any failure reaches surFin at the earliest on the next pass of the
// pump.
std::unique_ptr<Liaison> Connecte(const AdresseReseau& a, size_t longueurLigneMax, double delai) {
    auto l = std::make_unique<LiaisonTcp>(longueurLigneMax);
    l->Commence(a, delai);
    return l;
}

// nullptr when neither family could listen, with erreur filled in if it is given.
std::unique_ptr<Ecoute> EcouteSur(uint16_t port, size_t longueurLigneMax, std::string* erreur) {
    auto e = std::make_unique<EcouteTcp>(longueurLigneMax);
    if (!e->Ouvre(port, erreur)) return nullptr;
    return e;
}

// Only interfaces that are up and not loopback are kept, and link-local and loopback IPv6 are
// skipped. Each family is sorted and freed of duplicates, and IPv4 comes first.
std::vector<std::string> AdressesLocales() {
    std::vector<std::string> v4, v6;
    ifaddrs* liste = nullptr;
    if (::getifaddrs(&liste) != 0) return {};
    for (const ifaddrs* i = liste; i; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP)) continue;
        char texte[INET6_ADDRSTRLEN] = {};
        if (i->ifa_addr->sa_family == AF_INET) {
            ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, texte,
                        sizeof texte);
            v4.emplace_back(texte);
        } else if (i->ifa_addr->sa_family == AF_INET6) {
            const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr;
            if (IN6_IS_ADDR_LINKLOCAL(&a) || IN6_IS_ADDR_LOOPBACK(&a)) continue;
            ::inet_ntop(AF_INET6, &a, texte, sizeof texte);
            v6.emplace_back(texte);
        }
    }
    ::freeifaddrs(liste);
    for (auto* v : {&v4, &v6}) {
        std::sort(v->begin(), v->end());
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    v4.insert(v4.end(), v6.begin(), v6.end());
    return v4;
}

// The seconds are cut to whole milliseconds: 0.0009 s becomes 0.
bool AttendReseau(double secondes) {
    return interne::VeilleurPret(int(secondes * 1000));
}

}  // namespace plat
