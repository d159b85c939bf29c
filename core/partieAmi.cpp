// A battle against a friend: waiting for it or joining it, the fleets, the fair draw, the shots through the
// battle's own routines, the reveal and its check; and a battle taken up again after this game was killed.
#include <cstdio>
#include <limits>
#include <string>

#include "core/ami.h"
#include "core/frmBase.h"
#include "core/navires.h"
#include "platform/langue.h"
#include "shell/frmAmi.h"
#include "shell/frmMess.h"
#include "shell/modVorn.h"
#include "shell/palmares.h"
#include "shell/preferences.h"

namespace vorn {

std::optional<DemandeAmi> demandeAmiDepart;

namespace {

// The status line's own capitals.
constexpr const char* texteAttente = plat::NS_("ATTENTE DE VOTRE AMI");
constexpr const char* texteVise = plat::NS_("VOTRE AMI VISE");
constexpr const char* textePerdue = plat::NS_("LIAISON PERDUE  ATTENTE DE VOTRE AMI");
constexpr const char* texteRetablie = plat::NS_("LIAISON RETABLIE");

// Seconds the friend's fleet is awaited once the battle is over.
constexpr double delaiRevelation = 30;

void Trace(const std::string& s) {
    TraceAmi(s);
}

Disposition DispositionDe(const Grille& g) {
    Disposition d{};
    for (int32_t x = 0; x <= 8; ++x)
        for (int32_t y = 0; y <= 8; ++y) d[size_t(9 * y + x)] = int8_t(g[x][y] > 0 ? g[x][y] : 0);
    return d;
}

// Runs events until the condition holds (true), the battle is abandoned or the moment passes (false).
template <class Condition>
bool AttendQue(FrmBase& f, Condition condition, double jusqua = std::numeric_limits<double>::infinity()) {
    const plat::Attente attente(
        [&f] { return "la partie attend son ami (etat vaut " + std::to_string(f.etat) + ")"; });
    for (;;) {
        plat::DoEvents();
        f.SurveilleAmi();
        if (f.etat == Etat::Aucun) return false;
        if (condition()) return true;
        if (plat::Timer() >= jusqua) return false;
        plat::Bloque(jusqua);
    }
}

// Until the friend greets us, in the message dialog, which Escape or its button cancels. True once greeted.
bool AttendConnexion(Ami& a, const DemandeAmi& d) {
    if (a.etat() == Ami::Etat::attente) {
        std::string texte;
        if (d.attendre) {
            const auto adresses = a.Adresses();
            std::string liste;
            for (const std::string& ad : adresses) liste += (liste.empty() ? "" : ", ") + ad;
            std::printf(plat::Tr("QuelVorn : en attente d'un ami sur le port %u, code %s ; adresses : %s\n"),
                        unsigned(a.port()), a.code().c_str(),
                        liste.empty() ? plat::Tr("aucune") : liste.c_str());
            std::fflush(stdout);
            texte = TexteAvec(plat::TrLignes("Attente de votre ami\nport %s, code %s"),
                              {std::to_string(a.port()), a.code()}) +
                    (adresses.empty() ? "" : "\r\n" + adresses.front());
        } else {
            texte = plat::TrLignes("Connexion à votre ami\n") + plat::TexteAdresse(d.adresse);
        }
        // The dialog closes by itself once the friend is here, or the attempt failed.
        a.surChangement = [&a] {
            if (a.etat() != Ami::Etat::attente && frmMess) frmMess->Bout_Click(2);
        };
        AfficheMess(texte, plat::TrBouton("Annuler"), "");
        a.surChangement = nullptr;
        if (a.etat() == Ami::Etat::attente) {
            a.Quitte();
            return false;
        }
    }
    if (a.etat() == Ami::Etat::finie) {
        const std::string t = TexteFinAmi(a);
        if (!t.empty()) {
            Trace(t);
            AfficheMess(t, plat::TrBouton("OK"), "");
        }
        return false;
    }
    Trace(
        TexteAvec(plat::Tr("liaison établie avec %s, code %s"),
                  {d.attendre ? std::string(plat::Tr("un ami")) : plat::TexteAdresse(d.adresse), a.code()}));
    return true;
}

// Each ship picked from the panel and dropped where the fleet lay, as the random placement does.
void PoseFlotte(FrmBase& f, const Disposition& d) {
    for (int32_t s = 1; s <= nombreNavires; ++s) {
        int32_t x0 = 9, y0 = 9, x1 = -1;
        for (int32_t i = 0; i < 81; ++i)
            if (d[size_t(i)] == s) {
                x0 = std::min(x0, i % 9);
                y0 = std::min(y0, i / 9);
                x1 = std::max(x1, i % 9);
            }
        f.placementPanneau(s == 5 ? 231 : 77, 3 + 72 * (std::min(s, 4) - 1) + 36);
        if (f.navireChoisi != s) continue;
        f.sensNavire = x1 > x0 ? 1 : 0;
        f.PoseNavire(x0, y0);
    }
}

// The board as the battle stood when this game was killed: the fleet, the alert, every shot on both grids.
void RestaureBataille(FrmBase& f, const Seance& s) {
    f.NouveauCombat();
    if (f.etat != Etat::Placement) return;
    PoseFlotte(f, s.notreFlotte());
    f.imgBTG_Click(0);
    if (f.etat == Etat::Aucun) return;
    for (const TirJoue& t : s.leursTirs()) {
        const int px = 8 + 32 * t.c.x, py = 3 + 32 * t.c.y;
        const int32_t k = f.grilleJoueur[t.c.x][t.c.y];
        f.grilleJoueur[t.c.x][t.c.y] = -1;
        if (k > 0) {
            f.navireIntacts[k] = f.navireIntacts[k] - 1;
            f.Sprite(zones::planche::masqueFeu, f.pctEcranG, px, py, plat::Rop::Et);
            f.Sprite(zones::planche::feu, f.pctEcranG, px, py, plat::Rop::Ou);
        } else {
            f.Sprite(zones::planche::rate, f.pctEcranG, px, py);
        }
    }
    for (const TirJoue& t : s.nosTirs()) {
        f.grilleEnnemi[t.c.x][t.c.y] = -1;
        f.Sprite(t.issue == Issue::eau ? zones::planche::rate : zones::planche::touche, f.pctEcranD,
                 8 + 32 * t.c.x, 3 + 32 * t.c.y);
    }
    f.tirsAmiVus = s.leursTirs().size();
    f.pctEcranG.Refresh();
    f.pctEcranD.Refresh();
    const auto n = int32_t(s.nosTirs().size() + s.leursTirs().size());
    if (n > 0) f.AfficheCompteur(n);
}

// A battle over when this game was killed: its banner, as the last shot left it.
void RestaureFin(FrmBase& f, bool gagnee) {
    f.pctBat.setVisible(false);
    f.pctTir.setVisible(false);
    f.pctTir.Move(0, 17, 800, 143);
    f.pctTir.LoadPicture(cheminDonnees + (gagnee ? "data0204" : "data0205"));
    f.pctTir.setVisible(true);
    f.etat = gagnee ? Etat::Victoire : Etat::Defaite;
}

// Once the battle is over: the friend's fleet checked against its commitment and its answers, and shown.
void Revelation(FrmBase& f, const Ami& a) {
    const Seance& s = a.seance();
    const bool gagnee = f.etat == Etat::Victoire;
    AttendQue(
        f, [&] { return s.verdict().has_value() || a.etat() == Ami::Etat::finie; },
        plat::Timer() + delaiRevelation);
    if (!s.verdict()) {
        f.issueAmi = f.etat == Etat::Aucun ? IssueAmi::abandon : IssueAmi::nonVerifiee;
        if (f.etat != Etat::Aucun && a.etat() != Ami::Etat::finie) {
            const std::string t =
                plat::TrLignes("Votre ami n'a pas montré sa flotte :\nla partie ne compte pas.");
            Trace(t);
            AfficheMess(t, plat::TrBouton("OK"), "");
        }
        return;
    }
    if (s.verdict()->type == Verdict::Type::honnete) {
        f.issueAmi = gagnee ? IssueAmi::victoire : IssueAmi::defaite;
        Trace(gagnee ? plat::Tr("victoire, flotte de l'ami vérifiée")
                     : plat::Tr("défaite, flotte de l'ami vérifiée"));
    } else {
        f.issueAmi = IssueAmi::triche;
        const std::string t = TexteTriche(*s.verdict());
        Trace(t);
        AfficheMess(t, plat::TrBouton("OK"), "");
    }
    // Where its ships were: after a defeat the sweep shows them, as it shows the computer's.
    const Disposition& d = *s.leurFlotte();
    if (!DispositionValide(d)) return;
    for (int32_t x = 0; x <= 8; ++x)
        for (int32_t y = 0; y <= 8; ++y)
            if (f.grilleEnnemi[x][y] >= 0) f.grilleEnnemi[x][y] = d[size_t(9 * y + x)];
}

}  // namespace

void FrmBase::SurveilleAmi() {
    if (!ami || dansSurveillance) return;
    dansSurveillance = true;
    // The session's own news are read from its state; the queue only has to stay empty.
    while (ami->Evenement()) {
    }
    const Ami::Etat e = ami->etat();
    const auto avant = static_cast<Ami::Etat>(etatAmiVu);
    etatAmiVu = static_cast<uint8_t>(e);
    // Once the battle is over its result stays on the status line, whatever the link does.
    const bool finie = etat == Etat::Victoire || etat == Etat::Defaite;
    if (e != avant) {
        if (e == Ami::Etat::perdue && !finie) {
            texteAvantPerte = texteAffiche;
            AfficheTexte(plat::TrStatut(textePerdue));
        } else if (e == Ami::Etat::enLigne && avant == Ami::Etat::perdue && !finie) {
            AfficheTexte(plat::TrStatut(texteRetablie));
            if (!texteAvantPerte.empty()) AfficheTexte(texteAvantPerte);
        } else if (e == Ami::Etat::finie) {
            // After the battle, only the friend's leave is worth a word, or a loss before its fleet was
            // shown.
            const bool dire = !finie || ami->fin() == FinAmi::amiParti || !ami->seance().verdict();
            const std::string t = dire ? TexteFinAmi(*ami) : std::string();
            if (!t.empty()) {
                Trace(t);
                AfficheMess(t, plat::TrBouton("OK"), "");
            }
            // A battle already over stays on the board until the player leaves it.
            if (etat != Etat::Victoire && etat != Etat::Defaite) etat = Etat::Aucun;
        }
    }
    dansSurveillance = false;
}

bool FrmBase::AttendTirAmi() {
    const Seance& s = ami->seance();
    if (s.leursTirs().size() <= tirsAmiVus) AfficheTexte(plat::TrStatut(texteVise));
    return AttendQue(*this, [&] { return s.leursTirs().size() > tirsAmiVus; });
}

bool FrmBase::AttendReponseAmi(Cellule c, size_t rang) {
    const Seance& s = ami->seance();
    if (!AttendQue(*this, [&] { return s.nosTirs().size() > rang; })) return false;
    // The shot's routine reads the cell as it reads the computer's: a ship there or not.
    grilleEnnemi[c.x][c.y] = s.nosTirs()[rang].issue == Issue::eau ? 0 : 1;
    return true;
}

namespace {
// The friend is the board's while the battle lasts; let go of before the friend itself is destroyed.
struct Lien {
    FrmBase& f;
    Lien(FrmBase& base, Ami* a) : f(base) { f.ami = a; }
    ~Lien() { f.ami = nullptr; }
    Lien(const Lien&) = delete;
    Lien& operator=(const Lien&) = delete;
};
}  // namespace

void FrmBase::PartieAmi(const DemandeAmi& d) {
    std::unique_ptr<Ami> a = d.attendre ? Ami::Attend(d.port) : Ami::Rejoint(d.adresse);
    if (!a->reprise()) {
        // Seen by the board while the dialog waits (a test reads the port there).
        const Lien lien(*this, a.get());
        if (!AttendConnexion(*a, d)) return;
    }
    BatailleAmi(std::move(a));
}

void FrmBase::BatailleAmi(std::unique_ptr<Ami> a) {
    typePartie = "combat";
    modeTir = 0;
    forceEnnemie = 5;
    colSatellite = -10;
    RemetFlotte();
    tirsAmiVus = 0;
    issueAmi.reset();
    const Lien lien(*this, a.get());
    if (!a->reprise()) {
        etatAmiVu = static_cast<uint8_t>(a->etat());
    } else {
        // Taken up after this game was killed: the loss is said once the board is back, the return when it
        // comes.
        Trace(TexteAvec(plat::Tr("partie reprise, code %s"), {a->code()}));
        etatAmiVu = static_cast<uint8_t>(Ami::Etat::perdue);
        texteAvantPerte.clear();
    }
    // One battle, then as many return matches as both players want, on the same link.
    for (;;) {
        if (!UneBatailleAmi(*a)) return;
        if (!Revanche(*a)) break;
        RemiseFinPartie();
        etat = Etat::Preparation;
        RemetFlotte();
        tirsAmiVus = 0;
        issueAmi.reset();
    }
    AttendEtat({Etat::Aucun});
    if (!issueAmi) issueAmi = IssueAmi::abandon;
}

bool FrmBase::UneBatailleAmi(Ami& a) {
    const Seance& s = a.seance();
    if (!s.notrePret()) {
        NouveauCombat();
        AttendEtat({Etat::Aucun, Etat::TirEnnemi});
        if (etat == Etat::Aucun) return false;
        a.Pret(DispositionDe(grilleJoueur));
    } else {
        RestaureBataille(*this, s);
        if (etat == Etat::Aucun) return false;
        if (a.etat() == Ami::Etat::perdue && etatAmiVu == static_cast<uint8_t>(Ami::Etat::perdue))
            AfficheTexte(plat::TrStatut(textePerdue));
    }
    if (!s.nousDabord()) {
        if (!s.leurPret()) AfficheTexte(plat::TrStatut(texteAttente));
        if (!AttendQue(*this, [&s] { return s.nousDabord().has_value(); })) return false;
    }
    // Our shot on its way when this game was killed: its answer, drawn as it falls.
    if (s.tirEnVol() && s.tirEnVolNotre()) {
        const Cellule c = *s.tirEnVol();
        if (!AttendReponseAmi(c, s.nosTirs().size())) return false;
        grilleEnnemi[c.x][c.y] = -1;
        Sprite(s.nosTirs().back().issue == Issue::eau ? zones::planche::rate : zones::planche::touche,
               pctEcranD, 8 + 32 * c.x, 3 + 32 * c.y);
        pctEcranD.Refresh();
    }
    int32_t n = int32_t(s.nosTirs().size() + s.leursTirs().size()) + 1;
    if (s.phase() == Seance::Phase::bataille) {
        // Whose turn it is on the screen, by the draw and the shots drawn: the session may be a turn ahead,
        // the friend's shot already answered and not yet shown.
        const size_t vus = tirsAmiVus;
        const bool nous = *s.nousDabord() ? s.nosTirs().size() <= vus : s.nosTirs().size() < vus;
        if (nous) {
            AfficheTexte(plat::TrStatut("A VOUS"));
            if (etat == Etat::Aucun) return false;
            etat = Etat::TourJoueur;
        } else {
            etat = Etat::TirEnnemi;
        }
        EchangeSalves(false, n, nous);
    } else if (!s.nosTirs().empty() || !s.leursTirs().empty()) {
        const bool gagnee = !s.nosTirs().empty() && s.nosTirs().back().issue == Issue::fin;
        RestaureFin(*this, gagnee);
    }
    if (etat == Etat::Victoire || etat == Etat::Defaite) Revelation(*this, a);
    // Only a battle whose reveal checked out counts, apart from the computer's levels.
    if (issueAmi == IssueAmi::victoire || issueAmi == IssueAmi::defaite)
        EnregistreAmiEnFond(issueAmi == IssueAmi::victoire);
    colSatellite = -10;
    return true;
}

bool FrmBase::Revanche(Ami& a) {
    const Seance& s = a.seance();
    // Asked once the fleets are shown, while the friend is still there.
    if ((issueAmi != IssueAmi::victoire && issueAmi != IssueAmi::defaite) || a.etat() != Ami::Etat::enLigne ||
        s.phase() != Seance::Phase::finie)
        return false;
    if (premierPlan) setToujoursDessus(false);
    // The friend leaving meanwhile answers the question for the player.
    a.surChangement = [&a] {
        if (a.etat() != Ami::Etat::enLigne && frmMess) frmMess->Bout_Click(1);
    };
    const int32_t r = DemandeMess(plat::TrLignes("Une revanche contre\nvotre ami ?"), plat::TrBouton("Oui"),
                                  plat::TrBouton("Non"));
    a.surChangement = nullptr;
    if (premierPlan) setToujoursDessus(true);
    // Its leave, while the question was up, is said now.
    SurveilleAmi();
    if (a.etat() != Ami::Etat::enLigne || s.phase() != Seance::Phase::finie) return false;
    if (r != 0) {
        // No return match: the friend is told we left; the battle stays on the board until the player leaves
        // it.
        a.Quitte();
        etatAmiVu = static_cast<uint8_t>(a.etat());
        return false;
    }
    Trace(plat::Tr("revanche demandée"));
    a.Revanche();
    AfficheTexte(plat::TrStatut(texteAttente));
    if (!AttendQue(*this,
                   [&] { return s.phase() == Seance::Phase::preparation || a.etat() == Ami::Etat::finie; }))
        return false;
    if (s.phase() != Seance::Phase::preparation) return false;
    Trace(plat::Tr("revanche acceptée"));
    return true;
}

void FrmBase::PartieContreAmi() {
    FrmAmi::Mode mode = FrmAmi::Mode::choix;
    std::string champ = adresseAmi;
    for (;;) {
        auto f = std::make_unique<FrmAmi>(mode, champ);
        if (premierPlan) setToujoursDessus(false);
        f->ShowModal();
        if (premierPlan) setToujoursDessus(true);
        champ = f->adresse;
        // The last address a join was tried with is the next one's.
        if (f->mode() == FrmAmi::Mode::connexion && f->adresse != adresseAmi) {
            adresseAmi = f->adresse;
            EcritPreferencesEnFond(PreferencesActuelles());
        }
        switch (f->issue) {
            case FrmAmi::Issue::annulee:
                return;
            case FrmAmi::Issue::invalide: {
                const std::string t =
                    TexteAvec(plat::TrLignes("Cette adresse ne se lit pas :\n%s\nTapez adresse ou "
                                             "adresse:port,\nIPv6 entre crochets."),
                              {f->adresseRefusee});
                f.reset();
                AfficheMess(t, plat::TrBouton("OK"), "");
                mode = FrmAmi::Mode::rejoindre;
                continue;
            }
            case FrmAmi::Issue::echec: {
                const std::string t = TexteFinAmi(*f->ami);
                mode = f->mode() == FrmAmi::Mode::connexion ? FrmAmi::Mode::rejoindre : FrmAmi::Mode::choix;
                f.reset();
                if (!t.empty()) {
                    Trace(t);
                    AfficheMess(t, plat::TrBouton("OK"), "");
                }
                continue;
            }
            case FrmAmi::Issue::ami:
                break;
        }
        std::unique_ptr<Ami> a = std::move(f->ami);
        const bool attendait = f->mode() == FrmAmi::Mode::attente;
        f.reset();
        if (!a->reprise())
            Trace(TexteAvec(plat::Tr("liaison établie avec %s, code %s"),
                            {attendait ? std::string(plat::Tr("un ami")) : champ, a->code()}));
        BatailleAmi(std::move(a));
        return;
    }
}

}  // namespace vorn
