// Fuzz target: any bytes as a map file, then the set-up on whatever map passes the check.
// Build from the top folder: clang++ -std=c++20 -fsanitize=fuzzer,address,undefined -I.
//   fuzz/fuzz_carte.cpp campaign/lecteurCarte.cpp campaign/placementCarte.cpp
// and run it on a copy of fuzz/corpus/carte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "campaign/lecteurCarte.h"
#include "campaign/placementCarte.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string texte(reinterpret_cast<const char*>(data), size);
    const auto lu = vorn::LitCarte(std::string_view(texte));

    // The stream and the text readers must agree on every input.
    std::istringstream in(texte);
    const auto luFlux = vorn::LitCarte(in);
    if (lu.index() != luFlux.index()) std::abort();
    const auto* carte = std::get_if<vorn::Carte>(&lu);
    if (carte == nullptr) return 0;
    if (*carte != std::get<vorn::Carte>(luFlux)) std::abort();

    if (vorn::VerifieCarte(*carte)) return 0;
    vorn::Carte placee = *carte;
    std::minstd_rand generateur(static_cast<uint32_t>(size));
    std::uniform_real_distribution<double> uniforme;
    const auto p = vorn::PlaceElementsCarte(placee, [&] { return uniforme(generateur); });
    if (placee[p.amiralX][p.amiralY] != 8 || placee[p.flotteX][p.flotteY] != 1) std::abort();
    for (const auto& colonne : placee) {
        for (const int32_t code : colonne) {
            if (code == 9) std::abort();
        }
    }
    return 0;
}
