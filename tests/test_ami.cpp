// A battle against a friend, headless: the real game, on the virtual clock, against a scripted friend on the
// loopback that answers whenever the game waits. Whole battles, lies, garbage, silence, drops and resumes.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "core/ami.h"
#include "platform/clavier.h"
#include "platform/crypto.h"
#include "platform/horloge.h"
#include "shell/frmAmi.h"
#include "shell/frmMess.h"
#include "shell/palmares.h"
#include "shell/preferences.h"
#include "tests/harnais.h"
#include "tests/pair.h"

namespace vorn::test {
namespace {

const Disposition flotteAmi = FlotteDe({"..4.3.2.1", "..4.3.2.1", "....3.2.1", "......2.1", "........1",
                                        ".........", ".........", "5........", "5........"});

// Something accepts a connection on that port of the loopback, IPv4 or IPv6.
bool QuelquUnEcoute(uint16_t port) {
    for (const bool v6 : {false, true}) {
        const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) continue;
        sockaddr_storage a{};
        socklen_t n = 0;
        if (v6) {
            auto* a6 = reinterpret_cast<sockaddr_in6*>(&a);
            a6->sin6_family = AF_INET6;
            a6->sin6_port = htons(port);
            a6->sin6_addr = in6addr_loopback;
            n = sizeof *a6;
        } else {
            auto* a4 = reinterpret_cast<sockaddr_in*>(&a);
            a4->sin_family = AF_INET;
            a4->sin_port = htons(port);
            a4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            n = sizeof *a4;
        }
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), n) == 0;
        ::close(fd);
        if (ok) return true;
    }
    return false;
}

void ClicAlerte() {
    ClicBase(171 + 203 + 26, 203 + 1 + 24);
}
void ClicQuitte() {
    ClicBase(792, 9);
}

// Where the game's player stands: fleet laid at random, ALERTE, its shots in order, every "OK" answered.
class ContreUnAmi : public ScenarioTextes {
  protected:
    void SetUp() override {
        ScenarioTextes::SetUp();
        // No announcement leaves the loopback: the desktop's Avahi daemon, if any, is out of reach.
        setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/quelvorn-test", 1);
        observateur = [this] { Joue(); };
    }
    void TearDown() override {
        plat::RemplaceOctetsAleatoires({});
        demandeAmiDepart.reset();
        observateur = nullptr;
        ScenarioTextes::TearDown();
    }

    // The draw, known in advance: the friend's bit is 1 (tests/pair.cpp); the game's is the one given, and
    // the host fires first when they are equal.
    static void BitDuJeu(uint8_t bit) {
        plat::RemplaceOctetsAleatoires([bit](std::span<uint8_t> o) { std::fill(o.begin(), o.end(), bit); });
    }
    // The game joining: it fires first, or the friend does.
    static void JeuDabord(bool oui) { BitDuJeu(oui ? 0 : 1); }

    // The game joins the scripted friend, which waits on the loopback.
    void Rejoint(bool ipv6 = false) {
        demandeAmiDepart = DemandeAmi{false, pair->port(), {ipv6 ? "::1" : "127.0.0.1", pair->port()}};
    }

    void Joue() {
        if (pair) pair->Tourne(plat::Timer());
        if (MessOuvert()) {
            // The return-match question: declined (Escape) unless the test wants one.
            if (frmMess->lbMess.caption().starts_with("Une revanche")) {
                ++questionsRevanche;
                plat::PousseTouche(*frmMess, revanche ? plat::Touche::Entree : plat::Touche::Echap);
                if (revanche) revanche = false;
                return;
            }
            // The waiting dialog stays until the friend is here; every other message is read and closed.
            if (frmMess->lbBout[0].caption() != "OK") return;
            // The dialog's lines read as one.
            std::string m = frmMess->lbMess.caption();
            for (size_t p; (p = m.find("\r\n")) != std::string::npos;) m.replace(p, 2, " ");
            if (messages.empty() || messages.back() != m) messages.push_back(m);
            if (fermeMessages) plat::PousseTouche(*frmMess, plat::Touche::Entree);
            return;
        }
        if (!frmBase || !frmBase->ami || pause) return;
        if (EtatEst(Etat::Placement) && !frmBase->FlottePosee() && frmBase->navireChoisi == -1) {
            plat::PousseTouche(*frmBase, plat::Lettre('h'));
        } else if (EtatEst(Etat::Placement) && frmBase->FlottePosee() && alerteAuto) {
            ClicAlerte();
        } else if (EtatEst(Etat::TourJoueur) && !cibles.empty()) {
            const Cellule c = cibles.front();
            cibles.pop_front();
            ++nosTirs;
            ClicBase(XCaseD(c.x), YCase(c.y));
        } else if ((EtatEst(Etat::Victoire) || EtatEst(Etat::Defaite)) && frmBase->issueAmi && quitteALaFin) {
            issue = frmBase->issueAmi;
            grilleEnnemiFinale = frmBase->grilleEnnemi;
            ClicQuitte();
        }
    }

    bool Texte(std::string_view t) const {
        return std::find(textes.begin(), textes.end(), t) != textes.end();
    }
    // The friend saw the battle taken up again on a new connection.
    bool Repris() const {
        return std::any_of(pair->recues.begin(), pair->recues.end(), [](const std::string& l) {
            return l == "BONJOUR 1 1.0.0 PQRS23" || l.ends_with(" REPRISE");
        });
    }
    bool Message(std::string_view debut) const {
        return std::any_of(messages.begin(), messages.end(),
                           [debut](const std::string& m) { return m.starts_with(debut); });
    }

    std::unique_ptr<Pair> pair;
    std::deque<Cellule> cibles;
    int nosTirs = 0;
    bool alerteAuto = true, quitteALaFin = true, fermeMessages = true, pause = false, revanche = false;
    int questionsRevanche = 0;
    std::vector<std::string> messages;
    std::optional<IssueAmi> issue;
    Grille grilleEnnemiFinale{};
};

TEST_F(ContreUnAmi, UneBatailleHonneteVaAuBoutSurLesEcransDUnCombatEtSeVerifieDesDeuxCotes) {
    for (const bool jeuDabord : {true, false}) {
        SCOPED_TRACE(jeuDabord ? "le jeu tire le premier" : "l'ami tire le premier");
        textes.clear();
        issue.reset();
        nosTirs = 0;
        JeuDabord(jeuDabord);
        pair = std::make_unique<Pair>(Role::hote, flotteAmi);
        Rejoint();
        const auto navires = CasesNavires(flotteAmi);
        cibles.assign(navires.begin(), navires.end());
        // The friend fires from the top left, one cell after the other (far from sixteen hits in time),
        // aiming a few seconds each time.
        for (int32_t i = 0; i < 81; ++i) pair->tirs.push_back({i % 9, i / 9});
        pair->visee = 6;
        PuisQuitte();
        ASSERT_EQ(Lance(), 0);
        ASSERT_EQ(issue, IssueAmi::victoire);
        EXPECT_EQ(nosTirs, 16);
        // The computer's texts for the same events, the friend's own while it aims, and the victory.
        EXPECT_TRUE(Texte("DISPOSEZ VOS NAVIRES"));
        EXPECT_TRUE(Texte("TIR ADVERSE"));
        EXPECT_TRUE(Texte("A VOUS"));
        EXPECT_TRUE(Texte("VOTRE AMI VISE"));
        EXPECT_TRUE(Texte("                   VICTOIRE"));
        EXPECT_TRUE(messages.empty()) << messages.front();
        // Both sides checked the other's fleet against its commitment and its answers.
        ASSERT_TRUE(pair->seance.verdict());
        EXPECT_EQ(pair->seance.verdict()->type, Verdict::Type::honnete);
        EXPECT_EQ(pair->seance.leursTirs().size(), 16u);
        // The first salvo is the one drawn; nothing listens any more, nothing is kept.
        EXPECT_EQ(pair->seance.nousDabord(), std::optional<bool>(!jeuDabord));
        EXPECT_FALSE(std::filesystem::exists(*vorn::Ami::Fichier()));
        etapes_.clear();
    }
}

TEST_F(ContreUnAmi, UneDefaiteMontreLaFlotteDeLAmiAuRadarCommeCelleDeLOrdinateur) {
    // The friend fires first, and at once: its first shot is answered before the game's screen is ready.
    JeuDabord(false);
    pair = std::make_unique<Pair>(Role::hote, flotteAmi, "1.0.0", true);
    Rejoint(true);
    // Our shots go into the friend's water; its go at our ships, once it knows them.
    const auto eau = CasesEau(flotteAmi);
    cibles.assign(eau.begin(), eau.end());
    bool connue = false;
    const auto joue = observateur;
    observateur = [&, joue] {
        if (!connue && frmBase && EtatEst(Etat::TirEnnemi) && frmBase->ami && frmBase->FlottePosee()) {
            connue = true;
            for (int32_t y = 0; y <= 8; ++y)
                for (int32_t x = 0; x <= 8; ++x)
                    if (frmBase->grilleJoueur[x][y] > 0) pair->tirs.push_back({x, y});
        }
        joue();
    };
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    ASSERT_EQ(issue, IssueAmi::defaite);
    EXPECT_TRUE(Texte("     VOUS AVEZ PERDU     "));
    // Every ship cell of the friend not hit is on the grid the sweep reads, as the computer's are.
    int navires = 0;
    for (const Cellule c : CasesNavires(flotteAmi)) navires += grilleEnnemiFinale[c.x][c.y] > 0;
    EXPECT_EQ(navires, 16);
    ASSERT_TRUE(pair->seance.verdict());
    EXPECT_EQ(pair->seance.verdict()->type, Verdict::Type::honnete);
}

TEST_F(ContreUnAmi, UnMensongeSurUnCoupEstPrisALaRevelationEtLaPartieNeCompteNullePart) {
    pair = std::make_unique<Pair>(Role::hote, flotteAmi);
    Rejoint();
    const auto navires = CasesNavires(flotteAmi);
    const auto eau = CasesEau(flotteAmi);
    // Two hits, then a water cell the friend calls a hit, then the other ships: the fifteenth real hit is
    // the sixteenth it counts, which it calls the last.
    cibles = {navires[0], navires[1], eau[0]};
    for (size_t i = 2; i < 15; ++i) cibles.push_back(navires[i]);
    for (int32_t i = 80; i >= 0; --i) pair->tirs.push_back({i % 9, i / 9});
    const auto ligne = [](const char* type, Cellule c) {
        return std::string(type) + " " + std::to_string(c.x) + " " + std::to_string(c.y);
    };
    bool fini = false;
    pair->filtre = [&](const std::string& l) -> std::optional<std::string> {
        // Done lying, it still keeps the link alive.
        if (fini) return l == "VEILLE\n" ? std::optional<std::string>(l) : std::nullopt;
        if (l == ligne("RESULTAT", eau[0]) + " EAU\n") return ligne("RESULTAT", eau[0]) + " TOUCHE\n";
        if (l == ligne("RESULTAT", navires[14]) + " TOUCHE\n") {
            // Over, as far as it told: it shows its true fleet and its true salt.
            fini = true;
            std::string sel;
            for (const std::string& e : pair->seance.journal())
                if (e.starts_with("P ")) sel = e.substr(2 + 81 + 1, 64);
            std::string d(81, '0');
            for (size_t i = 0; i < 81; ++i) d[i] = char('0' + flotteAmi[i]);
            return ligne("RESULTAT", navires[14]) + " FIN\nREVELE " + d + " " + sel + "\n";
        }
        return l;
    };
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    EXPECT_EQ(issue, IssueAmi::triche);
    ASSERT_EQ(messages.size(), 1u);
    const std::string attendu = "Votre ami a triché : à votre tir n° 3 (" +
                                std::string(1, char('A' + eau[0].x)) + std::to_string(eau[0].y + 1) +
                                "), il a répondu « touché » alors que c'était l'eau.";
    EXPECT_EQ(messages[0], attendu);
    // It won as far as the screens go: the victory is shown, and counted nowhere.
    EXPECT_TRUE(Texte("                   VICTOIRE"));
    EXPECT_FALSE(std::filesystem::exists(dossier / "donnees" / "quelvorn" / "palmares"));
}

// What the friend sends at its turn, and what the player is told.
TEST_F(ContreUnAmi, UnMessageQuUnJeuNEnvoieJamaisCoupeLaLiaisonLeDitEtLeJeuRepondEncore) {
    struct Cas {
        const char* nom;
        std::string octets;
        const char* message;
    };
    const Cas cas[] = {
        {"ligne inconnue", "GRABUGE\n", "La liaison est coupée : votre ami a envoyé un message illisible."},
        {"un mégaoctet sans fin de ligne", std::string(1 << 20, 'X'),
         "La liaison est coupée : votre ami a envoyé un message trop long."},
        {"hors de la grille", "TIR 9 4\n", "La liaison est coupée : votre ami a tiré hors de la grille."},
        {"deux fois de suite", "TIR 0 0\nTIR 0 1\n",
         "La liaison est coupée : votre ami a joué hors de son tour."},
        {"accueil répété", "BIENVENUE 1 1.0.0 PQRS23 NOUVELLE\n",
         "La liaison est coupée : votre ami a répété un coup."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        messages.clear();
        pair = std::make_unique<Pair>(Role::hote, flotteAmi);
        Rejoint();
        cibles = {{4, 5}, {4, 6}, {4, 7}};
        uint64_t lus = 0;
        bool envoye = false;
        // At the friend's first turn, or the game's: the game is waiting on the friend either way.
        Quand(
            [&] {
                return !envoye && (EtatEst(Etat::TourJoueur) || EtatEst(Etat::TirEnnemi)) &&
                       pair->seance.phase() == Seance::Phase::bataille;
            },
            [&] {
                envoye = true;
                pair->tirs.clear();
                pair->Brut(c.octets);
            });
        Quand([&] { return !messages.empty(); },
              [&] { lus = frmBase->ami ? frmBase->ami->octetsRecus() : 0; });
        PuisQuitte();
        ASSERT_EQ(Lance(), 0);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.message);
        EXPECT_TRUE(pair->fermeParJeu);
        // Not a megabyte in memory: what the bound let through and the pass that crossed it.
        EXPECT_LE(lus, 64u * 1024u);
        etapes_.clear();
    }
}

TEST_F(ContreUnAmi, UnAmiQuiNeRepondPlusEstDitPerduEnVingtSecondesEtAttenduDeuxMinutes) {
    for (const bool abandonne : {true, false}) {
        SCOPED_TRACE(abandonne ? "le joueur abandonne" : "deux minutes passent");
        messages.clear();
        textes.clear();
        pair = std::make_unique<Pair>(Role::hote, flotteAmi);
        Rejoint();
        cibles = {{4, 5}, {4, 6}};
        pair->tirs = {{0, 0}, {0, 1}};
        // Twenty seconds of silence and two minutes of waiting, without the player's input.
        plat::DefinitLimiteAttente(400);
        double silence = 0, ditPerdue = 0;
        Quand(
            [&] {
                return pair->seance.phase() == Seance::Phase::bataille &&
                       pair->seance.leursTirs().size() + pair->seance.nosTirs().size() == 1;
            },
            [&] {
                pair->muet = true;
                silence = plat::Timer();
            });
        Quand([&] { return Texte("LIAISON PERDUE  ATTENTE DE VOTRE AMI"); },
              [&] { ditPerdue = plat::Timer(); });
        if (abandonne) {
            // The quit control once the line is typed (keys wait while it types).
            Quand([] { return frmBase && !EtatEst(Etat::Occupe) && !MessOuvert(); },
                  [] { plat::PousseTouche(*frmBase, plat::Touche::Echap); });
            Quand(
                MessOuvert, [] { plat::PousseClic(*frmMess, 60, 110); }, "« Oui » à la question");
        }
        PuisQuitte();
        ASSERT_EQ(Lance(), 0);
        // Twenty seconds after the last word from the friend, and the line typed at once.
        EXPECT_GE(ditPerdue - silence, 15.0);
        EXPECT_LE(ditPerdue - silence, 24.0);
        if (abandonne) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], "Votre ami n'est pas revenu : la partie est abandonnée.");
        }
        etapes_.clear();
    }
}

TEST_F(ContreUnAmi, UneLiaisonCoupeeReprendLaBatailleOuElleEtaitDesDeuxCotes) {
    // The game joins, then waits; the friend drops the link mid-battle each time and comes back.
    for (const bool hote : {false, true}) {
        SCOPED_TRACE(hote ? "le jeu attend" : "le jeu rejoint");
        textes.clear();
        messages.clear();
        pair = std::make_unique<Pair>(hote ? Role::invite : Role::hote, flotteAmi);
        if (hote)
            demandeAmiDepart = DemandeAmi{true, 0, {}};
        else
            Rejoint();
        const auto navires = CasesNavires(flotteAmi);
        cibles.assign(navires.begin(), navires.end());
        for (int32_t i = 0; i < 81; ++i) pair->tirs.push_back({i % 9, i / 9});
        uint16_t port = 0;
        bool etranger = false;
        if (hote)
            Quand([] { return frmBase && frmBase->ami && frmBase->ami->port() != 0 && MessOuvert(); },
                  [&] {
                      port = frmBase->ami->port();
                      pair->Joint(port);
                  });
        // The link drops, and the friend takes its time to come back: the player sees the loss (a return
        // within the same instant would show nothing).
        Quand(
            [&] {
                return pair->seance.phase() == Seance::Phase::bataille && pair->seance.nosTirs().size() == 3;
            },
            [&] {
                pair->accepte = false;
                pair->Coupe();
            });
        Quand([&] { return Texte("LIAISON PERDUE  ATTENTE DE VOTRE AMI"); },
              [&] {
                  pair->accepte = true;
                  if (!hote) return;
                  // Someone else tries its luck meanwhile: the game is under way.
                  Pair autre(Role::invite, flotteAmi);
                  autre.Joint(port);
                  for (int i = 0; i < 100 && !autre.fermeParJeu; ++i) {
                      plat::AttendReseau(0.01);
                      plat::DoEvents();
                      autre.Tourne(plat::Timer());
                  }
                  etranger = !autre.recues.empty() && autre.recues[0] == "REFUS EN_COURS 1 1.0.0";
                  pair->Rejoint(port);
              });
        PuisQuitte();
        ASSERT_EQ(Lance(), 0);
        EXPECT_EQ(issue, IssueAmi::victoire);
        EXPECT_TRUE(Repris());
        EXPECT_TRUE(Texte("LIAISON RETABLIE"));
        EXPECT_TRUE(messages.empty()) << messages.front();
        if (hote) {
            EXPECT_TRUE(etranger);
        }
        ASSERT_TRUE(pair->seance.verdict());
        EXPECT_EQ(pair->seance.verdict()->type, Verdict::Type::honnete);
        etapes_.clear();
    }
}

TEST_F(ContreUnAmi, UneAutreVersionEstRefuseeEnNommantLesDeux) {
    // Joining a game of another protocol: it refuses, and the player reads both versions.
    pair = std::make_unique<Pair>(Role::hote, flotteAmi, "2.0.0");
    Rejoint();
    pair->filtre = [](const std::string& l) -> std::optional<std::string> {
        return l.starts_with("BIENVENUE") ? std::optional<std::string>("REFUS VERSION 2 2.0.0\n") : l;
    };
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "Votre ami a la version 2.0.0 du jeu (protocole 2), vous la version 1.0.0 (protocole 1).");

    // Waiting: a game of another protocol is refused and the wait goes on; the right one then joins.
    messages.clear();
    auto ancien = std::make_unique<Pair>(Role::invite, flotteAmi, "0.9");
    ancien->bonjour = "BONJOUR 2 0.9 - AUTRE CHOSE";
    pair = std::make_unique<Pair>(Role::invite, flotteAmi);
    demandeAmiDepart = DemandeAmi{true, 0, {}};
    const auto navires = CasesNavires(flotteAmi);
    cibles.assign(navires.begin(), navires.end());
    for (int32_t i = 0; i < 81; ++i) pair->tirs.push_back({i % 9, i / 9});
    Quand([] { return frmBase && frmBase->ami && MessOuvert(); },
          [&] { ancien->Joint(frmBase->ami->port()); });
    Quand(
        [&] {
            ancien->Tourne(plat::Timer());
            return ancien->fermeParJeu;
        },
        [&] { pair->Joint(frmBase->ami->port(), true); });
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    ASSERT_FALSE(ancien->recues.empty());
    EXPECT_EQ(ancien->recues[0], "REFUS VERSION 1 1.0.0");
    EXPECT_EQ(issue, IssueAmi::victoire);
}

TEST_F(ContreUnAmi, UnAmiQuiQuitteLaPartieEstAnnonceCommeTel) {
    pair = std::make_unique<Pair>(Role::hote, flotteAmi);
    Rejoint();
    cibles = {{4, 5}, {4, 6}, {4, 7}};
    Quand([&] { return pair->seance.phase() == Seance::Phase::bataille; },
          [&] {
              pair->seance.Quitte();
              pair->Tourne(plat::Timer());
          });
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Votre ami a quitté la partie");
}

TEST_F(ContreUnAmi, UnJeuTueEnPleinCombatReprendSaBatailleDuDisqueEtLaFinit) {
    pair = std::make_unique<Pair>(Role::hote, flotteAmi);
    Rejoint();
    const auto navires = CasesNavires(flotteAmi);
    cibles.assign(navires.begin(), navires.end());
    for (int32_t i = 0; i < 81; ++i) pair->tirs.push_back({i % 9, i / 9});
    const auto fichier = *vorn::Ami::Fichier();
    const auto copie = dossier / "ami.garde";
    Grille avant{};
    // Five shots in, the player stops at its turn; the file is then what a kill would leave, and the game
    // goes with nothing said (the link is already down).
    Quand([&] { return pair->seance.nosTirs().size() + pair->seance.leursTirs().size() >= 5; },
          [&] { pause = true; });
    Quand([&] { return EtatEst(Etat::TourJoueur); },
          [&] {
              std::filesystem::copy_file(fichier, copie);
              avant = frmBase->grilleJoueur;
              // Killed: the friend sees the link drop, and this game never comes back on it.
              pair->accepte = false;
              pair->Coupe();
              plat::PousseTouche(*frmBase, plat::Touche::Echap);
          });
    Quand(
        MessOuvert, [] { plat::PousseClic(*frmMess, 60, 110); }, "« Oui » à la question");
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    ASSERT_TRUE(std::filesystem::exists(copie));
    EXPECT_FALSE(std::filesystem::exists(fichier));

    // Relaunched with the same command: the board as it was, the link back, the battle to its end.
    std::filesystem::copy_file(copie, fichier);
    etapes_.clear();
    issue.reset();
    textes.clear();
    pause = false;
    pair->accepte = true;
    Rejoint();
    Grille apres{};
    Quand([] { return frmBase && frmBase->ami && EtatEst(Etat::TourJoueur); },
          [&] { apres = frmBase->grilleJoueur; });
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    EXPECT_EQ(Dessin(apres), Dessin(avant));
    EXPECT_EQ(issue, IssueAmi::victoire);
    EXPECT_TRUE(Repris());
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(nosTirs, 16);
}

// The window of COMBAT with the selector on a friend, by keys alone: down to "Rejoindre un ami", an address
// the field cannot take refused in the message dialog and kept in the field, selected; the friend's address
// pasted over it, Enter; the battle, its count apart from the levels, a return match declined, and the
// address remembered for the next time.
TEST_F(ContreUnAmi, LaFenetreRejointAuClavierRefuseUneAdresseFausseEtGardeLaBonne) {
    Preferences p;
    p.contreAmi = true;
    EcritPreferences(p);
    pair = std::make_unique<Pair>(Role::hote, flotteAmi);
    const auto navires = CasesNavires(flotteAmi);
    cibles.assign(navires.begin(), navires.end());
    for (int32_t i = 0; i < 81; ++i) pair->tirs.push_back({i % 9, i / 9});
    const std::string adresse = "127.0.0.1:" + std::to_string(pair->port());
    const auto fenetre = [](FrmAmi::Mode m) {
        return [m] { return frmAmi && frmAmi->visible() && frmAmi->mode() == m; };
    };
    std::string champRevenu;
    bool choisiAuRetour = false;
    Quand(MenuOuvert, [] { ClicMenu(0); });
    Quand(fenetre(FrmAmi::Mode::choix), [] {
        EXPECT_EQ(frmAmi->lbLignes[size_t(frmAmi->focus())].caption(), "Attendre un ami");
        plat::PousseTouche(*frmAmi, plat::Touche::Bas);
        plat::PousseTouche(*frmAmi, plat::Touche::Entree);
    });
    Quand(fenetre(FrmAmi::Mode::rejoindre), [] {
        plat::PousseTexte(*frmAmi, "[::1");
        plat::PousseTouche(*frmAmi, plat::Touche::Entree);
    });
    Quand(fenetre(FrmAmi::Mode::rejoindre), [&] {
        champRevenu = frmAmi->adresse;
        // Selected, as a field taking the keyboard is: what comes next replaces it.
        choisiAuRetour = frmAmi->champChoisi();
        // A clipboard of several lines: its first only.
        plat::FixePressePapiers(adresse + "\nla suite du presse-papiers");
        plat::PousseTouche(*frmAmi, plat::Touche::V, true);
        plat::PousseTouche(*frmAmi, plat::Touche::Entree);
    });
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    EXPECT_EQ(champRevenu, "[::1");
    EXPECT_TRUE(choisiAuRetour);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              "Cette adresse ne se lit pas : [::1 Tapez adresse ou adresse:port, IPv6 entre crochets.");
    EXPECT_EQ(issue, IssueAmi::victoire);
    EXPECT_EQ(questionsRevanche, 1);
    EXPECT_EQ(LitPreferences().adresseAmi, adresse);
    EXPECT_TRUE(LitPreferences().contreAmi);
    const auto palmares = LitPalmares();
    ASSERT_TRUE(palmares);
    EXPECT_EQ(palmares->amisGagnes, 1u);
    EXPECT_EQ(palmares->amisPerdus, 0u);
    for (const Niveau n : {Niveau::facile, Niveau::normal, Niveau::difficile})
        EXPECT_EQ(ScoresDe(*palmares, n), ScoresNiveau{});
    // The friend was told the game left: no return match.
    EXPECT_TRUE(std::find(pair->recues.begin(), pair->recues.end(), "QUITTE") != pair->recues.end() ||
                std::any_of(pair->recues.begin(), pair->recues.end(),
                            [](const std::string& l) { return l.ends_with("QUITTE"); }));
}

// Waiting from the window: this machine's addresses (never the loopback), the port and the game's code;
// Escape goes back and nothing listens any more; waiting again, the friend joins and the battle begins; a
// return match both want starts a second battle on the same link.
TEST_F(ContreUnAmi, LaFenetreAttendMontreCeQuIlFautTaperEtNEcouteplusUneFoisFermee) {
    Preferences p;
    p.contreAmi = true;
    EcritPreferences(p);
    setenv("QUELVORN_PORT", "0", 1);
    std::vector<std::string> lignes;
    uint16_t port = 0;
    bool ecouteApres = true;
    const auto fenetre = [](FrmAmi::Mode m) {
        return [m] { return frmAmi && frmAmi->visible() && frmAmi->mode() == m; };
    };
    Quand(MenuOuvert, [] { ClicMenu(0); });
    Quand(fenetre(FrmAmi::Mode::choix), [] { plat::PousseTouche(*frmAmi, plat::Touche::Entree); });
    Quand(fenetre(FrmAmi::Mode::attente), [&] {
        for (const auto& l : frmAmi->lbLignes) lignes.push_back(l.caption());
        port = frmAmi->ami->port();
        plat::PousseTouche(*frmAmi, plat::Touche::Echap);
    });
    Quand(fenetre(FrmAmi::Mode::choix), [&] {
        ecouteApres = QuelquUnEcoute(port);
        plat::PousseTouche(*frmAmi, plat::Touche::Entree);
    });
    Quand(fenetre(FrmAmi::Mode::attente), [&] {
        pair = std::make_unique<Pair>(Role::invite, flotteAmi);
        pair->Joint(frmAmi->ami->port());
        const auto navires = CasesNavires(flotteAmi);
        cibles.assign(navires.begin(), navires.end());
        for (int32_t i = 0; i < 81; ++i) pair->tirs.push_back({i % 9, i / 9});
        pair->revanche = true;
        revanche = true;
    });
    // The second battle: the friend's fleet again, the friend leaves once it has begun.
    Quand([&] { return questionsRevanche == 1 && frmBase && frmBase->ami && EtatEst(Etat::Placement); },
          [&] {
              const auto navires = CasesNavires(flotteAmi);
              cibles.assign(navires.begin(), navires.end());
          });
    PuisQuitte();
    ASSERT_EQ(Lance(), 0);
    unsetenv("QUELVORN_PORT");
    ASSERT_NE(port, 0);
    EXPECT_FALSE(ecouteApres);
    const std::string portTexte = "Port : " + std::to_string(port);
    EXPECT_NE(std::find(lignes.begin(), lignes.end(), portTexte), lignes.end());
    EXPECT_TRUE(std::any_of(lignes.begin(), lignes.end(), [](const std::string& l) {
        return l.starts_with("Code de la partie : ") && l.size() > 20;
    }));
    for (const std::string& l : lignes) {
        EXPECT_EQ(l.find("127.0.0.1"), std::string::npos) << l;
        EXPECT_EQ(l.find("[::1]"), std::string::npos) << l;
    }
    // Two battles won on one link, both counted.
    EXPECT_EQ(questionsRevanche, 2);
    EXPECT_EQ(LitPalmares()->amisGagnes, 2u);
}

}  // namespace
}  // namespace vorn::test
