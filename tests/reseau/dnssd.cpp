// Announces a game and looks for it through the Avahi daemon there is: status 0 once it is found with its
// port, 1 if not within the delay. Run by dnssd.sh inside a network namespace with its own daemons.
#include "platform/dnssd.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    const uint16_t port = argc > 1 ? uint16_t(std::atoi(argv[1])) : 62002;
    const auto annonce = plat::AnnonceJeu(port);
    const auto recherche = plat::RechercheJeux();
    // Real time, bounded: the daemon answers within milliseconds once the service is committed.
    for (int i = 0; i < 100; ++i) {
        for (const plat::PartieAnnoncee& p : recherche->parties())
            if (p.port == port) {
                std::printf("trouvé : « %s » sur %s, %s\n", p.nom.c_str(), p.machine.c_str(),
                            p.adresse.c_str());
                return 0;
            }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::printf("rien trouvé en 10 s\n");
    return 1;
}
