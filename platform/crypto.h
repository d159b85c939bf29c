// SHA-256 and the system's cryptographic randomness, from libsodium loaded at first use.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plat {

using Empreinte = std::array<uint8_t, 32>;

// libsodium could not be loaded: network play cannot promise fairness without it.
class ErreurCrypto : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// SHA-256 of the bytes, in the order given. Throws ErreurCrypto.
Empreinte Sha256(std::initializer_list<std::span<const uint8_t>> morceaux);
// The system's cryptographic generator fills the bytes. Throws ErreurCrypto.
void OctetsAleatoires(std::span<uint8_t> octets);
// Loads the library now; false and why in *raison when it cannot.
bool CryptoDisponible(std::string* raison = nullptr);
// In tests: the random bytes come from this function instead (an empty one gives the system's back), so that
// a scenario knows who the draw sends first. Hashes are libsodium's all the same.
void RemplaceOctetsAleatoires(std::function<void(std::span<uint8_t>)> source);

inline std::span<const uint8_t> Octets(std::string_view s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace plat
