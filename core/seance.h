// One game's side of a battle against a friend, as the protocol sees it: the greeting, the commitments, the
// fair draw, the shots and their answers, the reveal and its check, the resume after a dropped link. Pure:
// lines come in and go out as strings, so that tests and the fuzzer drive it from bytes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/protocole.h"

namespace vorn {

enum class Role : uint8_t { hote, invite };  // the game that waited, the one that joined

// A shot and its answer, in the order fired.
struct TirJoue {
    Cellule c{0, 0};
    Issue issue = Issue::eau;
    bool operator==(const TirJoue&) const = default;
};

// What the reveal says of the friend's answers.
struct Verdict {
    enum class Type : uint8_t {
        honnete,
        flotteImpossible,  // the revealed fleet is no fleet the game can lay
        engagementFaux,    // not the fleet committed to before the first shot
        reponseFausse,     // an answer the fleet does not give: the first is named
    };
    Type type = Type::honnete;
    int32_t rang = 0;  // reponseFausse: which of our shots, 1 for the first
    Cellule c{0, 0};
    Issue donnee = Issue::eau, vraie = Issue::eau;
    bool operator==(const Verdict&) const = default;
};

// The commitments: SHA-256 of a label, the fleet's 81 digits (or the bit) and 32 random bytes.
Octets32 EngagementFlotte(const Disposition& d, const Octets32& sel);
Octets32 EngagementTirage(int32_t bit, const Octets32& sel);
// Five ships of 5, 4, 3, 2 and 2 cells, each in one straight line, none over another.
bool DispositionValide(const Disposition& d);
// What our shots' answers should have been, given the revealed fleet: the first one that differs.
Verdict VerifieRevelation(const Disposition& d, const Octets32& sel, const Octets32& engagement,
                          std::span<const TirJoue> nosTirs);

struct EvenementSeance {
    enum class Type : uint8_t {
        accueil,     // the greeting is done: a new game, or the battle taken up again (reprise)
        refus,       // the other game refused us: motif, its protocol and version
        pretAmi,     // the friend pressed ALERTE
        tirage,      // who fires first (nousDabord)
        tirRecu,     // the friend fired at c; issue is the answer we gave
        reponse,     // the answer to our shot at c
        revelation,  // the friend's fleet, and what it says of its answers
        revanche,    // the friend asks for another battle
        quitte,      // the friend left the game
    };
    Type type = Type::accueil;
    bool reprise = false;
    MotifRefus motif = MotifRefus::version;
    int32_t protocoleAmi = 0;
    std::string versionAmi;
    bool nousDabord = false;
    Cellule c{0, 0};
    Issue issue = Issue::eau;
    Verdict verdict;
};

class Seance {
  public:
    enum class Phase : uint8_t {
        accueil,      // no game yet
        preparation,  // the fleets are laid
        tirage,       // both ready: the draw of the first player
        bataille,
        revelation,  // a fleet is destroyed: both reveal
        finie,       // both revealed: another battle or goodbye
        close,       // one side left, or a fault ended it
    };
    // Fills the bytes with the system's cryptographic randomness (tests give their own).
    using Aleatoire = std::function<void(std::span<uint8_t>)>;

    // The host gives its game code; the guest takes the host's at the greeting.
    Seance(Role role, std::string version, std::string code, Aleatoire aleatoire);

    // ---- The link.
    // A link is up: the guest greets.
    void Connectee();
    // The link is gone: the next one must greet again, and the battle goes on where it was.
    void Coupee();
    // The host's answer to a greeting on a new connection: the line to send back and whether this connection
    // is now the game's. A refused one changes nothing.
    struct Reponse {
        std::string ligne;
        bool acceptee = false;
        std::optional<MotifRefus> refus;
    };
    Reponse Accueille(const Message& bonjour);
    // A line received, without its '\n'. False: the link must end (faute() says why); what the game was to
    // send first is among the lines to send.
    bool Recoit(std::string_view ligne);

    // ---- The player.
    // ALERTE: the fleet is final. Needs a valid fleet, once per battle.
    void Pret(const Disposition& d);
    // A shot of ours; only when NotreTour().
    void Tire(Cellule c);
    void Revanche();
    void Quitte();
    // Keep-alive: sent when nothing else was for a while.
    void Veille();

    // ---- What comes out.
    std::vector<std::string> LignesAEnvoyer();
    std::optional<EvenementSeance> Evenement();

    // ---- Where it stands.
    Role role() const { return role_; }
    Phase phase() const { return phase_; }
    Faute faute() const { return faute_; }
    const std::string& code() const { return code_; }
    // The greeting is done on the link there is.
    bool enLigne() const { return liaison_ == Liaison::prete; }
    bool notrePret() const { return notrePret_; }
    bool leurPret() const { return leurPret_; }
    bool NotreTour() const;
    // The first player, once drawn.
    std::optional<bool> nousDabord() const { return nousDabord_; }
    const std::optional<Cellule>& tirEnVol() const { return tirEnVol_; }
    bool tirEnVolNotre() const { return tirEnVolNotre_; }
    const Disposition& notreFlotte() const { return notreFlotte_; }
    const std::vector<TirJoue>& nosTirs() const { return nosTirs_; }
    const std::vector<TirJoue>& leursTirs() const { return leursTirs_; }
    const std::optional<Disposition>& leurFlotte() const { return leurFlotte_; }
    const std::optional<Verdict>& verdict() const { return verdict_; }
    int32_t bataille() const { return bataille_; }

    // ---- Kept on disk, to take the battle up again after this game was killed.
    // What rebuilds the session as it is, one entry a line: the battle's own entries, after the header the
    // caller keeps (role, code). `epoque` changes when the list starts again (a new battle).
    const std::vector<std::string>& journal() const { return journal_; }
    uint32_t epoque() const { return epoque_; }
    // The session the entries make, link down; nullopt when they are not entries it wrote.
    static std::optional<Seance> Rejoue(Role role, std::string version, std::string code,
                                        std::span<const std::string> journal);

  private:
    enum class Liaison : uint8_t { aucune, bonjourEnvoye, attenteEtat, prete };

    void Envoie(const Message& m, bool numerote);
    EvenementSeance& Annonce(EvenementSeance::Type type);
    bool Faux(Faute f);
    bool RecoitJeu(const Message& m);
    void Tirage();
    void Fin();
    void NouvelleBataille();
    void Note(std::string entree);
    void PretAvec(const Disposition& d, const Octets32& sel, int32_t bit, const Octets32& selTirage);

    Role role_;
    std::string version_, code_;
    Aleatoire aleatoire_;
    Phase phase_ = Phase::accueil;
    Liaison liaison_ = Liaison::aucune;
    Faute faute_ = Faute::aucune;

    // Numbered messages: those we sent since `base_` (kept until the friend surely has them), and how many
    // came from the friend in all.
    std::vector<std::string> envoyes_;
    uint32_t base_ = 0;
    uint32_t recus_ = 0;
    // The first of envoyes_ that belongs to the battle under way; older ones go once the friend shows it
    // has them.
    size_t debutBataille_ = 0;

    int32_t bataille_ = 0;
    bool notrePret_ = false, leurPret_ = false;
    Disposition notreFlotte_{};
    Octets32 notreSel_{}, notreSelTirage_{};
    int32_t notreBit_ = 0;
    Octets32 leurEngagement_{}, leurEngagementTirage_{};
    bool tirageEnvoye_ = false;
    std::optional<bool> nousDabord_;
    bool tourNotre_ = false;
    std::optional<Cellule> tirEnVol_;
    bool tirEnVolNotre_ = false;
    std::vector<TirJoue> nosTirs_, leursTirs_;
    std::optional<Disposition> leurFlotte_;
    std::optional<Verdict> verdict_;
    bool notreRevanche_ = false, leurRevanche_ = false;

    std::vector<std::string> aEnvoyer_;
    std::deque<EvenementSeance> evenements_;
    std::vector<std::string> journal_;
    uint32_t epoque_ = 0;
};

}  // namespace vorn
