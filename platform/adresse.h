// Addresses as a player types them and reads them back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Where to join a friend: a name or an address (IPv6 without its brackets), and a port.
struct AdresseReseau {
    std::string hote;
    uint16_t port = 0;
    bool operator==(const AdresseReseau&) const = default;
};
// "address" or "address:port": IPv4, IPv6 in brackets ("[::1]:62002"; bare, without a port, also taken), or a
// host name. nullopt when malformed, the port out of 1..65535 included.
std::optional<AdresseReseau> LitAdresse(std::string_view texte, uint16_t portParDefaut);
// As a player types it back: IPv6 in brackets.
std::string TexteAdresse(const AdresseReseau& a);

// A numeric address, without brackets.
bool EstIpv4(std::string_view h);
bool EstIpv6(std::string_view h);

}  // namespace plat
