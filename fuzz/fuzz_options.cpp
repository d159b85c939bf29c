// Fuzz target: any bytes as the kept options' file and as the records' file.
// Build from the top folder: clang++ -std=c++20 -fsanitize=fuzzer,address,undefined -I. fuzz/fuzz_options.cpp
//   shell/fichierCles.cpp shell/preferences.cpp shell/palmares.cpp platform/fichiers.cpp
//   platform/ecritures.cpp; run on a copy of fuzz/corpus/options.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/palmares.h"
#include "shell/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string texte(reinterpret_cast<const char*>(data), size);
    // What the game writes reads back as what it wrote, whatever it rewrote.
    const vorn::Preferences p = vorn::DecodePreferences(texte);
    const std::string reecrit = vorn::EncodePreferences(p, texte);
    if (!vorn::DecoupeCles(reecrit) || vorn::DecodePreferences(reecrit) != p) std::abort();
    if (const auto palmares = vorn::DecodePalmares(texte)) {
        if (vorn::DecodePalmares(vorn::EncodePalmares(*palmares)) != palmares) std::abort();
    }
    return 0;
}
