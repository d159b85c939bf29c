// The scripted friend: plain sockets on the loopback and the game's own session for its honest lines.
#include "tests/pair.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <utility>

namespace vorn::test {

// Each row string needs at least nine characters. Any character other than '.' is read as a digit:
// rangs[1] = "..3......" sets d[11] to 3.
Disposition FlotteDe(const std::vector<std::string>& rangs) {
    Disposition d{};
    for (size_t y = 0; y < 9; ++y)
        for (size_t x = 0; x < 9; ++x) d[9 * y + x] = rangs[y][x] == '.' ? 0 : int8_t(rangs[y][x] - '0');
    return d;
}

// Index i is the cell (i % 9, i / 9); for example i = 20 gives (2, 2).
std::vector<Cellule> CasesNavires(const Disposition& d) {
    std::vector<Cellule> v;
    for (int32_t i = 0; i < 81; ++i)
        if (d[size_t(i)] > 0) v.push_back({i % 9, i / 9});
    return v;
}

std::vector<Cellule> CasesEau(const Disposition& d) {
    std::vector<Cellule> v;
    for (int32_t i = 0; i < 81; ++i)
        if (d[size_t(i)] == 0) v.push_back({i % 9, i / 9});
    return v;
}

// Only the host gets a code. The filler writes 77, 78, … and its counter carries over from call to
// call, so the bytes the session draws are the same in every run.
Pair::Pair(Role role, Disposition flotte, std::string version, bool ipv6)
    : seance(role, std::move(version), role == Role::hote ? "PQRS23" : "",
             [n = uint8_t(77)](std::span<uint8_t> o) mutable {
                 for (uint8_t& b : o) b = n++;
             }),
      role_(role),
      flotte_(flotte) {
    if (role != Role::hote) return;
    // The listener is non-blocking, so accept4 in Tourne returns at once when no game is waiting.
    ecoute_ = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_storage sa{};
    socklen_t l = 0;
    if (ipv6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&sa);
        a->sin6_family = AF_INET6;
        a->sin6_addr = in6addr_loopback;
        l = sizeof *a;
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&sa);
        a->sin_family = AF_INET;
        a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        l = sizeof *a;
    }
    // sa is zeroed, so the port is 0 and the system picks a free one; getsockname then reads back
    // which one.
    if (::bind(ecoute_, reinterpret_cast<sockaddr*>(&sa), l) != 0 || ::listen(ecoute_, 4) != 0)
        throw std::runtime_error("le pair n'écoute pas");
    ::getsockname(ecoute_, reinterpret_cast<sockaddr*>(&sa), &l);
    port_ = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&sa)->sin6_port
                       : reinterpret_cast<sockaddr_in*>(&sa)->sin_port);
}

Pair::~Pair() {
    if (fd_ >= 0) ::close(fd_);
    if (ecoute_ >= 0) ::close(ecoute_);
}

// A failed connect leaves connecte() false, with no exception. When bonjour is set, only that raw
// line is sent and the session is never told it is connected.
void Pair::Joint(uint16_t port, bool ipv6) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int r;
    if (ipv6) {
        sockaddr_in6 a{};
        a.sin6_family = AF_INET6;
        a.sin6_addr = in6addr_loopback;
        a.sin6_port = htons(port);
        r = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    } else {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        r = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    if (r != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    const int un = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    fermeParJeu = false;
    entree_.clear();
    if (bonjour) {
        Ecrit(*bonjour + "\n");
        return;
    }
    seance.Connectee();
    Envoie();
}

void Pair::Rejoint(uint16_t port) {
    Joint(port);
}

// Clearing accueilli_ makes a host run the next connection's first lines through Accueille again.
void Pair::Coupe() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    accueilli_ = false;
    entree_.clear();
    seance.Coupee();
}

void Pair::Brut(const std::string& octets) {
    Ecrit(octets);
}

// derniere_ moves even after a partial write; it is the base for the four-second keep-alive in
// Tourne.
void Pair::Ecrit(const std::string& octets) {
    if (fd_ < 0) return;
    size_t fait = 0;
    // A game that closes at its bound reads no more: after a second without room, the rest is dropped.
    while (fait < octets.size()) {
        const ssize_t n =
            ::send(fd_, octets.data() + fait, octets.size() - fait, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            fait += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 1000) > 0) continue;
        }
        break;
    }
    octetsEnvoyes += fait;
    derniere_ = maintenant_;
}

// When muet, the session's lines are still taken and each one is thrown away; a filter's nullopt
// drops only that line.
void Pair::Envoie() {
    for (const std::string& l : seance.LignesAEnvoyer()) {
        if (muet) continue;
        if (filtre) {
            const auto autre = filtre(l);
            if (autre) Ecrit(*autre);
        } else {
            Ecrit(l);
        }
    }
}

// A partial line stays in entree_ until the next read. Any other negative return ends this pass,
// and the next Tourne reads again.
void Pair::Lit() {
    char tampon[4096];
    for (;;) {
        const ssize_t n = ::recv(fd_, tampon, sizeof tampon, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            fermeParJeu = true;
            ::close(fd_);
            fd_ = -1;
            accueilli_ = false;
            seance.Coupee();
            return;
        }
        if (n < 0) return;
        octetsRecus += size_t(n);
        for (ssize_t i = 0; i < n; ++i) {
            if (tampon[i] != '\n') {
                entree_ += tampon[i];
                continue;
            }
            const std::string ligne = std::exchange(entree_, {});
            recues.push_back(ligne);
            // A host's lines that do not parse before the greeting are kept in recues but not
            // answered. A reply the filter drops writes "".
            if (role_ == Role::hote && !accueilli_) {
                const Lecture l = LitMessage(ligne);
                if (!l.message) continue;
                const Seance::Reponse r = seance.Accueille(*l.message);
                if (!muet) Ecrit(filtre ? filtre(r.ligne).value_or("") : r.ligne);
                accueilli_ = r.acceptee;
                continue;
            }
            seance.Recoit(ligne);
        }
    }
}

// Each call runs in order: accept, read, rematch, ready, aim, fire, send, keep-alive. With visee
// 0.5 and a turn starting at 10.0, the shot goes at the first call where maintenant is at least
// 10.5.
void Pair::Tourne(double maintenant) {
    maintenant_ = maintenant;
    if (fd_ < 0 && ecoute_ >= 0 && accepte) {
        const int c = ::accept4(ecoute_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c >= 0) {
            fd_ = c;
            const int un = 1;
            ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
            fermeParJeu = false;
            derniere_ = maintenant;
        }
    }
    if (fd_ < 0) return;
    Lit();
    // Lit closes the socket when the game hangs up, so nothing is sent after that.
    if (fd_ < 0) return;
    if (revanche && seance.phase() == Seance::Phase::finie) {
        revanche = false;
        seance.Revanche();
    }
    if (pretAuto && seance.phase() == Seance::Phase::preparation && !seance.notrePret()) seance.Pret(flotte_);
    if (!seance.NotreTour()) tourDepuis_.reset();
    if (seance.NotreTour() && !tourDepuis_) tourDepuis_ = maintenant;
    if (seance.NotreTour() && !tirs.empty() && maintenant - *tourDepuis_ >= visee) {
        seance.Tire(tirs.front());
        tirs.pop_front();
        tourDepuis_.reset();
    }
    Envoie();
    // A keep-alive goes out once four seconds pass with nothing written.
    if (!muet && seance.enLigne() && maintenant - derniere_ >= 4) {
        seance.Veille();
        Envoie();
    }
}

}  // namespace vorn::test
