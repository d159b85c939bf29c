// Fuzz target: any bytes as the settings file's content.
// Build from the top folder: clang++ -std=c++20 -fsanitize=fuzzer,address,undefined -I.
//   fuzz/fuzz_reglage.cpp shell/lecteurReglage.cpp; run on a copy of fuzz/corpus/reglage.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "shell/lecteurReglage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const auto valeur = vorn::LitNombreReglage(in);
    // A number that was read is followed by a separator or the end, which is left unread.
    if (valeur) {
        const int suivant = in.peek();
        if (suivant != std::char_traits<char>::eof() && suivant != ',' && suivant != ' ' && suivant != '\t' &&
            suivant != '\r' && suivant != '\n') {
            std::abort();
        }
    }
    return 0;
}
