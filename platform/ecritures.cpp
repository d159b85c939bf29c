// The player's files written off the game's thread: one writer thread per file while it has work, and what a
// terminating signal does while writes wait.
#include "platform/ecritures.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/interne.h"
#include "platform/langue.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

struct Travail {
    std::function<void()> tache;
    bool remplacable = false;
};

struct Fichier {
    std::deque<Travail> attente;  // not yet begun
    bool actif = false;           // its thread runs
};

struct Ecrivains {
    std::mutex m;
    std::condition_variable fin;  // a tache ended, or a thread
    std::map<fs::path, Fichier> fichiers;
    bool gardes = false;  // the watcher and the handlers in place, in this process
};

// Never destroyed: a writer given up at the end may still run while the program's statics go. A forked child
// gets a new one (the parent's threads are not in it).
Ecrivains* ecrivains = new Ecrivains;

// Tasks asked and not yet ended, for the signal handler.
std::atomic<int> travaux{0};

// The signal handler's word to the watcher: the signal's number, one byte.
std::atomic<int> tuyauFinLecture{-1}, tuyauFinEcriture{-1};
std::atomic<int> signalRecu{0};
std::atomic<bool> veilleEnPlace{false};
std::atomic<bool> gardePermanente{false};

constexpr int signauxFin[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<double> attenteFin{5.0};

[[noreturn]] void FinitParSignal(int signal) {
    interne::EffaceTemporairesEnCours();
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    ::sigaction(signal, &sa, nullptr);
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
    ::raise(signal);
    // Not reached: the default action of these signals ends the process.
    ::_exit(128 + signal);
}

void Ecrivain(fs::path chemin) {
    interne::AttendVerrouSansFin();
    Ecrivains* const e = ecrivains;
    std::unique_lock l(e->m);
    for (;;) {
        Fichier& f = e->fichiers[chemin];
        if (f.attente.empty()) {
            f.actif = false;
            e->fin.notify_all();
            return;
        }
        Travail t = std::move(f.attente.front());
        f.attente.pop_front();
        l.unlock();
        try {
            t.tache();
        } catch (const std::exception& x) {
            std::fprintf(stderr, Tr("QuelVorn : écriture de %s interrompue : %s\n"), chemin.c_str(), x.what());
        } catch (...) {
            std::fprintf(stderr, Tr("QuelVorn : écriture de %s interrompue\n"), chemin.c_str());
        }
        // Its captures go here, outside the lock.
        t = {};
        l.lock();
        --travaux;
        e->fin.notify_all();
    }
}

// The watcher: the handler only says which signal came; the writes end here, then the process by it.
void Veille() {
    for (;;) {
        unsigned char c = 0;
        const ssize_t n = ::read(tuyauFinLecture.load(), &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1) return;
        AttendEcritures(attenteFin.load());
        FinitParSignal(c);
    }
}

void ApresFourche() {
    // Only the thread that forked is in the child: none of the writers, nor the watcher.
    ecrivains = new Ecrivains;
    travaux = 0;
    signalRecu = 0;
    veilleEnPlace = false;
    interne::OublieTemporairesHerites();
}

// At the first write asked in this process, under the writers' lock: the watcher, and the handler of the
// signals left at their default.
void InstalleGardes(Ecrivains& e) {
    if (e.gardes) return;
    e.gardes = true;
    static bool fourche = false;
    if (!fourche)
        fourche =
            ::pthread_atfork([] { ecrivains->m.lock(); }, [] { ecrivains->m.unlock(); }, ApresFourche) == 0;
    // A forked child has its parent's pipe, which nobody reads here.
    for (std::atomic<int>* fd : {&tuyauFinLecture, &tuyauFinEcriture})
        if (const int vieux = fd->exchange(-1); vieux >= 0) ::close(vieux);
    int tuyau[2];
    if (::pipe2(tuyau, O_CLOEXEC) != 0) return;
    tuyauFinLecture = tuyau[0];
    tuyauFinEcriture = tuyau[1];
    // The watcher takes none of these signals itself: it could not wake from its read for them.
    sigset_t tous, avant;
    sigemptyset(&tous);
    for (const int s : signauxFin) sigaddset(&tous, s);
    ::pthread_sigmask(SIG_BLOCK, &tous, &avant);
    try {
        std::thread(Veille).detach();
        veilleEnPlace = true;
    } catch (const std::system_error&) {
    }
    ::pthread_sigmask(SIG_SETMASK, &avant, nullptr);
    if (!veilleEnPlace) return;
    for (const int s : signauxFin) {
        struct sigaction ancien {};
        if (::sigaction(s, nullptr, &ancien) != 0 || (ancien.sa_flags & SA_SIGINFO)) continue;
        if (ancien.sa_handler != SIG_DFL && ancien.sa_handler != interne::SurSignalFin) continue;
        struct sigaction sa {};
        sa.sa_handler = interne::SurSignalFin;
        // Other threads' calls go on: only the watcher acts on the signal.
        sa.sa_flags = SA_RESTART;
        sigemptyset(&sa.sa_mask);
        ::sigaction(s, &sa, nullptr);
    }
    gardePermanente = true;
}

}  // namespace

void interne::SurSignalFin(int signal) {
    const int sauve = errno;
    // Nothing waits, or a second signal: the end, now.
    int avant = 0;
    if (travaux.load() == 0 || !veilleEnPlace.load() || !signalRecu.compare_exchange_strong(avant, signal))
        FinitParSignal(signal);
    const unsigned char c = static_cast<unsigned char>(signal);
    if (::write(tuyauFinEcriture.load(), &c, 1) != 1) FinitParSignal(signal);
    errno = sauve;
}

bool interne::GardeFinPermanente() {
    return gardePermanente.load();
}

void EcritEnFond(const fs::path& chemin, std::function<void()> tache, bool remplacable) {
    Ecrivains* const e = ecrivains;
    std::unique_lock l(e->m);
    InstalleGardes(*e);
    Fichier& f = e->fichiers[chemin];
    if (remplacable && !f.attente.empty() && f.attente.back().remplacable) {
        f.attente.back().tache = std::move(tache);
    } else {
        f.attente.push_back({std::move(tache), remplacable});
        ++travaux;
    }
    if (f.actif) return;
    // Blocked in the new thread from the start: a terminating signal goes to a thread that can take it.
    sigset_t tous, avant;
    sigemptyset(&tous);
    for (const int s : signauxFin) sigaddset(&tous, s);
    ::pthread_sigmask(SIG_BLOCK, &tous, &avant);
    try {
        std::thread(Ecrivain, chemin).detach();
        f.actif = true;
        ::pthread_sigmask(SIG_SETMASK, &avant, nullptr);
        return;
    } catch (const std::system_error&) {
        ::pthread_sigmask(SIG_SETMASK, &avant, nullptr);
    }
    // No thread to be had: the writes are done here, late rather than never.
    std::deque<Travail> ici = std::move(f.attente);
    f.attente.clear();
    travaux -= static_cast<int>(ici.size());
    l.unlock();
    for (Travail& t : ici) t.tache();
    e->fin.notify_all();
}

bool AttendEcritures(double secondes) {
    Ecrivains* const e = ecrivains;
    std::unique_lock l(e->m);
    return e->fin.wait_for(l, std::chrono::duration<double>(secondes), [] { return travaux.load() == 0; });
}

void DefinitAttenteFin(double secondes) {
    attenteFin = secondes;
}

std::vector<fs::path> FinitEcritures() {
    std::vector<fs::path> restent;
    if (AttendEcritures(attenteFin.load())) return restent;
    Ecrivains* const e = ecrivains;
    const std::lock_guard l(e->m);
    for (auto& [chemin, f] : e->fichiers) {
        if (!f.actif && f.attente.empty()) continue;
        restent.push_back(chemin);
        travaux -= static_cast<int>(f.attente.size());
        f.attente.clear();
    }
    return restent;
}

}  // namespace plat
