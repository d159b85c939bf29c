// The network layer: addresses as typed, listening and joining on the loopback, lines within their bound, a
// connection refused or never answered. Real sockets, the pump's own waits.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

#include "platform/horloge.h"
#include "platform/pompe.h"
#include "platform/reseau.h"
#include "tests/harnais.h"

namespace vorn::test {
namespace {

using plat::AdresseReseau;

TEST(Adresse, LesFormesQuUnJoueurTapeSontLuesEtLesAutresRefusees) {
    struct Cas {
        const char* texte;
        std::optional<AdresseReseau> attendu;
    };
    const Cas cas[] = {
        {"192.168.1.20", AdresseReseau{"192.168.1.20", 62002}},
        {"192.168.1.20:4000", AdresseReseau{"192.168.1.20", 4000}},
        {"127.0.0.1:65535", AdresseReseau{"127.0.0.1", 65535}},
        {"[::1]", AdresseReseau{"::1", 62002}},
        {"[::1]:1", AdresseReseau{"::1", 1}},
        {"[fe80::1%eth0]:5", std::nullopt},
        {"2001:db8::7", AdresseReseau{"2001:db8::7", 62002}},
        {"pc-de-marie.local", AdresseReseau{"pc-de-marie.local", 62002}},
        {"pc-de-marie.local:7000", AdresseReseau{"pc-de-marie.local", 7000}},
        {"localhost", AdresseReseau{"localhost", 62002}},
        {"", std::nullopt},
        {":62002", std::nullopt},
        {"192.168.1.20:", std::nullopt},
        {"192.168.1.20:0", std::nullopt},
        {"192.168.1.20:65536", std::nullopt},
        {"192.168.1.20:080", std::nullopt},
        {"192.168.1.20:8a", std::nullopt},
        {"192.168.1.256", std::nullopt},
        {"1.2.3", std::nullopt},
        {"[::1", std::nullopt},
        {"[::1]x", std::nullopt},
        {"[192.168.1.1]:5", std::nullopt},
        {"::1:62002:", std::nullopt},
        {"-machine", std::nullopt},
        {"machine-", std::nullopt},
        {"ma chine", std::nullopt},
        {"machine..local", std::nullopt},
        {"machine.local.", std::nullopt},
        {"été.local", std::nullopt},
        {"http://machine", std::nullopt},
    };
    // SCOPED_TRACE tags each failure with its input text, so a failing row of the table can be
    // found.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(plat::LitAdresse(c.texte, 62002), c.attendu);
    }
    // IPv6 hosts come back in brackets so the port's colon stays apart from the address's own
    // colons, while IPv4 needs none.
    EXPECT_EQ(plat::TexteAdresse({"::1", 5}), "[::1]:5");
    EXPECT_EQ(plat::TexteAdresse({"10.0.0.1", 5}), "10.0.0.1:5");
}

// Only the shape of each listed address is checked: no IPv4 loopback (127.x), no IPv6 loopback, no
// link-local fe80; an empty list passes.
TEST(Adresse, LesAdressesDeLaMachineLaissentLaBoucleLocale) {
    for (const std::string& a : plat::AdressesLocales()) {
        EXPECT_FALSE(a.starts_with("127.")) << a;
        EXPECT_NE(a, "::1");
        EXPECT_FALSE(a.starts_with("fe80")) << a;
    }
}

// Real sockets on the real clock: the pump runs until the condition holds, for a bounded time.
class Reseau : public ::testing::Test {
  protected:
    // Runs with no screen and on the real clock, since the waits below measure wall time through
    // plat::Timer.
    void SetUp() override {
        InitialiseSansEcran();
        plat::UtiliseHorlogeReelle();
    }
    // Polls the condition, giving the network up to 0.05 s and then pending events on each pass.
    // It returns false once `secondes` of real time pass with the condition still false.
    static bool Jusqua(const std::function<bool()>& condition, double secondes = 5) {
        const double fin = plat::Timer() + secondes;
        while (!condition()) {
            if (plat::Timer() > fin) return false;
            plat::AttendReseau(0.05);
            plat::DoEvents();
        }
        return true;
    }
};

TEST_F(Reseau, UnAmiSeJointEnIpv4EtEnIpv6EtLesLignesPassentDansLesDeuxSens) {
    std::string erreur;
    // Port 0 lets the system pick a free port, read back through port(). 255 is the line bound,
    // which the second test shows is enforced.
    auto ecoute = plat::EcouteSur(0, 255, &erreur);
    ASSERT_TRUE(ecoute) << erreur;
    // The same listener takes three joins in turn: IPv4 loopback, IPv6 loopback and the name
    // localhost.
    for (const char* hote : {"127.0.0.1", "::1", "localhost"}) {
        SCOPED_TRACE(hote);
        std::unique_ptr<plat::Liaison> cote;
        // Reassigned on each pass, so the accepted side lands in this pass's cote.
        ecoute->surConnexion = [&](std::unique_ptr<plat::Liaison> l) { cote = std::move(l); };
        // The last argument is the connection delay in seconds; the third test checks that an
        // attempt with 0.5 gives up after about that long.
        auto l = plat::Connecte({hote, ecoute->port()}, 255, 5);
        bool ouverte = false;
        std::vector<std::string> recuesJoint, recuesHote;
        l->surOuverte = [&] { ouverte = true; };
        l->surLigne = [&](std::string_view s) { recuesJoint.emplace_back(s); };
        // Both the joiner's opening and the host's accept must have happened before anything is
        // sent, since cote's surLigne can only be set once cote exists.
        ASSERT_TRUE(Jusqua([&] { return ouverte && cote; }));
        cote->surLigne = [&](std::string_view s) { recuesHote.emplace_back(s); };
        // One line is split across two sends. Lines are cut at newlines, not at sends, so the host
        // sees "BONJOUR" and then "EN DEUX FOIS".
        l->Envoie("BONJOUR\nEN DEUX ");
        l->Envoie("FOIS\n");
        cote->Envoie("BIENVENUE\n");
        ASSERT_TRUE(Jusqua([&] { return recuesHote.size() == 2 && recuesJoint.size() == 1; }));
        EXPECT_EQ(recuesHote, (std::vector<std::string>{"BONJOUR", "EN DEUX FOIS"}));
        EXPECT_EQ(recuesJoint, std::vector<std::string>{"BIENVENUE"});
        // Counts are raw bytes, newlines included: 16 + 5 = 21 sent, and all 21 received on the
        // other side.
        EXPECT_EQ(l->octetsEnvoyes(), 21u);
        EXPECT_EQ(cote->octetsRecus(), 21u);
        // Closed on one side: the other is told.
        std::optional<plat::FinLiaison> fin;
        cote->surFin = [&](plat::FinLiaison f) { fin = f; };
        // Destroying the joiner's Liaison ends the link, and the host side must report it as
        // fermeeParAutre.
        l.reset();
        ASSERT_TRUE(Jusqua([&] { return fin.has_value(); }));
        EXPECT_EQ(*fin, plat::FinLiaison::fermeeParAutre);
    }
}

TEST_F(Reseau, UneLigneDUnMegaoctetFermeLaLiaisonASaBorneSansLaGarder) {
    auto ecoute = plat::EcouteSur(0, 255);
    ASSERT_TRUE(ecoute);
    std::unique_ptr<plat::Liaison> cote;
    std::optional<plat::FinLiaison> fin;
    size_t lignes = 0;
    ecoute->surConnexion = [&](std::unique_ptr<plat::Liaison> l) {
        cote = std::move(l);
        cote->surLigne = [&](std::string_view s) {
            ++lignes;
            EXPECT_LE(s.size(), 255u);
        };
        cote->surFin = [&](plat::FinLiaison f) { fin = f; };
    };
    // A raw socket, not a Liaison, so the test can push a stream that no local line bound limits.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(ecoute->port());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // A line of 255 bytes passes; one of a megabyte never ends within the bound.
    const std::string juste = std::string(255, 'A') + "\n";
    // 255 bytes plus the newline sits exactly at the bound and must arrive as one line.
    ASSERT_EQ(::send(fd, juste.data(), juste.size(), MSG_NOSIGNAL), ssize_t(juste.size()));
    const std::string enorme(1 << 20, 'B');
    // A non-blocking send: the host may close before taking the whole megabyte, so only part may
    // be queued and the count is ignored.
    [[maybe_unused]] const ssize_t n = ::send(fd, enorme.data(), enorme.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    ASSERT_TRUE(Jusqua([&] { return fin.has_value(); }));
    EXPECT_EQ(*fin, plat::FinLiaison::ligneTropLongue);
    EXPECT_EQ(lignes, 1u);
    // Read up to the bound and no further than the pass that crossed it.
    EXPECT_LE(cote->octetsRecus(), 256u + 4096u);
    ::close(fd);
}

// A port taken from a listener that is dropped at the end of the block is assumed free. Connecting
// there ends with personne, and the link never opens.
TEST_F(Reseau, PersonneNEcouteLaOuLAmiEstAttenduEtLeDelaiDeConnexionEstTenu) {
    // A port just freed: nobody listens there.
    uint16_t port = 0;
    {
        auto ecoute = plat::EcouteSur(0, 255);
        ASSERT_TRUE(ecoute);
        port = ecoute->port();
    }
    std::optional<plat::FinLiaison> fin;
    auto l = plat::Connecte({"127.0.0.1", port}, 255, 5);
    l->surFin = [&](plat::FinLiaison f) { fin = f; };
    ASSERT_TRUE(Jusqua([&] { return fin.has_value(); }));
    EXPECT_EQ(*fin, plat::FinLiaison::personne);
    EXPECT_FALSE(l->ouverte());

    // A listener whose queue is full answers nobody: the attempt gives up at its delay, the window never
    // waiting on it.
    const int plein = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets bind pick a port; getsockname below reads the chosen one back into a.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t la = sizeof a;
    ASSERT_EQ(::bind(plein, reinterpret_cast<sockaddr*>(&a), la), 0);
    // A backlog of 0 plus four pending connects is meant to fill the accept queue, so a further
    // attempt is left unanswered rather than refused.
    ASSERT_EQ(::listen(plein, 0), 0);
    ::getsockname(plein, reinterpret_cast<sockaddr*>(&a), &la);
    std::vector<int> remplissage;
    // Results of connect are ignored; non-blocking sockets return at once whether or not the
    // handshake completes.
    for (int i = 0; i < 4; ++i) {
        const int f = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ::connect(f, reinterpret_cast<sockaddr*>(&a), la);
        remplissage.push_back(f);
    }
    fin.reset();
    const double debut = plat::Timer();
    // The delay is 0.5 s while the wait below allows 5 s, so it is Connecte's own timeout, not the
    // test's limit, that ends the attempt.
    l = plat::Connecte({"127.0.0.1", ntohs(a.sin_port)}, 255, 0.5);
    l->surFin = [&](plat::FinLiaison f) { fin = f; };
    bool ouverte = false;
    l->surOuverte = [&] { ouverte = true; };
    ASSERT_TRUE(Jusqua([&] { return fin.has_value() || ouverte; }, 5));
    // If the system accepts anyway, the queue could not be filled and the test is skipped rather
    // than failed.
    if (ouverte) GTEST_SKIP() << "le système a accepté malgré la file pleine";
    EXPECT_EQ(*fin, plat::FinLiaison::injoignable);
    // 0.45 leaves 50 ms of slack below the 0.5 s delay; the attempt must not give up noticeably
    // before it.
    EXPECT_GE(plat::Timer() - debut, 0.45);
    for (int f : remplissage) ::close(f);
    ::close(plein);
}

}  // namespace
}  // namespace vorn::test
