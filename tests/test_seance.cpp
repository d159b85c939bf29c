// The session of a battle against a friend: two sessions joined in memory, or one fed lines by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/seance.h"

namespace vorn {
namespace {

// Nine rows from the top, '.' water, else the ship's number.
Disposition Flotte(const std::vector<std::string>& rangs) {
    Disposition d{};
    for (size_t y = 0; y < 9; ++y)
        for (size_t x = 0; x < 9; ++x) d[9 * y + x] = rangs[y][x] == '.' ? 0 : int8_t(rangs[y][x] - '0');
    return d;
}

const Disposition flotteA = Flotte({"11111....", ".........", "2222.....", ".........", "333......",
                                    ".........", "44.......", ".........", "55......."});
const Disposition flotteB = Flotte({"..4.3.2.1", "..4.3.2.1", "....3.2.1", "......2.1", "........1",
                                    ".........", ".........", "5........", "5........"});

std::vector<Cellule> Navires(const Disposition& d) {
    std::vector<Cellule> v;
    for (int32_t i = 0; i < 81; ++i)
        if (d[size_t(i)] > 0) v.push_back({i % 9, i / 9});
    return v;
}
std::vector<Cellule> Eau(const Disposition& d) {
    std::vector<Cellule> v;
    for (int32_t i = 0; i < 81; ++i)
        if (d[size_t(i)] == 0) v.push_back({i % 9, i / 9});
    return v;
}

// Bytes that differ on every call, the same in every run; the first draw's bit is chosen by the test.
Seance::Aleatoire Suite(uint8_t depart) {
    return [n = depart](std::span<uint8_t> o) mutable {
        for (uint8_t& b : o) b = n++;
    };
}

std::vector<std::string> Lignes(const std::vector<std::string>& paquets) {
    std::vector<std::string> v;
    for (const std::string& p : paquets)
        for (size_t d = 0; d < p.size();) {
            const size_t f = p.find('\n', d);
            v.push_back(p.substr(d, f - d));
            d = f + 1;
        }
    return v;
}

std::vector<EvenementSeance> Evenements(Seance& s) {
    std::vector<EvenementSeance> v;
    while (auto e = s.Evenement()) v.push_back(*e);
    return v;
}

// A host and a guest over a link in memory; every line goes across at once unless the link is cut.
struct Paire {
    Seance h{Role::hote, "1.0.0", "K7M2QX", Suite(0)};
    Seance i{Role::invite, "1.0.0", "", Suite(100)};
    bool finH = false, finI = false;

    void Relie() {
        i.Connectee();
        const std::vector<std::string> bonjour = Lignes(i.LignesAEnvoyer());
        ASSERT_EQ(bonjour.size(), 1u);
        const Seance::Reponse r = h.Accueille(*LitMessage(bonjour[0]).message);
        ASSERT_TRUE(r.acceptee) << r.ligne;
        for (const std::string& l : Lignes({r.ligne})) finI |= !i.Recoit(l);
        Passe();
    }
    void Passe() {
        for (int tour = 0; tour < 100; ++tour) {
            const auto deH = Lignes(h.LignesAEnvoyer()), deI = Lignes(i.LignesAEnvoyer());
            if (deH.empty() && deI.empty()) return;
            for (const auto& l : deH)
                if (!finI) finI = !i.Recoit(l);
            for (const auto& l : deI)
                if (!finH) finH = !h.Recoit(l);
        }
        FAIL() << "les deux sessions ne cessent de s'écrire";
    }
    void Coupe() {
        h.Coupee();
        i.Coupee();
    }
    // Both ready; the draw's bits come from the first byte each draws after the two salts.
    void Prets(const Disposition& dh = flotteA, const Disposition& di = flotteB) {
        h.Pret(dh);
        Passe();
        i.Pret(di);
        Passe();
    }
    Seance& Tireur() { return h.NotreTour() ? h : i; }
    Seance& Cible() { return h.NotreTour() ? i : h; }
};

TEST(Seance, UneBatailleHonneteVaJusquALaRevelationEtSeVerifieDesDeuxCotes) {
    Paire p;
    p.Relie();
    EXPECT_EQ(p.i.code(), "K7M2QX");
    p.Prets();
    ASSERT_EQ(p.h.phase(), Seance::Phase::bataille);
    ASSERT_TRUE(p.h.nousDabord() && p.i.nousDabord());
    EXPECT_NE(*p.h.nousDabord(), *p.i.nousDabord());
    // The first player sinks the other's fleet; the other fires only into the water.
    Seance& gagnant = p.Tireur();
    Seance& perdant = p.Cible();
    const auto cibles = Navires(&gagnant == &p.h ? flotteB : flotteA);
    const auto eau = Eau(&gagnant == &p.h ? flotteB : flotteA);
    for (size_t k = 0; k < cibles.size(); ++k) {
        ASSERT_TRUE(gagnant.NotreTour());
        gagnant.Tire(cibles[k]);
        p.Passe();
        if (k + 1 < cibles.size()) {
            perdant.Tire(eau[k]);
            p.Passe();
        }
    }
    EXPECT_FALSE(p.finH || p.finI);
    for (Seance* s : {&p.h, &p.i}) {
        EXPECT_EQ(s->phase(), Seance::Phase::finie);
        ASSERT_TRUE(s->verdict());
        EXPECT_EQ(s->verdict()->type, Verdict::Type::honnete);
    }
    EXPECT_EQ(gagnant.nosTirs().back().issue, Issue::fin);
    EXPECT_EQ(gagnant.nosTirs()[0].issue, Issue::touche);
    EXPECT_EQ(*gagnant.leurFlotte(), &gagnant == &p.h ? flotteB : flotteA);
    // What the loser was told, shot by shot, is what the winner was answered.
    EXPECT_EQ(perdant.leursTirs(), gagnant.nosTirs());
}

TEST(Seance, LesDeuxTiragesPossiblesDonnentLeMemePremierDesDeuxCotesEtChangentDeMain) {
    // The host's first draws: salt (32), draw salt (32), then the bit's byte.
    int premiersHote = 0;
    for (uint8_t dh : {0, 1})
        for (uint8_t di : {0, 1}) {
            Paire p;
            p.h = Seance(Role::hote, "1.0.0", "K7M2QX", [dh, n = 0](std::span<uint8_t> o) mutable {
                for (uint8_t& b : o) b = ++n == 65 ? dh : 7;
            });
            p.i = Seance(Role::invite, "1.0.0", "", [di, n = 0](std::span<uint8_t> o) mutable {
                for (uint8_t& b : o) b = ++n == 65 ? di : 9;
            });
            p.Relie();
            p.Prets();
            ASSERT_TRUE(p.h.nousDabord() && p.i.nousDabord());
            EXPECT_NE(*p.h.nousDabord(), *p.i.nousDabord());
            EXPECT_EQ(*p.h.nousDabord(), dh == di) << int(dh) << int(di);
            premiersHote += *p.h.nousDabord();
        }
    EXPECT_EQ(premiersHote, 2);
}

TEST(Seance, UnTirageQuiNeTientPasSonEngagementEstUneFauteEtNeDonneAucunPremier) {
    // The guest committed to one bit and reveals the other, having seen ours: the draw is refused.
    Paire p;
    p.Relie();
    p.h.Pret(flotteA);
    p.Passe();
    const std::vector<std::string> hote = Lignes(p.h.LignesAEnvoyer());
    ASSERT_TRUE(hote.empty());
    Octets32 sel{};
    sel.fill(3);
    Message pret;
    pret.type = TypeMessage::pret;
    pret.engagement = EngagementFlotte(flotteB, sel);
    pret.engagementTirage = EngagementTirage(0, sel);
    std::string l = EcritMessage(pret);
    ASSERT_TRUE(p.h.Recoit(l.substr(0, l.size() - 1)));
    Message tirage;
    tirage.type = TypeMessage::tirage;
    tirage.bit = 1;
    tirage.sel = sel;
    l = EcritMessage(tirage);
    EXPECT_FALSE(p.h.Recoit(l.substr(0, l.size() - 1)));
    EXPECT_EQ(p.h.faute(), Faute::tirageFausse);
    EXPECT_FALSE(p.h.nousDabord());
    // The same salt with the committed bit is accepted.
    Paire q;
    q.Relie();
    q.h.Pret(flotteA);
    q.Passe();
    const std::string pl = EcritMessage(pret);
    ASSERT_TRUE(q.h.Recoit(pl.substr(0, pl.size() - 1)));
    tirage.bit = 0;
    l = EcritMessage(tirage);
    EXPECT_TRUE(q.h.Recoit(l.substr(0, l.size() - 1)));
    EXPECT_TRUE(q.h.nousDabord());
}

// A guest played by hand against a real host: each line it sends is checked by the host.
struct Menteur {
    Paire p;
    Octets32 sel{};
    Disposition flotte = flotteB;
    void Envoie(const Message& m) {
        const std::string l = EcritMessage(m);
        ASSERT_TRUE(p.h.Recoit(l.substr(0, l.size() - 1))) << l << " : faute " << int(p.h.faute());
    }
    // The host ready, then the guest's commitment to `engage` and a draw that lets the host fire first.
    void Prepare(const Disposition& engage) {
        p.h = Seance(Role::hote, "1.0.0", "K7M2QX", [n = 0](std::span<uint8_t> o) mutable {
            for (uint8_t& b : o) b = ++n == 65 ? 0 : 5;
        });
        p.Relie();
        p.h.Pret(flotteA);
        p.Passe();
        sel.fill(0x42);
        Message m;
        m.type = TypeMessage::pret;
        m.engagement = EngagementFlotte(engage, sel);
        m.engagementTirage = EngagementTirage(0, sel);
        Envoie(m);
        m = {};
        m.type = TypeMessage::tirage;
        m.bit = 0;
        m.sel = sel;
        Envoie(m);
        ASSERT_TRUE(p.h.NotreTour());
        p.h.LignesAEnvoyer();
    }
    // The host fires at c and the guest answers as told; then the guest fires into the water.
    void Echange(Cellule c, Issue reponse, Cellule riposte) {
        p.h.Tire(c);
        Message m;
        m.type = TypeMessage::resultat;
        m.c = c;
        m.issue = reponse;
        Envoie(m);
        if (reponse == Issue::fin) return;
        m = {};
        m.type = TypeMessage::tir;
        m.c = riposte;
        Envoie(m);
    }
    void Revele(const Disposition& d) {
        Message m;
        m.type = TypeMessage::revele;
        m.disposition = d;
        m.sel = sel;
        Envoie(m);
    }
};

TEST(Seance, UnMensongeSurUnCoupAuButEstPrisALaRevelationEtLePremierEstNomme) {
    Menteur g;
    g.Prepare(flotteB);
    const auto navires = Navires(flotteB);
    const auto eauA = Eau(flotteA);
    // Every ship cell of B, in order, but the third answered "water"; a water cell answered as a hit makes
    // the count of sixteen.
    size_t k = 0;
    for (; k < navires.size(); ++k) g.Echange(navires[k], k == 2 ? Issue::eau : Issue::touche, eauA[k]);
    g.Echange({1, 1}, Issue::fin, {0, 0});
    ASSERT_EQ(g.p.h.phase(), Seance::Phase::revelation);
    g.Revele(flotteB);
    ASSERT_TRUE(g.p.h.verdict());
    const Verdict v = *g.p.h.verdict();
    EXPECT_EQ(v.type, Verdict::Type::reponseFausse);
    EXPECT_EQ(v.rang, 3);
    EXPECT_EQ(v.c, navires[2]);
    EXPECT_EQ(v.donnee, Issue::eau);
    EXPECT_EQ(v.vraie, Issue::touche);
}

TEST(Seance, UneRevelationQuiNEstPasLaFlotteEngageeOuPasUneFlotteEstPrise) {
    const Disposition autre = Flotte({"..4.3.2.1", "..4.3.2.1", "....3.2.1", "......2.1", "........1",
                                      ".........", ".........", "........5", "........5"});
    const Disposition impossible = Flotte({"..4.3.2.1", "..4.3.2.1", "....3.2.1", "......2.1", "........1",
                                           ".........", ".........", "5........", ".5......."});
    struct Cas {
        const char* nom;
        Disposition engagee, revelee;
        Verdict::Type attendu;
    };
    for (const Cas& c : {Cas{"autre flotte", flotteB, autre, Verdict::Type::engagementFaux},
                         Cas{"flotte impossible", impossible, impossible, Verdict::Type::flotteImpossible},
                         Cas{"honnête", flotteB, flotteB, Verdict::Type::honnete}}) {
        SCOPED_TRACE(c.nom);
        Menteur g;
        g.Prepare(c.engagee);
        const auto navires = Navires(flotteB), eauA = Eau(flotteA);
        for (size_t k = 0; k < navires.size(); ++k)
            g.Echange(navires[k], k + 1 == navires.size() ? Issue::fin : Issue::touche, eauA[k]);
        g.Revele(c.revelee);
        ASSERT_TRUE(g.p.h.verdict());
        EXPECT_EQ(g.p.h.verdict()->type, c.attendu);
    }
    EXPECT_FALSE(DispositionValide(impossible));
    EXPECT_TRUE(DispositionValide(autre));
}

// Lines a guest sends at the wrong time, each to a host at one point of the battle.
TEST(Seance, UnMessageHorsDeSonTourRepeteOuIncoherentFermeLaLiaisonAvecSaRaison) {
    enum class Moment { preparation, hotePret, bataille, tourDuGuest };
    struct Cas {
        Moment moment;
        std::string ligne;
        Faute faute;
    };
    const std::string h64(64, 'a');
    const Cas cas[] = {
        {Moment::preparation, "TIR 0 0", Faute::horsTour},
        {Moment::preparation, "RESULTAT 0 0 EAU", Faute::horsTour},
        {Moment::preparation, "TIRAGE 0 " + h64, Faute::horsTour},
        {Moment::preparation, "REVELE " + std::string(81, '0') + " " + h64, Faute::horsTour},
        {Moment::preparation, "REVANCHE", Faute::horsTour},
        {Moment::preparation, "BONJOUR 1 1.0.0 -", Faute::repete},
        {Moment::preparation, "BIENVENUE 1 1.0.0 K7M2QX NOUVELLE", Faute::repete},
        {Moment::preparation, "ETAT 0", Faute::repete},
        {Moment::preparation, "REFUS EN_COURS 1 1.0.0", Faute::horsTour},
        {Moment::hotePret, "TIRAGE 0 " + h64, Faute::horsTour},
        // The host fires first at the battle's start: the guest may not.
        {Moment::bataille, "TIR 0 0", Faute::horsTour},
        {Moment::bataille, "PRET " + h64 + " " + h64, Faute::horsTour},
        {Moment::bataille, "TIRAGE 0 " + h64, Faute::repete},
        {Moment::bataille, "RESULTAT 0 0 EAU", Faute::horsTour},
        {Moment::tourDuGuest, "RESULTAT 0 0 EAU", Faute::horsTour},
        {Moment::tourDuGuest, "TIR 4 4", Faute::repete},
        {Moment::tourDuGuest, "REVELE " + std::string(81, '0') + " " + h64, Faute::horsTour},
        {Moment::tourDuGuest, "TIR 9 9", Faute::horsGrille},
        {Moment::tourDuGuest, "NIMPORTE", Faute::messageInconnu},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.ligne);
        Menteur g;
        if (c.moment == Moment::preparation) {
            g.p.Relie();
        } else if (c.moment == Moment::hotePret) {
            g.p.Relie();
            g.p.h.Pret(flotteA);
        } else {
            g.Prepare(flotteB);
            if (c.moment == Moment::tourDuGuest) {
                // The guest has fired at (4, 4) once already; the host has fired once too.
                g.Echange({0, 0}, Issue::eau, {4, 4});
                g.p.h.Tire({1, 0});
                Message r;
                r.type = TypeMessage::resultat;
                r.c = {1, 0};
                r.issue = Issue::eau;
                g.Envoie(r);
            }
        }
        EXPECT_FALSE(g.p.h.Recoit(c.ligne));
        EXPECT_EQ(g.p.h.faute(), c.faute);
        EXPECT_EQ(g.p.h.phase(), Seance::Phase::close);
    }
}

TEST(Seance, UneReponseAUnAutreTirOuUneFinQueLesCoupsNeFontPasEstIncoherente) {
    struct Cas {
        const char* nom;
        int touchesAvant;
        std::string reponse;
    };
    for (const Cas& c : {Cas{"autre case", 0, "RESULTAT 1 1 EAU"}, Cas{"fin trop tôt", 3, "RESULTAT 0 0 FIN"},
                         Cas{"pas de fin au seizième", 15, "RESULTAT 0 0 TOUCHE"}}) {
        SCOPED_TRACE(c.nom);
        Menteur g;
        g.Prepare(flotteB);
        const auto eauA = Eau(flotteA);
        for (int k = 0; k < c.touchesAvant; ++k)
            g.Echange({k % 8 + 1, 1 + k / 8}, Issue::touche, eauA[size_t(k)]);
        g.p.h.Tire({0, 0});
        EXPECT_FALSE(g.p.h.Recoit(c.reponse));
        EXPECT_EQ(g.p.h.faute(), Faute::reponseIncoherente);
    }
}

TEST(Seance, LAccueilRefuseUneAutreVersionUneSecondeConnexionEtUnAutreCode) {
    Seance h(Role::hote, "1.0.0", "K7M2QX", Suite(0));
    const auto refus = h.Accueille(*LitMessage("BONJOUR 2 2.0.0 - PLUS").message);
    EXPECT_FALSE(refus.acceptee);
    EXPECT_EQ(refus.ligne, "REFUS VERSION 1 1.0.0\n");
    EXPECT_EQ(h.phase(), Seance::Phase::accueil);
    const auto premier = h.Accueille(*LitMessage("BONJOUR 1 1.0.1 -").message);
    EXPECT_TRUE(premier.acceptee);
    EXPECT_EQ(premier.ligne, "BIENVENUE 1 1.0.0 K7M2QX NOUVELLE\n");
    EXPECT_EQ(h.Accueille(*LitMessage("BONJOUR 1 1.0.0 -").message).ligne, "REFUS EN_COURS 1 1.0.0\n");
    // The friend's link drops: only the game's own code takes it up again.
    h.Coupee();
    EXPECT_EQ(h.Accueille(*LitMessage("BONJOUR 1 1.0.0 -").message).ligne, "REFUS EN_COURS 1 1.0.0\n");
    EXPECT_EQ(h.Accueille(*LitMessage("BONJOUR 1 1.0.0 ABCDEF").message).ligne, "REFUS EN_COURS 1 1.0.0\n");
    const auto reprise = h.Accueille(*LitMessage("BONJOUR 1 1.0.0 K7M2QX").message);
    EXPECT_TRUE(reprise.acceptee);
    EXPECT_EQ(reprise.ligne, "BIENVENUE 1 1.0.0 K7M2QX REPRISE\nETAT 0\n");

    // The guest told it is refused names the host's version; it did not close on a fault.
    Seance i(Role::invite, "1.0.0", "", Suite(1));
    i.Connectee();
    EXPECT_EQ(i.LignesAEnvoyer(), std::vector<std::string>{"BONJOUR 1 1.0.0 -\n"});
    EXPECT_FALSE(i.Recoit("REFUS VERSION 3 3.1.4"));
    EXPECT_EQ(i.faute(), Faute::aucune);
    const auto e = i.Evenement();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->type, EvenementSeance::Type::refus);
    EXPECT_EQ(e->motif, MotifRefus::version);
    EXPECT_EQ(e->versionAmi, "3.1.4");
    EXPECT_EQ(e->protocoleAmi, 3);
}

TEST(Seance, UneLiaisonCoupeeEnPleinTirReprendLaBatailleOuElleEtait) {
    Paire p;
    p.Relie();
    p.Prets();
    Seance& a = p.Tireur();
    Seance& b = p.Cible();
    a.Tire({4, 4});
    p.Passe();
    // b's shot is lost with the link; a's answer to it too.
    b.Tire({2, 2});
    b.LignesAEnvoyer();
    p.Coupe();
    a.Tire({5, 5});  // not its turn: nothing
    EXPECT_TRUE(a.LignesAEnvoyer().empty());
    // A third game trying its luck meanwhile is turned away.
    EXPECT_FALSE(p.h.Accueille(*LitMessage("BONJOUR 1 1.0.0 ZZZZZZ").message).acceptee);
    p.Relie();
    EXPECT_TRUE(p.h.enLigne() && p.i.enLigne());
    // b's shot went again at the resume, and its answer came back.
    ASSERT_EQ(b.nosTirs().size(), 1u);
    EXPECT_EQ(b.nosTirs()[0].c, (Cellule{2, 2}));
    EXPECT_EQ(a.leursTirs().size(), 1u);
    EXPECT_TRUE(a.NotreTour());
    const auto eb = Evenements(b);
    EXPECT_TRUE(std::any_of(eb.begin(), eb.end(), [](const EvenementSeance& e) {
        return e.type == EvenementSeance::Type::accueil && e.reprise;
    }));
    a.Tire({5, 5});
    p.Passe();
    EXPECT_EQ(b.leursTirs().size(), 2u);
    EXPECT_FALSE(p.finH || p.finI);
}

TEST(Seance, UnJeuRelanceRefaitSaSessionDeSonJournalEtReprendAvecLAutre) {
    Paire p;
    p.Relie();
    p.Prets();
    for (int k = 0; k < 3; ++k) {
        p.Tireur().Tire({k, 5});
        p.Passe();
    }
    // The guest's shot goes out, and the guest dies before the answer.
    const bool guestTire = p.i.NotreTour();
    p.Tireur().Tire({8, 8});
    if (guestTire) p.i.LignesAEnvoyer();
    p.Coupe();
    const auto relance = Seance::Rejoue(Role::invite, "1.0.0", p.i.code(), p.i.journal());
    ASSERT_TRUE(relance);
    EXPECT_EQ(relance->journal(), p.i.journal());
    EXPECT_EQ(relance->nosTirs(), p.i.nosTirs());
    EXPECT_EQ(relance->leursTirs(), p.i.leursTirs());
    EXPECT_EQ(relance->notreFlotte(), flotteB);
    EXPECT_EQ(relance->tirEnVol(), p.i.tirEnVol());
    p.i = *relance;
    p.Relie();
    EXPECT_FALSE(p.finH || p.finI);
    EXPECT_EQ(p.h.nosTirs().size() + p.h.leursTirs().size(), 4u);
    EXPECT_EQ(p.h.leursTirs(), p.i.nosTirs());
    EXPECT_EQ(p.i.leursTirs(), p.h.nosTirs());

    // Entries it never writes rebuild nothing.
    for (const std::vector<std::string>& faux :
         {std::vector<std::string>{"R TIR 0 0"}, {"D", "T 0 0"}, {"D", "P 123"}, {"D", "R NIMPORTE"}, {"X"}})
        EXPECT_FALSE(Seance::Rejoue(Role::invite, "1.0.0", "K7M2QX", faux));
}

TEST(Seance, UneRevancheRecommenceLaBatailleSurLaMemeLiaisonEtOublieLAncienne) {
    Paire p;
    p.Relie();
    p.Prets();
    Seance& g = p.Tireur();
    Seance& v = p.Cible();
    const auto cibles = Navires(&g == &p.h ? flotteB : flotteA);
    const auto eau = Eau(&g == &p.h ? flotteB : flotteA);
    for (size_t k = 0; k < cibles.size(); ++k) {
        g.Tire(cibles[k]);
        p.Passe();
        if (k + 1 < cibles.size()) {
            v.Tire(eau[k]);
            p.Passe();
        }
    }
    ASSERT_EQ(p.h.phase(), Seance::Phase::finie);
    p.h.Revanche();
    p.Passe();
    EXPECT_EQ(p.h.phase(), Seance::Phase::finie);
    p.i.Revanche();
    p.Passe();
    for (Seance* s : {&p.h, &p.i}) {
        EXPECT_EQ(s->phase(), Seance::Phase::preparation);
        EXPECT_EQ(s->bataille(), 2);
        EXPECT_TRUE(s->nosTirs().empty());
        EXPECT_EQ(s->epoque(), 1u);
        EXPECT_EQ(s->journal().size(), 1u);
    }
    p.Prets(flotteB, flotteA);
    EXPECT_EQ(p.h.phase(), Seance::Phase::bataille);
    // Rebuilt from the new battle's entries alone, and taken up again with the other.
    p.Tireur().Tire({3, 3});
    p.Passe();
    p.Coupe();
    const auto relance = Seance::Rejoue(Role::hote, "1.0.0", "K7M2QX", p.h.journal());
    ASSERT_TRUE(relance);
    p.h = *relance;
    p.Relie();
    EXPECT_FALSE(p.finH || p.finI);
    EXPECT_EQ(p.h.nosTirs().size() + p.h.leursTirs().size(), 1u);
    EXPECT_EQ(p.h.notreFlotte(), flotteB);
}

TEST(Seance, QuitterPrevientLAmiEtUneRepriseSansLaPartieEstRefusee) {
    Paire p;
    p.Relie();
    p.h.Quitte();
    p.Passe();
    EXPECT_TRUE(p.finI);
    EXPECT_EQ(p.i.faute(), Faute::aucune);
    const auto ev = Evenements(p.i);
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev.back().type, EvenementSeance::Type::quitte);

    // A guest that holds a battle finds a host that does not: it cannot take it up.
    Paire q;
    q.Relie();
    q.Coupe();
    q.h = Seance(Role::hote, "1.0.0", "ABCDEF", Suite(3));
    q.i.Connectee();
    const auto bonjour = Lignes(q.i.LignesAEnvoyer());
    EXPECT_EQ(bonjour[0], "BONJOUR 1 1.0.0 K7M2QX");
    const auto r = q.h.Accueille(*LitMessage(bonjour[0]).message);
    EXPECT_FALSE(r.acceptee);
    EXPECT_EQ(r.ligne, "REFUS CODE 1 1.0.0\n");
    EXPECT_EQ(q.h.phase(), Seance::Phase::accueil);
    Evenements(q.i);
    EXPECT_FALSE(q.i.Recoit(Lignes({r.ligne})[0]));
    const auto refus = q.i.Evenement();
    ASSERT_TRUE(refus);
    EXPECT_EQ(refus->type, EvenementSeance::Type::refus);
    EXPECT_EQ(refus->motif, MotifRefus::code);
    // One that says NOUVELLE all the same is not taken for the battle held.
    Paire z;
    z.Relie();
    z.Coupe();
    z.i.Connectee();
    z.i.LignesAEnvoyer();
    EXPECT_FALSE(z.i.Recoit("BIENVENUE 1 1.0.0 ABCDEF NOUVELLE"));
    EXPECT_EQ(z.i.faute(), Faute::repriseImpossible);
}

}  // namespace
}  // namespace vorn
