// A friend's game played by a test: its own socket on the loopback, a session of the game's code for the
// lines an honest game writes, and hooks to lie, to stay silent, to send garbage or to drop the link.
// Non-blocking: the test calls Tourne whenever the game under test waits (headless), or in a loop (a real
// game).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/seance.h"

namespace vorn::test {

// Nine rows from the top, '.' water, else the ship's number.
Disposition FlotteDe(const std::vector<std::string>& rangs);
// Ship cells, row by row; water cells the same way.
std::vector<Cellule> CasesNavires(const Disposition& d);
std::vector<Cellule> CasesEau(const Disposition& d);

class Pair {
  public:
    // Role::hote listens on 127.0.0.1 (any free port: port()) for the game to join; Role::invite joins the
    // game's port on Joint.
    Pair(Role role, Disposition flotte, std::string version = "1.0.0", bool ipv6 = false);
    ~Pair();
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;

    uint16_t port() const { return port_; }
    // Joins the game waiting on that port of 127.0.0.1 (or ::1).
    void Joint(uint16_t port, bool ipv6 = false);
    // Accepts, reads, answers, fires when it may; nothing blocks.
    void Tourne(double maintenant);
    bool connecte() const { return fd_ >= 0; }

    // ---- What it does by itself.
    bool pretAuto = true;      // ready as soon as greeted
    std::deque<Cellule> tirs;  // fired in turn, one when it may
    double visee = 0;          // seconds it aims before each shot
    bool muet = false;         // sends nothing at all, keep-alives included
    bool accepte = true;       // listening, takes a game that joins
    bool revanche = false;     // asks for a return match once both fleets are shown (then clears itself)
    // Each line the session would send goes through it first: another line, or nullopt to drop it.
    std::function<std::optional<std::string>(const std::string&)> filtre;
    // Greets with this line instead of the session's BONJOUR (another version...).
    std::optional<std::string> bonjour;

    // ---- By hand.
    void Brut(const std::string& octets);
    // The link drops: the socket closes without a word; the session keeps the battle.
    void Coupe();
    // Joins again with the battle's code, as a game that lost the link does.
    void Rejoint(uint16_t port);

    Seance seance;
    std::vector<std::string> recues;  // every line the game sent, in order
    bool fermeParJeu = false;         // the game closed the connection
    size_t octetsEnvoyes = 0, octetsRecus = 0;

  private:
    void Ecrit(const std::string& octets);
    void Lit();
    void Envoie();

    Role role_;
    Disposition flotte_;
    int ecoute_ = -1, fd_ = -1;
    uint16_t port_ = 0;
    std::string entree_;
    bool accueilli_ = false;
    double derniere_ = 0, maintenant_ = 0;
    std::optional<double> tourDepuis_;
};

}  // namespace vorn::test
