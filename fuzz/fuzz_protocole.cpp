// Fuzz target: any bytes as what a friend's game sends, cut into lines, to a host and to a guest at every
// point of a battle. Nothing may crash, hang or grow without bound, and a session that takes a line is
// still in a state a battle can reach.
// Build from the top folder: clang++ -std=c++20 -fsanitize=fuzzer,address,undefined -I.
// fuzz/fuzz_protocole.cpp
//   core/protocole.cpp core/seance.cpp platform/crypto.cpp; run on a copy of fuzz/corpus/protocole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/seance.h"

namespace {

using namespace vorn;

const Disposition flotte = [] {
    Disposition d{};
    const char* rangs[9] = {"11111....", ".........", "2222.....", ".........", "333......",
                            ".........", "44.......", ".........", "55......."};
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) d[size_t(9 * y + x)] = rangs[y][x] == '.' ? 0 : int8_t(rangs[y][x] - '0');
    return d;
}();

void Verifie(bool vrai) {
    if (!vrai) std::abort();
}

// What a battle can reach, whatever was read.
void Coherente(const Seance& s) {
    Verifie(s.nosTirs().size() <= 81 && s.leursTirs().size() <= 81);
    int touches = 0;
    for (const TirJoue& t : s.leursTirs()) touches += t.issue != Issue::eau;
    Verifie(touches <= 16);
    if (s.phase() == Seance::Phase::bataille) Verifie(s.nousDabord().has_value());
    Verifie(s.code().empty() || CodeValide(s.code()));
    const size_t aEnvoyer = const_cast<Seance&>(s).LignesAEnvoyer().size();
    Verifie(aEnvoyer < 200);
}

void Nourrit(Seance& s, std::string_view octets, bool hote) {
    bool accueilli = !hote;
    for (size_t debut = 0; debut <= octets.size();) {
        size_t fin = octets.find('\n', debut);
        if (fin == std::string_view::npos) fin = octets.size();
        const std::string_view ligne = octets.substr(debut, fin - debut);
        debut = fin + 1;
        if (!accueilli) {
            // The first line of a connection goes to the greeting.
            const Lecture l = LitMessage(ligne);
            if (!l.message) return;
            if (l.message->type != TypeMessage::bonjour) return;
            accueilli = s.Accueille(*l.message).acceptee;
            if (!accueilli) return;
            continue;
        }
        const bool garde = s.Recoit(ligne);
        while (s.Evenement()) {
        }
        Coherente(s);
        if (!garde) return;
        // Our side plays whenever it may, so that every phase is reached.
        if (s.phase() == Seance::Phase::preparation && !s.notrePret()) s.Pret(flotte);
        if (s.NotreTour()) s.Tire({int32_t(debut % 9), int32_t((debut / 9) % 9)});
        if (s.phase() == Seance::Phase::finie) s.Revanche();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view octets(reinterpret_cast<const char*>(data), size);
    uint8_t n = 0;
    const auto aleatoire = [&n](std::span<uint8_t> o) {
        for (uint8_t& b : o) b = n++;
    };
    Seance hote(Role::hote, "1.0.0", "K7M2QX", aleatoire);
    Nourrit(hote, octets, true);
    Seance invite(Role::invite, "1.0.0", "", aleatoire);
    invite.Connectee();
    Nourrit(invite, octets, false);
    // Whatever the journal holds rebuilds the same session, or none.
    if (hote.phase() != Seance::Phase::close) {
        const auto relance = Seance::Rejoue(Role::hote, "1.0.0", "K7M2QX", hote.journal());
        Verifie(relance.has_value());
        Verifie(relance->nosTirs() == hote.nosTirs() && relance->leursTirs() == hote.leursTirs());
    }
    return 0;
}
