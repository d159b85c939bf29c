// Fuzz target: any bytes as the kept campaign's file.
// Build from the top folder: clang++ -std=c++20 -fsanitize=fuzzer,address,undefined -I.
// fuzz/fuzz_campagne.cpp
//   campaign/sauvegarde.cpp shell/fichierCles.cpp shell/palmares.cpp platform/fichiers.cpp
//   platform/ecritures.cpp; run on a copy of fuzz/corpus/campagne.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "campaign/sauvegarde.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string texte(reinterpret_cast<const char*>(data), size);
    // Whatever is taken must be a campaign the game could write: one its rules reach, written back to the
    // same campaign.
    if (const auto e = vorn::DecodeCampagne(texte)) {
        if (!vorn::Atteignable(*e)) std::abort();
        const std::string reecrit = vorn::EncodeCampagne(*e);
        if (vorn::DecodeCampagne(reecrit) != e) std::abort();
        if (e->flotteX < 0 || e->flotteX > 8 || e->flotteY < 0 || e->flotteY > 8) std::abort();
        if (e->numeroCarte < 1 || e->numeroCarte > 5) std::abort();
    }
    return 0;
}
