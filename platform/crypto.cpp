// libsodium through the dynamic loader, on the first hash or draw: neither it nor its loading is on the way
// to the intro, and a game that never plays over the network never maps it.
#include "platform/crypto.h"

#include <dlfcn.h>
#include <sodium.h>

#include <mutex>
#include <optional>
#include <string>

namespace plat {

namespace {

struct Sodium {
    decltype(&sodium_init) init;
    decltype(&crypto_hash_sha256_init) initHash;
    decltype(&crypto_hash_sha256_update) ajoute;
    decltype(&crypto_hash_sha256_final) termine;
    decltype(&randombytes_buf) aleatoire;
};

std::optional<Sodium> charge;
std::string raisonEchec;
std::function<void(std::span<uint8_t>)> sourceTests;
std::once_flag une;

template <class F>
bool lie(void* b, F& f, const char* nom) {
    f = reinterpret_cast<F>(::dlsym(b, nom));
    if (!f) raisonEchec = std::string("libsodium sans ") + nom;
    return f != nullptr;
}

void Charge() {
    // The soname of Debian's libsodium23; kept loaded to the end of the process.
    void* b = ::dlopen("libsodium.so.23", RTLD_NOW | RTLD_LOCAL);
    if (!b) {
        const char* e = ::dlerror();
        raisonEchec = std::string("bibliothèque libsodium introuvable : ") + (e ? e : "?");
        return;
    }
    Sodium s{};
    if (!lie(b, s.init, "sodium_init") || !lie(b, s.initHash, "crypto_hash_sha256_init") ||
        !lie(b, s.ajoute, "crypto_hash_sha256_update") || !lie(b, s.termine, "crypto_hash_sha256_final") ||
        !lie(b, s.aleatoire, "randombytes_buf"))
        return;
    // 1: already initialised elsewhere in the process, which is as good.
    if (s.init() < 0) {
        raisonEchec = "libsodium ne s'initialise pas";
        return;
    }
    charge = s;
}

const Sodium& Bibliotheque() {
    std::call_once(une, Charge);
    if (!charge) throw ErreurCrypto(raisonEchec);
    return *charge;
}

}  // namespace

Empreinte Sha256(std::initializer_list<std::span<const uint8_t>> morceaux) {
    const Sodium& s = Bibliotheque();
    crypto_hash_sha256_state etat;
    s.initHash(&etat);
    for (const auto& m : morceaux) s.ajoute(&etat, m.data(), m.size());
    Empreinte e{};
    s.termine(&etat, e.data());
    return e;
}

void OctetsAleatoires(std::span<uint8_t> octets) {
    if (sourceTests) return sourceTests(octets);
    Bibliotheque().aleatoire(octets.data(), octets.size());
}

void RemplaceOctetsAleatoires(std::function<void(std::span<uint8_t>)> source) {
    sourceTests = std::move(source);
}

bool CryptoDisponible(std::string* raison) {
    try {
        Bibliotheque();
        return true;
    } catch (const ErreurCrypto& e) {
        if (raison) *raison = e.what();
        return false;
    }
}

}  // namespace plat
