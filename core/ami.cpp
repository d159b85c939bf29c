// The friend over the network: the link under the session, its keep-alive, its loss and the friend's return,
// and the battle kept on disk entry by entry, written before each line goes out.
#include "core/ami.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "platform/crypto.h"
#include "platform/fichiers.h"
#include "platform/langue.h"
#include "shell/palmares.h"

namespace vorn {

namespace {

constexpr std::string_view enteteGarde = "quelvorn-ami 1";
// A battle kept longer than the friend waits for us is over on its side.
constexpr double fraicheurGarde = delaiRetour + 30;
constexpr size_t tailleGardeMax = 256 * 1024;
constexpr size_t candidatsMax = 4;

// A timer ticks from now every so many seconds; stopped, it never does.
void Arme(plat::Minuterie& m, double secondes) {
    m.setInterval(int(secondes * 1000));
}
void Arrete(plat::Minuterie& m) {
    m.setInterval(0);
}

void Aleatoire(std::span<uint8_t> o) {
    plat::OctetsAleatoires(o);
}

struct Garde {
    Role role;
    std::string code;
    std::vector<std::string> journal;
};

// The battle this game kept as that role, if it is fresh and whole; anything else there is removed.
std::optional<Seance> GardeLue(Role role) {
    const auto f = Ami::Fichier();
    if (!f) return std::nullopt;
    const plat::Contenu c = plat::LitFichierBorne(*f, tailleGardeMax);
    if (c.etat == plat::Lecture::absent) return std::nullopt;
    std::error_code ec;
    const auto age = std::filesystem::file_time_type::clock::now() - std::filesystem::last_write_time(*f, ec);
    const auto efface = [&] {
        std::filesystem::remove(*f, ec);
        return std::nullopt;
    };
    if (c.etat != plat::Lecture::lu || ec || age > std::chrono::seconds(int(fraicheurGarde))) return efface();
    std::vector<std::string> lignes;
    for (size_t d = 0; d < c.texte.size();) {
        const size_t fin = c.texte.find('\n', d);
        // A last entry cut by the kill was never acted on: it was written before anything went out.
        if (fin == std::string::npos) break;
        lignes.push_back(c.texte.substr(d, fin - d));
        d = fin + 1;
    }
    const char* nomRole = role == Role::hote ? "role hote" : "role invite";
    if (lignes.size() < 4 || lignes[0] != enteteGarde || lignes[1] != nomRole ||
        !lignes[2].starts_with("code ") || !CodeValide(std::string_view(lignes[2]).substr(5)))
        return efface();
    auto s =
        Seance::Rejoue(role, std::string(VersionJeu()), lignes[2].substr(5), std::span(lignes).subspan(3));
    if (!s || s->phase() == Seance::Phase::close) return efface();
    return s;
}

}  // namespace

void TraceAmi(const std::string& texte) {
    // One line each: a dialog's lines joined.
    std::string ligne;
    for (size_t i = 0; i < texte.size(); ++i) {
        if (texte.compare(i, 2, "\r\n") == 0) {
            ligne += ' ';
            ++i;
        } else {
            ligne += texte[i];
        }
    }
    std::fprintf(stderr, "QuelVorn : %s\n", ligne.c_str());
    std::fflush(stderr);
}

std::optional<std::filesystem::path> Ami::Fichier() {
    const auto d = plat::DossierUtilisateur("XDG_DATA_HOME", ".local/share");
    if (!d) return std::nullopt;
    return *d / "quelvorn" / "ami";
}

Ami::Ami(Role role, std::string code)
    : role_(role),
      seance_(role, std::string(VersionJeu()), std::move(code), Aleatoire),
      veille_([this] {
          if (etat_ != Etat::enLigne) return;
          seance_.Veille();
          Envoie();
          // The kept battle stays fresh while the friend is there.
          if (fdJournal_ >= 0) ::futimens(fdJournal_, nullptr);
      }),
      silence_([this] {
          Arrete(silence_);
          if (!liaison_) return;
          // Nothing from the friend for too long: as good as gone.
          liaison_->Ferme();
          Lache();
          FinLiaison(plat::FinLiaison::erreur);
      }),
      retour_([this] { Termine(FinAmi::pasRevenu); }),
      tentative_([this] {
          Arrete(tentative_);
          if (etat_ != Etat::perdue) return;
          if (role_ == Role::invite)
              Connecte(delaiTentative);
          else if (!ecoute_)
              Ecoute();
      }),
      menage_([this] {
          Arrete(menage_);
          aDetruire_.clear();
      }) {}

Ami::~Ami() {
    if (etat_ != Etat::finie) Quitte();
    if (fdJournal_ >= 0) ::close(fdJournal_);
}

std::unique_ptr<Ami> Ami::Attend(uint16_t port) {
    std::unique_ptr<Ami> a;
    if (auto s = GardeLue(Role::hote)) {
        a.reset(new Ami(Role::hote, s->code()));
        a->seance_ = std::move(*s);
        a->reprise_ = true;
    } else {
        std::array<uint8_t, longueurCode> octets{};
        try {
            plat::OctetsAleatoires(octets);
        } catch (const plat::ErreurCrypto&) {
            a.reset(new Ami(Role::hote, "AAAAAA"));
            a->Termine(FinAmi::cryptoIndisponible);
            return a;
        }
        a.reset(new Ami(Role::hote, CodeDe(octets)));
    }
    a->port_ = port;
    a->Ecoute();
    if (a->etat_ == Etat::finie) return a;
    if (a->reprise_) a->Perdue();
    return a;
}

std::unique_ptr<Ami> Ami::Rejoint(const plat::AdresseReseau& adresse) {
    std::unique_ptr<Ami> a;
    if (auto s = GardeLue(Role::invite)) {
        a.reset(new Ami(Role::invite, s->code()));
        a->seance_ = std::move(*s);
        a->reprise_ = true;
    } else {
        a.reset(new Ami(Role::invite, ""));
        if (!plat::CryptoDisponible()) {
            a->Termine(FinAmi::cryptoIndisponible);
            return a;
        }
    }
    a->adresse_ = adresse;
    a->port_ = adresse.port;
    if (a->reprise_)
        a->Perdue();
    else
        a->Connecte(delaiPremiereConnexion);
    return a;
}

// ---- The host's side: listening, and the connections that greet it.

void Ami::Ecoute() {
    std::string erreur;
    ecoute_ = plat::EcouteSur(port_, longueurLigneMax, &erreur);
    if (!ecoute_) {
        // Waiting for the friend's return, the port may free itself: try again.
        if (etat_ == Etat::perdue)
            Arme(tentative_, pauseTentatives);
        else
            Termine(FinAmi::ecouteImpossible);
        return;
    }
    port_ = ecoute_->port();
    ecoute_->surConnexion = [this](std::unique_ptr<plat::Liaison> l) { Adopte(std::move(l)); };
    annonce_ = plat::AnnonceJeu(port_);
}

void Ami::Adopte(std::unique_ptr<plat::Liaison> l) {
    if (candidats_.size() >= candidatsMax) return;
    plat::Liaison* p = l.get();
    Candidat c{std::move(l), std::make_unique<plat::Minuterie>([this, p] { Oublie(p); })};
    Arme(*c.delai, delaiBonjour);
    p->surLigne = [this, p](std::string_view ligne) {
        for (size_t i = 0; i < candidats_.size(); ++i)
            if (candidats_[i].liaison.get() == p) return Candidate(i, ligne);
    };
    p->surFin = [this, p](plat::FinLiaison) { Oublie(p); };
    candidats_.push_back(std::move(c));
}

void Ami::Oublie(plat::Liaison* l) {
    for (auto i = candidats_.begin(); i != candidats_.end(); ++i)
        if (i->liaison.get() == l) {
            i->liaison->Ferme();
            aDetruire_.push_back(std::move(i->liaison));
            candidats_.erase(i);
            Arme(menage_, 0.001);
            return;
        }
}

void Ami::Candidate(size_t i, std::string_view ligne) {
    plat::Liaison* l = candidats_[i].liaison.get();
    const Lecture lu = LitMessage(ligne);
    // Anything but a greeting first: not a game of ours.
    if (!lu.message || lu.message->type != TypeMessage::bonjour) return Oublie(l);
    const Seance::Reponse r = seance_.Accueille(*lu.message);
    if (!r.acceptee) {
        l->Envoie(r.ligne);
        return Oublie(l);
    }
    Garde();
    l->Envoie(r.ligne);
    liaison_ = std::move(candidats_[i].liaison);
    candidats_.erase(candidats_.begin() + std::ptrdiff_t(i));
    // The others waited in vain: one friend at a time.
    Message refus;
    refus.type = TypeMessage::refus;
    refus.motif = MotifRefus::enCours;
    refus.protocole = versionProtocole;
    refus.version = std::string(VersionJeu());
    while (!candidats_.empty()) {
        candidats_.front().liaison->Envoie(EcritMessage(refus));
        Oublie(candidats_.front().liaison.get());
    }
    // Nothing listens once the friend is here.
    ecoute_.reset();
    annonce_.reset();
    liaison_->surLigne = [this](std::string_view ligne) { Ligne(ligne); };
    liaison_->surFin = [this](plat::FinLiaison f) {
        Lache();
        FinLiaison(f);
    };
    Arme(silence_, delaiSilence);
    Arme(veille_, delaiVeille);
    Envoie();
    Nouvelles();
}

// ---- The guest's side.

void Ami::Connecte(double delai) {
    liaison_ = plat::Connecte(adresse_, longueurLigneMax, delai);
    liaison_->surOuverte = [this] {
        seance_.Connectee();
        Arme(silence_, delaiSilence);
        Arme(veille_, delaiVeille);
        Envoie();
    };
    liaison_->surLigne = [this](std::string_view ligne) { Ligne(ligne); };
    liaison_->surFin = [this](plat::FinLiaison f) {
        Lache();
        FinLiaison(f);
    };
}

// ---- Both sides.

void Ami::Ligne(std::string_view ligne) {
    Arme(silence_, delaiSilence);
    if (seance_.Recoit(ligne)) {
        Garde();
        Envoie();
        Nouvelles();
        return;
    }
    // The session ends the link: a refusal, the friend's leave, or a fault.
    Envoie();
    FinAmi fin = FinAmi::faute;
    std::deque<EvenementSeance> evenements;
    while (auto e = seance_.Evenement()) {
        if (e->type == EvenementSeance::Type::refus && e->motif == MotifRefus::code) {
            // Our kept battle is not the friend's any more.
            faute_ = Faute::codeInconnu;
        } else if (e->type == EvenementSeance::Type::refus) {
            fin = e->motif == MotifRefus::version ? FinAmi::refusVersion : FinAmi::refusEnCours;
            versionAmi_ = e->versionAmi;
            protocoleAmi_ = e->protocoleAmi;
        } else if (e->type == EvenementSeance::Type::quitte) {
            fin = FinAmi::amiParti;
        }
        nouvelles_.push_back(std::move(*e));
    }
    Termine(fin);
}

void Ami::FinLiaison(plat::FinLiaison f) {
    if (etat_ == Etat::finie) return;
    if (f == plat::FinLiaison::ligneTropLongue) {
        faute_ = Faute::ligneTropLongue;
        return Termine(FinAmi::faute);
    }
    if (f == plat::FinLiaison::engorgee) return Termine(FinAmi::engorgee);
    switch (etat_) {
        case Etat::attente:
            // Joining: the first connection failed, or closed before any greeting.
            return Termine(f == plat::FinLiaison::personne ? FinAmi::personne : FinAmi::injoignable);
        case Etat::enLigne:
            return Perdue();
        case Etat::perdue:
            // An attempt to join again failed: the next one shortly.
            seance_.Coupee();
            if (role_ == Role::invite) Arme(tentative_, pauseTentatives);
            return;
        case Etat::finie:
            return;
    }
}

void Ami::Perdue() {
    seance_.Coupee();
    Arrete(silence_);
    Arrete(veille_);
    if (etat_ != Etat::perdue) {
        etat_ = Etat::perdue;
        perdueDepuis_ = plat::Timer();
        Arme(retour_, delaiRetour);
        TraceAmi(plat::Tr("liaison perdue, attente du retour de l'ami"));
    }
    if (role_ == Role::hote) {
        if (!ecoute_) Ecoute();
    } else if (!liaison_) {
        Connecte(delaiTentative);
    }
    Signale();
}

void Ami::Termine(FinAmi f) {
    if (etat_ == Etat::finie) return;
    etat_ = Etat::finie;
    fin_ = f;
    for (plat::Minuterie* m : {&veille_, &silence_, &retour_, &tentative_}) Arrete(*m);
    if (liaison_) {
        liaison_->Ferme();
        Lache();
    }
    while (!candidats_.empty()) Oublie(candidats_.front().liaison.get());
    ecoute_.reset();
    annonce_.reset();
    // Over for good: nothing to take up.
    Efface();
    Signale();
}

void Ami::Envoie() {
    const std::vector<std::string> lignes = seance_.LignesAEnvoyer();
    if (lignes.empty() || !liaison_ || !liaison_->ouverte()) return;
    std::string tout;
    for (const std::string& l : lignes) tout += l;
    liaison_->Envoie(tout);
    Arme(veille_, delaiVeille);
}

void Ami::Nouvelles() {
    bool change = false;
    while (auto e = seance_.Evenement()) {
        if (e->type == EvenementSeance::Type::accueil && etat_ != Etat::finie) {
            if (e->reprise) TraceAmi(plat::Tr("liaison rétablie, la bataille reprend"));
            etat_ = Etat::enLigne;
            Arrete(retour_);
            Arrete(tentative_);
            ecoute_.reset();
            annonce_.reset();
        }
        nouvelles_.push_back(std::move(*e));
        change = true;
    }
    if (change) Signale();
}

void Ami::Lache() {
    if (!liaison_) return;
    envoyesAvant_ += liaison_->octetsEnvoyes();
    recusAvant_ += liaison_->octetsRecus();
    // Perhaps inside one of its own handlers: destroyed at the next tick.
    aDetruire_.push_back(std::move(liaison_));
    Arme(menage_, 0.001);
}

void Ami::Signale() {
    if (surChangement) {
        auto f = surChangement;
        f();
    }
}

std::optional<EvenementSeance> Ami::Evenement() {
    if (nouvelles_.empty()) return std::nullopt;
    EvenementSeance e = std::move(nouvelles_.front());
    nouvelles_.pop_front();
    return e;
}

// ---- The player.

void Ami::Pret(const Disposition& d) {
    seance_.Pret(d);
    Garde();
    Envoie();
    Nouvelles();
}

void Ami::Tire(Cellule c) {
    seance_.Tire(c);
    Garde();
    Envoie();
}

void Ami::Revanche() {
    seance_.Revanche();
    Garde();
    Envoie();
    Nouvelles();
}

void Ami::Quitte() {
    if (etat_ == Etat::finie) return;
    seance_.Quitte();
    Envoie();
    Termine(FinAmi::annulee);
}

uint64_t Ami::octetsEnvoyes() const {
    return envoyesAvant_ + (liaison_ ? liaison_->octetsEnvoyes() : 0);
}

uint64_t Ami::octetsRecus() const {
    return recusAvant_ + (liaison_ ? liaison_->octetsRecus() : 0);
}

// ---- The battle on disk.

void Ami::Garde() {
    const auto f = Fichier();
    if (!f || seance_.phase() == Seance::Phase::accueil || seance_.phase() == Seance::Phase::close) return;
    const auto& journal = seance_.journal();
    if (seance_.epoque() != epoqueGardee_ || journal.size() < entreesGardees_ || fdJournal_ < 0) {
        // A new battle: the whole file again, in one atomic write.
        std::string texte = std::string(enteteGarde) + "\n" +
                            (role_ == Role::hote ? "role hote" : "role invite") + "\ncode " + seance_.code() +
                            "\n";
        for (const std::string& e : journal) texte += e + "\n";
        if (fdJournal_ >= 0) ::close(fdJournal_);
        fdJournal_ = -1;
        if (!plat::EcritFichierAtomique(*f, texte)) return;
        fdJournal_ = ::open(f->c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
        epoqueGardee_ = seance_.epoque();
        entreesGardees_ = journal.size();
        return;
    }
    // Each entry in one write: a kill leaves it whole or absent, and the page cache keeps it.
    std::string texte;
    for (size_t i = entreesGardees_; i < journal.size(); ++i) texte += journal[i] + "\n";
    entreesGardees_ = journal.size();
    if (!texte.empty()) [[maybe_unused]]
        const ssize_t n = ::write(fdJournal_, texte.data(), texte.size());
}

void Ami::Efface() {
    if (fdJournal_ >= 0) ::close(fdJournal_);
    fdJournal_ = -1;
    epoqueGardee_ = UINT32_MAX;
    entreesGardees_ = 0;
    // Only a file we wrote: a game that never began leaves another's battle alone.
    if (seance_.phase() == Seance::Phase::accueil && !reprise_) return;
    if (const auto f = Fichier()) {
        std::error_code ec;
        std::filesystem::remove(*f, ec);
    }
}

}  // namespace vorn
