// Games waiting on the local network, announced and found by DNS-SD through the desktop's own service (the
// Avahi daemon). The client library is loaded at first use, on a thread of its own; without a daemon nothing
// is announced, nothing is found, and nothing fails.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

inline constexpr const char* typeServiceJeu = "_quelvorn._tcp";

// Announces this machine's game on the port while it lives.
class Annonce {
  public:
    virtual ~Annonce() = default;
};
std::unique_ptr<Annonce> AnnonceJeu(uint16_t port);

struct PartieAnnoncee {
    std::string nom;      // the service's name: the game and the machine
    std::string machine;  // its host name (".local")
    std::string adresse;  // as LitAdresse reads it: IPv6 in brackets, with the port
    uint16_t port = 0;
    bool operator==(const PartieAnnoncee&) const = default;
};

// Finds the games announced while it lives; the handler runs inside DoEvents when the list changed.
class Recherche {
  public:
    virtual ~Recherche() = default;
    std::function<void()> surChangement;
    virtual std::vector<PartieAnnoncee> parties() const = 0;
};
std::unique_ptr<Recherche> RechercheJeux();

}  // namespace plat
