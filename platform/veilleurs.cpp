// The descriptors the waits watch beside the X connection: sockets, and wake-ups from the threads that
// resolve names or browse the network. Ready ones are handled inside DoEvents, one handler at a time.
#include <poll.h>

#include <algorithm>
#include <vector>

#include "platform/interne.h"

namespace plat::interne {

namespace {
std::vector<Veilleur*>& veilleurs() {
    static std::vector<Veilleur*> v;
    return v;
}
}  // namespace

Veilleur::Veilleur(int f, short e, std::function<void(short)> p) : fd(f), evenements(e), pret(std::move(p)) {
    veilleurs().push_back(this);
}

Veilleur::~Veilleur() {
    std::erase(veilleurs(), this);
}

void DescripteursVeilleurs(std::vector<pollfd>& p) {
    for (const Veilleur* v : veilleurs())
        if (v->fd >= 0 && v->evenements != 0 && !v->enCours) p.push_back({v->fd, v->evenements, 0});
}

bool VeilleursActifs() {
    return std::any_of(veilleurs().begin(), veilleurs().end(),
                       [](const Veilleur* v) { return v->fd >= 0 && v->evenements != 0 && !v->enCours; });
}

bool VeilleurPret(int millisecondes) {
    std::vector<pollfd> p;
    DescripteursVeilleurs(p);
    if (p.empty()) return false;
    return ::poll(p.data(), p.size(), millisecondes) > 0;
}

void TraiteVeilleurs() {
    std::vector<pollfd> p;
    std::vector<Veilleur*> qui;
    for (Veilleur* v : veilleurs())
        if (v->fd >= 0 && v->evenements != 0 && !v->enCours) {
            p.push_back({v->fd, v->evenements, 0});
            qui.push_back(v);
        }
    if (p.empty() || ::poll(p.data(), p.size(), 0) <= 0) return;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i].revents == 0) continue;
        // A handler may have removed others, or itself.
        Veilleur* v = qui[i];
        if (std::find(veilleurs().begin(), veilleurs().end(), v) == veilleurs().end() || v->fd != p[i].fd)
            continue;
        v->enCours = true;
        auto pret = v->pret;
        pret(p[i].revents);
        if (std::find(veilleurs().begin(), veilleurs().end(), v) != veilleurs().end()) v->enCours = false;
    }
}

}  // namespace plat::interne
