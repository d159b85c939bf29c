// The session of a battle against a friend: order rules, commitments, the draw, the check of the reveal, and
// the numbered messages that let a dropped link take the battle up where it was.
#include "core/seance.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "core/navires.h"
#include "platform/crypto.h"

namespace vorn {

namespace {

// The fleet and the draw are hashed under different labels, so their commitments are never built
// from the same prefix.
constexpr std::string_view etiquetteFlotte = "QUELVORN FLOTTE 1\n";
constexpr std::string_view etiquetteTirage = "QUELVORN TIRAGE 1\n";
// The number of hit cells at which an answer becomes fin rather than touche. Both the answering
// side and the checking side count against it.
constexpr int32_t casesFlotte = 16;

// One digit per cell, in the 9 * y + x order of a Disposition. The same text feeds the fleet
// commitment and the journal's "P" entry.
std::string Chiffres(const Disposition& d) {
    std::string s(81, '0');
    for (size_t i = 0; i < 81; ++i) s[i] = char('0' + d[i]);
    return s;
}

// Case does no bounds check. Its callers pass cells already limited to 0..8, by LitCellule, by
// Tire or by the loops of DispositionValide.
int8_t& Case(Disposition& d, Cellule c) {
    return d[size_t(9 * c.y + c.x)];
}
int8_t Case(const Disposition& d, Cellule c) {
    return d[size_t(9 * c.y + c.x)];
}

bool Vise(const std::vector<TirJoue>& tirs, Cellule c) {
    return std::any_of(tirs.begin(), tirs.end(), [c](const TirJoue& t) { return t.c == c; });
}

// Touches counts both touche and fin answers, so it is the number of ship cells hit so far.
int32_t Touches(const std::vector<TirJoue>& tirs) {
    return int32_t(
        std::count_if(tirs.begin(), tirs.end(), [](const TirJoue& t) { return t.issue != Issue::eau; }));
}

// Reads the journal's salts two digits per byte, in base 16.
std::optional<Octets32> Octets32De(std::string_view hex) {
    if (hex.size() != 64) return std::nullopt;
    Octets32 o{};
    for (size_t i = 0; i < 32; ++i) {
        unsigned v = 0;
        const auto [fin, err] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, v, 16);
        if (err != std::errc{} || fin != hex.data() + 2 * i + 2) return std::nullopt;
        o[i] = uint8_t(v);
    }
    return o;
}

// Words are separated by single blanks. An empty entry gives no words, which Rejoue refuses.
std::vector<std::string_view> Mots(std::string_view s) {
    std::vector<std::string_view> mots;
    while (!s.empty()) {
        const size_t fin = s.find(' ');
        mots.push_back(s.substr(0, fin));
        if (fin == std::string_view::npos) break;
        s.remove_prefix(fin + 1);
    }
    return mots;
}

std::optional<uint32_t> Entier(std::string_view s) {
    uint32_t v = 0;
    const auto [fin, err] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || err != std::errc{} || fin != s.data() + s.size()) return std::nullopt;
    return v;
}

}  // namespace

// SHA-256 over the label, the 81 digits and the salt. Revealing d and sel lets the friend
// recompute it in VerifieRevelation.
Octets32 EngagementFlotte(const Disposition& d, const Octets32& sel) {
    const std::string chiffres = Chiffres(d);
    return plat::Sha256({plat::Octets(etiquetteFlotte), plat::Octets(chiffres), sel});
}

Octets32 EngagementTirage(int32_t bit, const Octets32& sel) {
    return plat::Sha256({plat::Octets(etiquetteTirage), plat::Octets(bit ? "1" : "0"), sel});
}

// For each ship number, this counts its cells and the box around them. A ship with no cells leaves
// the box at 9 and -1 and fails the count check.
bool DispositionValide(const Disposition& d) {
    for (int32_t s = 1; s <= nombreNavires; ++s) {
        int32_t n = 0, xMin = 9, xMax = -1, yMin = 9, yMax = -1;
        for (int32_t y = 0; y <= 8; ++y)
            for (int32_t x = 0; x <= 8; ++x)
                if (Case(d, {x, y}) == s) {
                    ++n;
                    xMin = std::min(xMin, x), xMax = std::max(xMax, x);
                    yMin = std::min(yMin, y), yMax = std::max(yMax, y);
                }
        const int32_t l = LongueurNavire(s);
        // l cells in a box one cell wide and l long: a straight line without a gap.
        if (n != l) return false;
        // A length-3 ship at (2,4), (3,4) and (4,4) has yMin == yMax and xMax - xMin = 2 = l - 1,
        // so it passes. Three cells on a diagonal span 2 both ways and fail.
        if (!((xMin == xMax && yMax - yMin == l - 1) || (yMin == yMax && xMax - xMin == l - 1))) return false;
    }
    return true;
}

Verdict VerifieRevelation(const Disposition& d, const Octets32& sel, const Octets32& engagement,
                          std::span<const TirJoue> nosTirs) {
    Verdict v;
    // The checks run in order: shape, then commitment, then each answer. The first failure decides
    // the verdict.
    if (!DispositionValide(d)) {
        v.type = Verdict::Type::flotteImpossible;
        return v;
    }
    if (EngagementFlotte(d, sel) != engagement) {
        v.type = Verdict::Type::engagementFaux;
        return v;
    }
    int32_t touches = 0;
    for (size_t i = 0; i < nosTirs.size(); ++i) {
        const TirJoue& t = nosTirs[i];
        const bool navire = Case(d, t.c) > 0;
        if (navire) ++touches;
        // touches includes this shot. The answer that brings it to casesFlotte must be fin, and
        // any earlier hit must be touche.
        const Issue vraie = !navire ? Issue::eau : touches == casesFlotte ? Issue::fin : Issue::touche;
        if (t.issue != vraie) {
            v.type = Verdict::Type::reponseFausse;
            // rang is 1-based: the first shot that was answered wrongly is rang 1.
            v.rang = int32_t(i) + 1;
            v.c = t.c;
            v.donnee = t.issue;
            v.vraie = vraie;
            return v;
        }
    }
    return v;
}

Seance::Seance(Role role, std::string version, std::string code, Aleatoire aleatoire)
    : role_(role), version_(std::move(version)), code_(std::move(code)), aleatoire_(std::move(aleatoire)) {}

// ---- Sending.

void Seance::Envoie(const Message& m, bool numerote) {
    // Numbered messages are also kept in envoyes_, so that after a dropped link they can be sent
    // again from the point the friend reached.
    std::string ligne = EcritMessage(m);
    // A numbered message waits for the next link when there is none: the resume sends it.
    if (liaison_ == Liaison::prete || !numerote) aEnvoyer_.push_back(ligne);
    if (numerote) envoyes_.push_back(std::move(ligne));
}

// Hands over the pending lines and leaves the queue empty.
std::vector<std::string> Seance::LignesAEnvoyer() {
    return std::exchange(aEnvoyer_, {});
}

std::optional<EvenementSeance> Seance::Evenement() {
    if (evenements_.empty()) return std::nullopt;
    EvenementSeance e = std::move(evenements_.front());
    evenements_.pop_front();
    return e;
}

// Appends the event and returns it, so the caller can fill in its other fields.
EvenementSeance& Seance::Annonce(EvenementSeance::Type type) {
    evenements_.emplace_back();
    evenements_.back().type = type;
    return evenements_.back();
}

void Seance::Note(std::string entree) {
    journal_.push_back(std::move(entree));
}

// Records the fault and closes the session. It returns false so a receiving path can end with
// "return Faux(...)".
bool Seance::Faux(Faute f) {
    faute_ = f;
    phase_ = Phase::close;
    return false;
}

// ---- The link.

void Seance::Connectee() {
    // Only the guest opens with BONJOUR, and never on a closed session.
    if (role_ != Role::invite || phase_ == Phase::close) return;
    liaison_ = Liaison::bonjourEnvoye;
    Message m;
    m.type = TypeMessage::bonjour;
    m.protocole = versionProtocole;
    m.version = version_;
    // A guest that holds a battle asks for it again.
    if (phase_ != Phase::accueil) m.code = code_;
    Envoie(m, false);
}

// Lines not yet handed over are dropped. The numbered ones stay in envoyes_ and are resent from
// ETAT after a resume.
void Seance::Coupee() {
    liaison_ = Liaison::aucune;
    aEnvoyer_.clear();
}

// The host's answer to a first line on a new connection. It returns the line or lines to send,
// whether the connection is kept, and the motif when it is refused.
Seance::Reponse Seance::Accueille(const Message& bonjour) {
    Message r;
    r.protocole = versionProtocole;
    r.version = version_;
    const auto refuse = [&](MotifRefus motif) {
        r.type = TypeMessage::refus;
        r.motif = motif;
        return Reponse{EcritMessage(r), false, motif};
    };
    if (role_ != Role::hote || bonjour.type != TypeMessage::bonjour) return refuse(MotifRefus::enCours);
    if (bonjour.protocole != versionProtocole) return refuse(MotifRefus::version);
    // Only one link at a time: a second guest while one is linked, or a closed session, is refused
    // as enCours.
    if (liaison_ != Liaison::aucune || phase_ == Phase::close) return refuse(MotifRefus::enCours);
    r.type = TypeMessage::bienvenue;
    r.code = code_;
    if (phase_ == Phase::accueil) {
        // A guest that asks for a battle we never held (we were relaunched, or it kept one too long): no new
        // game in its place, and we wait on for another.
        if (!bonjour.code.empty()) return refuse(MotifRefus::code);
        phase_ = Phase::preparation;
        bataille_ = 1;
        liaison_ = Liaison::prete;
        Note("D");
        Annonce(EvenementSeance::Type::accueil);
        return {EcritMessage(r), true, std::nullopt};
    }
    // A code that differs from the battle we hold is refused as enCours.
    if (bonjour.code != code_) return refuse(MotifRefus::enCours);
    r.reprise = true;
    // A resume sends BIENVENUE REPRISE and our ETAT together. The link then waits for the guest's
    // ETAT before any game message counts.
    liaison_ = Liaison::attenteEtat;
    Message etat;
    etat.type = TypeMessage::etat;
    etat.recus = recus_;
    return {EcritMessage(r) + EcritMessage(etat), true, std::nullopt};
}

bool Seance::Recoit(std::string_view ligne) {
    if (phase_ == Phase::close) return false;
    const Lecture l = LitMessage(ligne);
    if (!l.message) return Faux(l.faute);
    const Message& m = *l.message;

    switch (liaison_) {
        case Liaison::aucune:
            return Faux(Faute::horsTour);
        case Liaison::bonjourEnvoye: {
            // A refusal, or a welcome under another protocol, becomes a refus event. It returns
            // false without calling Faux, so no fault is recorded and the phase is kept.
            if (m.type == TypeMessage::refus ||
                (m.type == TypeMessage::bienvenue && m.protocole != versionProtocole)) {
                EvenementSeance& e = Annonce(EvenementSeance::Type::refus);
                e.motif = m.type == TypeMessage::refus ? m.motif : MotifRefus::version;
                e.protocoleAmi = m.protocole;
                e.versionAmi = m.version;
                return false;
            }
            if (m.type != TypeMessage::bienvenue) return Faux(Faute::horsTour);
            if (phase_ == Phase::accueil) {
                // A guest with no battle cannot resume one, so a REPRISE here is codeInconnu.
                if (m.reprise) return Faux(Faute::codeInconnu);
                // The guest takes the host's code; a later BONJOUR carries it to ask for this
                // battle again.
                code_ = m.code;
                phase_ = Phase::preparation;
                bataille_ = 1;
                liaison_ = Liaison::prete;
                Note("D");
                Annonce(EvenementSeance::Type::accueil);
                return true;
            }
            // We hold a battle: only that one will do.
            if (!m.reprise || m.code != code_) return Faux(Faute::repriseImpossible);
            liaison_ = Liaison::attenteEtat;
            Message etat;
            etat.type = TypeMessage::etat;
            etat.recus = recus_;
            Envoie(etat, false);
            return true;
        }
        case Liaison::attenteEtat: {
            // VEILLE may come before the ETAT and is ignored.
            if (m.type == TypeMessage::veille) return true;
            if (m.type != TypeMessage::etat) return Faux(Faute::horsTour);
            // recus is how many of our numbered messages the friend got, and base_ is how many
            // were dropped before envoyes_[0]. With base_ 10 and 5 kept, 12 resends
            // envoyes_[2..4]; 9 or 16 is repriseImpossible.
            if (m.recus < base_ || m.recus - base_ > envoyes_.size()) return Faux(Faute::repriseImpossible);
            liaison_ = Liaison::prete;
            for (size_t i = m.recus - base_; i < envoyes_.size(); ++i) aEnvoyer_.push_back(envoyes_[i]);
            Annonce(EvenementSeance::Type::accueil).reprise = true;
            return true;
        }
        case Liaison::prete:
            break;
    }
    // Link messages are not numbered: they leave recus_ unchanged and are not written to the
    // journal.
    switch (m.type) {
        case TypeMessage::veille:
            return true;
        case TypeMessage::bonjour:
        case TypeMessage::bienvenue:
        case TypeMessage::etat:
            return Faux(Faute::repete);
        case TypeMessage::refus:
            return Faux(Faute::horsTour);
        default:
            break;
    }
    // recus_ counts the numbered messages received and is what our ETAT reports.
    ++recus_;
    // The raw line is journaled so that Rejoue can feed it to Recoit again.
    Note("R " + std::string(ligne));
    // The friend is in the new battle: it holds everything we sent before it.
    if (debutBataille_ > 0 && m.type != TypeMessage::quitte) {
        base_ += uint32_t(debutBataille_);
        envoyes_.erase(envoyes_.begin(), envoyes_.begin() + std::ptrdiff_t(debutBataille_));
        debutBataille_ = 0;
    }
    return RecoitJeu(m);
}

// ---- The battle.

bool Seance::RecoitJeu(const Message& m) {
    using T = EvenementSeance::Type;
    switch (m.type) {
        case TypeMessage::pret:
            // A PRET during the draw is a repeat; in any other phase it is out of turn.
            if (phase_ != Phase::preparation)
                return Faux(phase_ == Phase::tirage ? Faute::repete : Faute::horsTour);
            if (leurPret_) return Faux(Faute::repete);
            leurPret_ = true;
            leurEngagement_ = m.engagement;
            leurEngagementTirage_ = m.engagementTirage;
            Annonce(T::pretAmi);
            // Whichever readiness comes second starts the draw: here theirs, in PretAvec ours.
            if (notrePret_) Tirage();
            return true;
        case TypeMessage::tirage: {
            // Its draw comes after both readinesses, which it had: so had we.
            if (phase_ != Phase::tirage)
                return Faux(phase_ == Phase::bataille ? Faute::repete : Faute::horsTour);
            // The revealed bit and salt must hash to the draw commitment taken from their PRET.
            if (EngagementTirage(m.bit, m.sel) != leurEngagementTirage_) return Faux(Faute::tirageFausse);
            // The two bits together: equal, the host fires first.
            nousDabord_ = ((notreBit_ ^ m.bit) == 0) == (role_ == Role::hote);
            tourNotre_ = *nousDabord_;
            phase_ = Phase::bataille;
            Annonce(T::tirage).nousDabord = *nousDabord_;
            return true;
        }
        case TypeMessage::tir: {
            // A shot comes only in battle, on their turn, while no shot of ours awaits its answer.
            if (phase_ != Phase::bataille || tourNotre_ || tirEnVol_) return Faux(Faute::horsTour);
            if (Vise(leursTirs_, m.c)) return Faux(Faute::repete);
            Issue issue = Issue::eau;
            // The answer comes from our own fleet. The hit that brings their hits to casesFlotte
            // is fin.
            if (Case(notreFlotte_, m.c) > 0)
                issue = Touches(leursTirs_) + 1 == casesFlotte ? Issue::fin : Issue::touche;
            leursTirs_.push_back({m.c, issue});
            tourNotre_ = true;
            Message r;
            r.type = TypeMessage::resultat;
            r.c = m.c;
            r.issue = issue;
            // The answer is numbered, so it is sent again after a dropped link.
            Envoie(r, true);
            EvenementSeance& e = Annonce(T::tirRecu);
            e.c = m.c;
            e.issue = issue;
            // After the last cell falls, our reveal goes out at once.
            if (issue == Issue::fin) Fin();
            return true;
        }
        case TypeMessage::resultat: {
            // An answer is taken only while a shot of ours is in flight.
            if (phase_ != Phase::bataille || !tirEnVol_ || !tirEnVolNotre_) return Faux(Faute::horsTour);
            if (m.c != *tirEnVol_) return Faux(Faute::reponseIncoherente);
            // The end of the battle comes with the fleet's last cell, and only then, as far as the answers
            // go.
            const bool derniere = Touches(nosTirs_) + (m.issue != Issue::eau ? 1 : 0) == casesFlotte;
            // With 15 hits already, a touche makes derniere true, so it is refused; only fin fits.
            if ((m.issue == Issue::fin) != derniere) return Faux(Faute::reponseIncoherente);
            nosTirs_.push_back({m.c, m.issue});
            tirEnVol_.reset();
            tourNotre_ = false;
            EvenementSeance& e = Annonce(T::reponse);
            e.c = m.c;
            e.issue = m.issue;
            if (m.issue == Issue::fin) Fin();
            return true;
        }
        case TypeMessage::revele:
            if (phase_ != Phase::revelation)
                return Faux(phase_ == Phase::finie ? Faute::repete : Faute::horsTour);
            // The phase becomes finie whatever the verdict says; the verdict goes out in the
            // event.
            leurFlotte_ = m.disposition;
            verdict_ = VerifieRevelation(m.disposition, m.sel, leurEngagement_, nosTirs_);
            phase_ = Phase::finie;
            Annonce(T::revelation).verdict = *verdict_;
            return true;
        case TypeMessage::revanche:
            if (phase_ != Phase::finie) return Faux(Faute::horsTour);
            if (leurRevanche_) return Faux(Faute::repete);
            leurRevanche_ = true;
            Annonce(T::revanche);
            // The second REVANCHE, whoever sends it, starts the new battle.
            if (notreRevanche_) NouvelleBataille();
            return true;
        // QUITTE closes the session without a fault. Recoit then returns false, and every later
        // line is refused.
        case TypeMessage::quitte:
            phase_ = Phase::close;
            Annonce(T::quitte);
            return false;
        default:
            return Faux(Faute::horsTour);
    }
}

// Sends our bit and its salt; called only once both sides are ready.
void Seance::Tirage() {
    phase_ = Phase::tirage;
    tirageEnvoye_ = true;
    Message t;
    t.type = TypeMessage::tirage;
    t.bit = notreBit_;
    t.sel = notreSelTirage_;
    Envoie(t, true);
}

void Seance::Fin() {
    phase_ = Phase::revelation;
    Message r;
    r.type = TypeMessage::revele;
    r.disposition = notreFlotte_;
    r.sel = notreSel_;
    Envoie(r, true);
}

void Seance::NouvelleBataille() {
    // What we sent so far stays until the friend shows, by a message of the new battle, that it has it all.
    debutBataille_ = envoyes_.size();
    ++bataille_;
    phase_ = Phase::preparation;
    notrePret_ = leurPret_ = tirageEnvoye_ = false;
    nousDabord_.reset();
    tourNotre_ = false;
    tirEnVol_.reset();
    nosTirs_.clear();
    leursTirs_.clear();
    leurFlotte_.reset();
    verdict_.reset();
    notreRevanche_ = leurRevanche_ = false;
    ++epoque_;
    // The journal restarts from an "N" entry holding the sent count, received count and battle
    // number. With base_ 0, 20 kept, 18 received and battle 2, it reads "N 20 18 2"; Rejoue starts
    // from it.
    journal_ = {"N " + std::to_string(base_ + envoyes_.size()) + " " + std::to_string(recus_) + " " +
                std::to_string(bataille_)};
}

// The three secrets come from aleatoire_, and only the low bit of the random byte is used.
void Seance::Pret(const Disposition& d) {
    if (phase_ != Phase::preparation || notrePret_) return;
    Octets32 sel{}, selTirage{};
    uint8_t bit = 0;
    aleatoire_(sel);
    aleatoire_(selTirage);
    aleatoire_({&bit, 1});
    PretAvec(d, sel, bit & 1, selTirage);
}

// The "P" entry keeps every secret, so Rejoue can rebuild the same commitments without drawing
// anything.
void Seance::PretAvec(const Disposition& d, const Octets32& sel, int32_t bit, const Octets32& selTirage) {
    notreFlotte_ = d;
    notreSel_ = sel;
    notreBit_ = bit;
    notreSelTirage_ = selTirage;
    notrePret_ = true;
    Note("P " + Chiffres(d) + " " + Hex(sel) + " " + std::to_string(bit) + " " + Hex(selTirage));
    Message m;
    m.type = TypeMessage::pret;
    m.engagement = EngagementFlotte(d, sel);
    m.engagementTirage = EngagementTirage(bit, selTirage);
    Envoie(m, true);
    if (leurPret_) Tirage();
}

bool Seance::NotreTour() const {
    return phase_ == Phase::bataille && tourNotre_ && !tirEnVol_;
}

void Seance::Tire(Cellule c) {
    // A shot out of turn, off the grid or at a cell already fired on is ignored without a fault.
    if (!NotreTour() || c.x < 0 || c.x > 8 || c.y < 0 || c.y > 8 || Vise(nosTirs_, c)) return;
    tirEnVol_ = c;
    tirEnVolNotre_ = true;
    Note("T " + std::to_string(c.x) + " " + std::to_string(c.y));
    Message m;
    m.type = TypeMessage::tir;
    m.c = c;
    Envoie(m, true);
}

void Seance::Revanche() {
    if (phase_ != Phase::finie || notreRevanche_) return;
    notreRevanche_ = true;
    Note("V");
    Message m;
    m.type = TypeMessage::revanche;
    Envoie(m, true);
    if (leurRevanche_) NouvelleBataille();
}

// The QUITTE is numbered and queued before the session closes; after that, Recoit takes nothing.
void Seance::Quitte() {
    if (phase_ == Phase::close) return;
    Message m;
    m.type = TypeMessage::quitte;
    Envoie(m, true);
    phase_ = Phase::close;
}

// A keepalive that is unnumbered and sent only on a ready link. The friend neither counts nor
// journals it.
void Seance::Veille() {
    if (liaison_ != Liaison::prete) return;
    Message m;
    m.type = TypeMessage::veille;
    Envoie(m, false);
}

// ---- Rebuilt from the kept entries.

std::optional<Seance> Seance::Rejoue(Role role, std::string version, std::string code,
                                     std::span<const std::string> journal) {
    // Nothing random is drawn again: every secret is in the entries.
    Seance s(role, std::move(version), std::move(code), [](std::span<uint8_t>) {});
    for (size_t i = 0; i < journal.size(); ++i) {
        const std::vector<std::string_view> mots = Mots(journal[i]);
        if (mots.empty()) return std::nullopt;
        const std::string_view t = mots[0];
        // The first entry must be a "D" for a first battle or an "N" written by NouvelleBataille.
        if (i == 0) {
            if (t == "D" && mots.size() == 1) {
                s.phase_ = Phase::preparation;
                s.bataille_ = 1;
                s.Note("D");
            } else if (t == "N" && mots.size() == 4) {
                const auto base = Entier(mots[1]), recus = Entier(mots[2]), bataille = Entier(mots[3]);
                // An "N" entry is written after the battle number is incremented, so its battle is
                // at least 2.
                if (!base || !recus || !bataille || *bataille < 2 || *bataille > 1000000) return std::nullopt;
                s.base_ = *base;
                s.recus_ = *recus;
                s.bataille_ = int32_t(*bataille);
                s.phase_ = Phase::preparation;
                s.epoque_ = 1;
                s.Note(journal[i]);
            } else {
                return std::nullopt;
            }
            continue;
        }
        // The link is forced ready so that replayed lines pass Recoit's link checks, and the sends
        // are queued. Coupee discards the queue at the end.
        s.liaison_ = Liaison::prete;
        if (t == "R" && mots.size() >= 2) {
            // substr(2) strips "R ". A false return is accepted only when the line closed the
            // session, as QUITTE does, and the check on faute_ below still refuses any fault.
            if (!s.Recoit(std::string_view(journal[i]).substr(2)) && s.phase_ != Phase::close)
                return std::nullopt;
            if (s.faute_ != Faute::aucune) return std::nullopt;
        } else if (t == "P" && mots.size() == 5) {
            Disposition d{};
            if (mots[1].size() != 81) return std::nullopt;
            for (size_t k = 0; k < 81; ++k) {
                if (mots[1][k] < '0' || mots[1][k] > '5') return std::nullopt;
                d[k] = int8_t(mots[1][k] - '0');
            }
            const auto sel = Octets32De(mots[2]), selTirage = Octets32De(mots[4]);
            if (!DispositionValide(d) || !sel || !selTirage || (mots[3] != "0" && mots[3] != "1") ||
                s.phase_ != Phase::preparation || s.notrePret_)
                return std::nullopt;
            // Replaying PretAvec rebuilds the same PRET in envoyes_, so the numbered sequence
            // matches what was sent.
            s.PretAvec(d, *sel, mots[3] == "1", *selTirage);
        } else if (t == "T" && mots.size() == 3) {
            const auto x = Entier(mots[1]), y = Entier(mots[2]);
            if (!x || !y || *x > 8 || *y > 8 || !s.NotreTour()) return std::nullopt;
            s.Tire({int32_t(*x), int32_t(*y)});
        } else if (t == "V" && mots.size() == 1) {
            if (s.phase_ != Phase::finie) return std::nullopt;
            s.Revanche();
        } else {
            return std::nullopt;
        }
    }
    // The rebuilt session starts unlinked, and its lines stay in envoyes_ for a resume. The
    // replay's events are cleared so nothing is announced twice.
    s.Coupee();
    s.evenements_.clear();
    return s;
}

}  // namespace vorn
