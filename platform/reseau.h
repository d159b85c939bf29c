// The network: listening, connecting without freezing the window, lines read within a bound, this machine's
// addresses. Every socket is waited on by the event pump with the X connection, never polled; what arrives is
// handed over inside DoEvents.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adresse.h"

namespace plat {

// Why a connection ended or never was.
enum class FinLiaison : uint8_t {
    fermeeParAutre,   // the other side closed (or was killed: the system closes for it)
    erreur,           // reset, unreachable, any other failure of an open connection
    ligneTropLongue,  // a line past the bound: read no further
    engorgee,         // the other side reads nothing and our lines pile up
    personne,         // joining: nobody listens there (refused)
    injoignable,      // joining: no route, no network, the name unknown, or no answer within the delay
};

// One TCP connection carrying lines. Its handlers run inside DoEvents; any of them may destroy it.
class Liaison {
  public:
    virtual ~Liaison() = default;
    // A line without its '\n', once whole; never longer than the bound.
    std::function<void(std::string_view)> surLigne;
    // The connection is open (joining: it was not yet).
    std::function<void()> surOuverte;
    // The connection is gone; nothing more comes.
    std::function<void(FinLiaison)> surFin;
    // Queued and written as the socket takes it; nothing once closed.
    virtual void Envoie(std::string_view octets) = 0;
    // Writes what is queued (without waiting) and closes.
    virtual void Ferme() = 0;
    virtual bool ouverte() const = 0;
    // "address:port" of the other side, once open.
    virtual std::string autre() const = 0;
    virtual uint64_t octetsEnvoyes() const = 0;
    virtual uint64_t octetsRecus() const = 0;
};

// Joins a friend: the name resolved and the connection made in the background, within `delai` seconds, each
// address the name has tried in turn. surOuverte or surFin(personne / injoignable) tells the outcome.
std::unique_ptr<Liaison> Connecte(const AdresseReseau& a, size_t longueurLigneMax, double delai);

// Waits for friends on a port, IPv4 and IPv6, for as long as it lives.
class Ecoute {
  public:
    virtual ~Ecoute() = default;
    // A new connection, already open; the handler takes it (or lets it go, which closes it).
    std::function<void(std::unique_ptr<Liaison>)> surConnexion;
    virtual uint16_t port() const = 0;
};
// Null when neither IPv4 nor IPv6 can listen on the port; why in *erreur.
std::unique_ptr<Ecoute> EcouteSur(uint16_t port, size_t longueurLigneMax, std::string* erreur = nullptr);

// This machine's addresses a friend can reach, IPv4 first: neither the loopback nor IPv6's link-local ones
// (they need an interface name to be typed).
std::vector<std::string> AdressesLocales();

// In tests: waits up to `secondes` of real time for a socket the pump watches to have something (data, a
// connection, a close); true when one has.
bool AttendReseau(double secondes);

}  // namespace plat
