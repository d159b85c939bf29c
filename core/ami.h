// A friend over the network, as the game sees it: waiting for one or joining one, the link kept alive, taken
// up again after it dropped (or after this game was killed), and the battle's session behind it. The friend,
// like the computer, learns nothing of our fleet but the answers to its own shots.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/seance.h"
#include "platform/dnssd.h"
#include "platform/horloge.h"
#include "platform/reseau.h"

namespace vorn {

// What the command line (later the game's own window) asks for: wait for a friend on a port, or join one.
struct DemandeAmi {
    bool attendre = true;
    uint16_t port = portParDefaut;
    plat::AdresseReseau adresse;
    bool operator==(const DemandeAmi&) const = default;
};

// Asked for on the command line, taken by the controller before it shows the menu.
extern std::optional<DemandeAmi> demandeAmiDepart;

// How a battle against a friend ended, for the records: only a victory or a defeat whose reveal checked out
// counts; an abandon, a cheat or a battle whose fleet was never shown counts nowhere.
enum class IssueAmi : uint8_t { victoire, defaite, abandon, triche, nonVerifiee };

// Why a game with a friend ended, or never began; TexteFinAmi says it to the player.
enum class FinAmi : uint8_t {
    aucune,
    annulee,             // our player gave up, or left the game
    personne,            // joining: nobody waits at that address
    injoignable,         // joining: no network, no route, a name unknown, no answer
    ecouteImpossible,    // waiting: the port is taken, or no network to listen on
    refusEnCours,        // a game is already under way there
    refusVersion,        // the friend's game is another version: versionAmi, protocoleAmi
    faute,               // the friend sent what a game never sends: faute()
    engorgee,            // the friend read nothing of what we sent for too long
    amiParti,            // "Votre ami a quitté la partie"
    pasRevenu,           // the link dropped and the friend did not come back within two minutes
    cryptoIndisponible,  // libsodium is missing: no fair game can be promised
};

// Seconds: a keep-alive after this silence of ours; the link taken as lost after this silence of the
// friend's; the friend awaited that long after a loss; each attempt to join again, and the pause between two;
// a connection's greeting awaited that long.
inline constexpr double delaiVeille = 5, delaiSilence = 20, delaiRetour = 120, delaiTentative = 5,
                        pauseTentatives = 2, delaiBonjour = 10, delaiPremiereConnexion = 10;

class Ami {
  public:
    enum class Etat : uint8_t {
        attente,  // waiting for the friend, or joining it, before the first greeting
        enLigne,  // greeted: the battle goes on
        perdue,   // the link dropped: waiting for the friend to come back (perdueDepuis())
        finie,    // over: fin() says why
    };

    // Waits for a friend on the port (0: any free port, for tests): IPv4 and IPv6, announced on the local
    // network. A battle of ours kept on disk as the host (this game was killed in it) is taken up instead.
    static std::unique_ptr<Ami> Attend(uint16_t port);
    // Joins a friend; a battle kept on disk as the guest is taken up with it.
    static std::unique_ptr<Ami> Rejoint(const plat::AdresseReseau& a);
    ~Ami();
    Ami(const Ami&) = delete;
    Ami& operator=(const Ami&) = delete;

    Etat etat() const { return etat_; }
    FinAmi fin() const { return fin_; }
    Faute faute() const { return faute_ != Faute::aucune ? faute_ : seance_.faute(); }
    // A battle taken up from the disk: the board is to be drawn again from the session.
    bool reprise() const { return reprise_; }
    double perdueDepuis() const { return perdueDepuis_; }
    // What the friend must type and see, while waiting: the port, this machine's addresses, the game's code.
    uint16_t port() const { return port_; }
    std::vector<std::string> Adresses() const { return plat::AdressesLocales(); }
    const std::string& code() const { return seance_.code(); }
    // The friend's game, when it refused ours for its version.
    const std::string& versionAmi() const { return versionAmi_; }
    int32_t protocoleAmi() const { return protocoleAmi_; }
    const Seance& seance() const { return seance_; }

    // The battle.
    void Pret(const Disposition& d);
    void Tire(Cellule c);
    void Revanche();
    // Our player leaves: the friend is told, everything closes, nothing is kept.
    void Quitte();
    // The session's news, in order (tirRecu, reponse, pretAmi, tirage, revelation, quitte...).
    std::optional<EvenementSeance> Evenement();
    // Called inside DoEvents whenever the state or the news changed.
    std::function<void()> surChangement;

    // Measures: what went over the links, in bytes.
    uint64_t octetsEnvoyes() const;
    uint64_t octetsRecus() const;

    // Where a battle is kept while it lasts: $XDG_DATA_HOME/quelvorn/ami; nullopt without a home.
    static std::optional<std::filesystem::path> Fichier();

  private:
    struct Candidat {
        std::unique_ptr<plat::Liaison> liaison;
        std::unique_ptr<plat::Minuterie> delai;
    };

    Ami(Role role, std::string code);
    void Ecoute();
    void Connecte(double delai);
    void Adopte(std::unique_ptr<plat::Liaison> l);
    void Candidate(size_t i, std::string_view ligne);
    void Oublie(plat::Liaison* l);
    void Ligne(std::string_view ligne);
    void FinLiaison(plat::FinLiaison f);
    void Perdue();
    void Termine(FinAmi f);
    void Envoie();
    void Nouvelles();
    void Garde();
    void Efface();
    void Signale();
    // Lets go of the link, its bytes counted.
    void Lache();

    Role role_;
    Seance seance_;
    Etat etat_ = Etat::attente;
    FinAmi fin_ = FinAmi::aucune;
    Faute faute_ = Faute::aucune;
    bool reprise_ = false;
    uint16_t port_ = 0;
    plat::AdresseReseau adresse_;
    std::string versionAmi_;
    int32_t protocoleAmi_ = 0;
    double perdueDepuis_ = 0;
    double dernierEnvoi_ = 0;

    std::unique_ptr<plat::Ecoute> ecoute_;
    std::unique_ptr<plat::Annonce> annonce_;
    std::vector<Candidat> candidats_;
    std::unique_ptr<plat::Liaison> liaison_;
    // Links let go inside their own handlers, destroyed at the next tick.
    std::vector<std::unique_ptr<plat::Liaison>> aDetruire_;
    plat::Minuterie veille_, silence_, retour_, tentative_, menage_;
    uint64_t envoyesAvant_ = 0, recusAvant_ = 0;

    std::deque<EvenementSeance> nouvelles_;
    // The kept file: how many entries of which epoch are on the disk.
    uint32_t epoqueGardee_ = UINT32_MAX;
    size_t entreesGardees_ = 0;
    int fdJournal_ = -1;
};

// On standard error, "QuelVorn : " first: what a terminal (and a test) sees of the link as it happens.
void TraceAmi(const std::string& texte);

// Each %s of a translated text in turn by its value (msgfmt checks a translation keeps them).
std::string TexteAvec(std::string modele, std::initializer_list<std::string> valeurs);

// The player's texts for each ending, in the message dialog.
std::string TexteFinAmi(const Ami& a);
// "Votre ami a triché : ..." with the first false answer.
std::string TexteTriche(const Verdict& v);

}  // namespace vorn
