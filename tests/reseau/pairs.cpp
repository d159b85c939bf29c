// Real games over the loopback, each on its own X server under a window manager, against the scripted friend
// (a thread of this program speaking the protocol) or against each other: a whole honest battle, a lie caught
// at the reveal, garbage and a line of a megabyte, a friend gone silent, a dropped link taken up again,
// another version, and a game killed mid-battle then relaunched. The game's own trace on its standard error
// says what happened; the screen says what the player sees.
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "tests/pair.h"
#include "tests/x11/partie.h"
#include "tests/x11/pilote.h"

namespace vorn::pilote {
namespace {

using test::Pair;

const Disposition flotteAmi = test::FlotteDe({"..4.3.2.1", "..4.3.2.1", "....3.2.1", "......2.1", "........1",
                                              ".........", ".........", "5........", "5........"});

// The scripted friend in a thread of its own, so that the screen can be watched meanwhile.
class EnFond {
  public:
    explicit EnFond(Pair& p)
        : p_(p), t_([this] {
              while (!fin_) {
                  {
                      const std::lock_guard verrou(m_);
                      p_.Tourne(Maintenant());
                  }
                  Dors(0.005);
              }
          }) {}
    ~EnFond() {
        fin_ = true;
        t_.join();
    }
    template <class F>
    auto Avec(F f) {
        const std::lock_guard verrou(m_);
        return f(p_);
    }

  private:
    Pair& p_;
    std::mutex m_;
    std::atomic<bool> fin_{false};
    std::thread t_;
};

std::string Adresse(uint16_t port) {
    return "127.0.0.1:" + std::to_string(port);
}

// The game's trace holds the text within the delay; the moment it was read.
std::optional<double> Trace(Jeu& jeu, const std::string& texte, double secondes) {
    const double fin = Maintenant() + secondes;
    while (Maintenant() < fin) {
        if (jeu.Sortie().find(texte) != std::string::npos) return Maintenant();
        if (!jeu.enVie()) return std::nullopt;
        Dors(0.1);
    }
    return std::nullopt;
}

void VerifieTrace(Jeu& jeu, Compte& compte, const std::string& texte, double secondes) {
    const bool vu = Trace(jeu, texte, secondes).has_value();
    compte.Verifie("le jeu dit « " + texte + " »", vu);
    if (!vu) std::printf("sortie du jeu :\n%s\n", jeu.Sortie().c_str());
}

// The fleet laid at random by its key and the alert pressed by its own, as a player at the keyboard.
void PreteFlotte(Jeu& jeu, Compte& compte) {
    const plat::Image& planche = jeu.Planche();
    jeu.Attend("DISPOSEZ VOS NAVIRES", 60,
               [&](const plat::Image& e) { return LigneMontre(e, planche, "DISPOSEZ VOS NAVIRES"); });
    LaisseFinirLeTexte();
    jeu.Obtient(
        "la flotte posée au hasard", 10, [&] { jeu.Touche("h"); },
        [&](const plat::Image& e) {
            return LigneMontre(e, planche, "APPUYEZ SUR ALERTE POUR COMMENCER LE COMBAT");
        });
    LaisseFinirLeTexte();
    jeu.Touche("a");
    compte.Verifie("flotte posée, alerte donnée", true);
}

// One shot at c, clicked again until its marker shows (a click during the friend's turn or a typed text is
// dropped, as a player's is); false if it never did.
bool Tire(Jeu& jeu, Cellule c, double secondes = 90) {
    const plat::Image& planche = jeu.Planche();
    const double fin = Maintenant() + secondes;
    while (Maintenant() < fin) {
        jeu.Clic(Case(ecranDroit, c.x, c.y));
        if (jeu.Guette(1.5, [&](const plat::Image& e) {
                return CaseMontre(e, ecranDroit, c, planche, 448, 54, 2) ||
                       CaseMontre(e, ecranDroit, c, planche, 416, 54, 2);
            }))
            return true;
        if (!jeu.enVie()) return false;
    }
    return false;
}

// Leaves from the end of a battle, or from a message and the menu, and ends the program cleanly.
void Quitte(Jeu& jeu, Compte& compte) {
    const Menu menu{jeu.Donnee("menu")};
    jeu.Obtient(
        "le menu", 10, [&] { jeu.Touche("Escape"); }, [&](const plat::Image& e) { return menu.affiche(e); });
    jeu.Touche("q");
    compte.Verifie("le jeu répond encore et finit proprement", jeu.AttendFin(15) == std::optional<int>(0));
}

// The friend waits on the loopback; the game joins it, lays its fleet and sinks the friend's, cell by cell.
void Bataille(Jeu& jeu, Compte& compte, const std::vector<Cellule>& cibles) {
    try {
        PreteFlotte(jeu, compte);
        for (const Cellule c : cibles)
            if (!Tire(jeu, c))
                throw Echec("le tir en " + std::to_string(c.x) + "," + std::to_string(c.y) + " ne part pas");
        const plat::Image& planche = jeu.Planche();
        jeu.Attend("la victoire", 60, [&](const plat::Image& e) {
            return LigneMontre(e, planche, "                   VICTOIRE");
        });
    } catch (const Echec&) {
        std::printf("sortie du jeu :\n%s\n", jeu.Sortie().c_str());
        jeu.GardeCapture(std::filesystem::temp_directory_path() / "quelvorn-reseau-echec.bmp");
        throw;
    }
}

void Honnete(const std::filesystem::path& construction, Compte& compte) {
    Pair pair(Role::hote, flotteAmi);
    for (int32_t i = 0; i < 81; ++i) pair.tirs.push_back({i % 9, i / 9});
    EnFond ami(pair);
    Jeu jeu(construction, 5, {}, {"--rejoindre", Adresse(pair.port())});
    Bataille(jeu, compte, test::CasesNavires(flotteAmi));
    VerifieTrace(jeu, compte, "victoire, flotte de l'ami vérifiée", 20);
    compte.Verifie("l'ami a vérifié la flotte du jeu", ami.Avec([](Pair& p) {
        return p.seance.verdict() && p.seance.verdict()->type == Verdict::Type::honnete;
    }));
    Quitte(jeu, compte);
    compte.Verifie("l'ami est prévenu du départ",
                   ami.Avec([](Pair& p) { return !p.recues.empty() && p.recues.back() == "QUITTE"; }));
    // What a battle at a player's pace costs, keep-alives included (measured, not asserted).
    std::printf("octets échangés sur la bataille : %zu\n",
                ami.Avec([](Pair& p) { return p.octetsEnvoyes + p.octetsRecus; }));
}

void Mensonge(const std::filesystem::path& construction, Compte& compte) {
    Pair pair(Role::hote, flotteAmi);
    for (int32_t i = 80; i >= 0; --i) pair.tirs.push_back({i % 9, i / 9});
    const auto navires = test::CasesNavires(flotteAmi), eau = test::CasesEau(flotteAmi);
    const auto ligne = [](const char* type, Cellule c) {
        return std::string(type) + " " + std::to_string(c.x) + " " + std::to_string(c.y);
    };
    // The friend calls the third shot, into the water, a hit; its fifteenth real hit, the sixteenth it
    // counts, the last; and then shows its true fleet.
    bool fini = false;
    pair.filtre = [&](const std::string& l) -> std::optional<std::string> {
        // Done lying, it still keeps the link alive.
        if (fini) return l == "VEILLE\n" ? std::optional<std::string>(l) : std::nullopt;
        if (l == ligne("RESULTAT", eau[0]) + " EAU\n") return ligne("RESULTAT", eau[0]) + " TOUCHE\n";
        if (l != ligne("RESULTAT", navires[14]) + " TOUCHE\n") return l;
        fini = true;
        std::string sel;
        for (const std::string& e : pair.seance.journal())
            if (e.starts_with("P ")) sel = e.substr(2 + 81 + 1, 64);
        std::string d(81, '0');
        for (size_t i = 0; i < 81; ++i) d[i] = char('0' + flotteAmi[i]);
        return ligne("RESULTAT", navires[14]) + " FIN\nREVELE " + d + " " + sel + "\n";
    };
    EnFond ami(pair);
    Jeu jeu(construction, 6, {}, {"--rejoindre", Adresse(pair.port())});
    std::vector<Cellule> cibles{navires[0], navires[1], eau[0]};
    for (size_t i = 2; i < 15; ++i) cibles.push_back(navires[i]);
    Bataille(jeu, compte, cibles);
    VerifieTrace(
        jeu, compte,
        "Votre ami a triché : à votre tir n° 3 (A1), il a répondu « touché » alors que c'était l'eau.", 20);
    jeu.Touche("Return");
    Quitte(jeu, compte);
}

// Once the battle has begun, the friend sends what no game sends: the link is cut, the player told, and the
// game answers as before.
void Grabuge(const std::filesystem::path& construction, Compte& compte) {
    struct Cas {
        const char* nom;
        std::string octets;
        const char* trace;
    };
    for (const Cas& c : {Cas{"une ligne inconnue", "GRABUGE\n", "votre ami a envoyé un message illisible."},
                         Cas{"un mégaoctet sans fin de ligne", std::string(1 << 20, 'X'),
                             "votre ami a envoyé un message trop long."}}) {
        std::printf("-- %s\n", c.nom);
        Pair pair(Role::hote, flotteAmi);
        EnFond ami(pair);
        Jeu jeu(construction, 7, {}, {"--rejoindre", Adresse(pair.port())});
        PreteFlotte(jeu, compte);
        const double fin = Maintenant() + 30;
        while (!ami.Avec([](Pair& p) { return p.seance.phase() == Seance::Phase::bataille; }) &&
               Maintenant() < fin)
            Dors(0.05);
        ami.Avec([&](Pair& p) {
            p.Brut(c.octets);
            return 0;
        });
        VerifieTrace(jeu, compte, c.trace, 10);
        compte.Verifie("la liaison est fermée par le jeu", ami.Avec([](Pair& p) { return p.fermeParJeu; }));
        jeu.Touche("Return");
        Quitte(jeu, compte);
    }
}

void Silence(const std::filesystem::path& construction, Compte& compte) {
    Pair pair(Role::hote, flotteAmi);
    for (int32_t i = 0; i < 81; ++i) pair.tirs.push_back({i % 9, i / 9});
    EnFond ami(pair);
    Jeu jeu(construction, 8, {}, {"--rejoindre", Adresse(pair.port())});
    PreteFlotte(jeu, compte);
    const double fin = Maintenant() + 30;
    while (!ami.Avec([](Pair& p) { return p.seance.phase() == Seance::Phase::bataille; }) &&
           Maintenant() < fin)
        Dors(0.05);
    // From now on the friend says nothing, keep-alives included, and does not close.
    const double silence = ami.Avec([](Pair& p) {
        p.muet = true;
        return Maintenant();
    });
    const auto dit = Trace(jeu, "liaison perdue", 30);
    compte.Verifie("le silence est dit perdu", dit.has_value());
    if (dit) {
        std::printf("dit %.1f s après le silence\n", *dit - silence);
        compte.Verifie("dans les 20 s (et une de marge pour la lecture de la trace)", *dit - silence <= 21);
    }
    const plat::Image& planche = jeu.Planche();
    jeu.Attend("la ligne d'état le dit", 10, [&](const plat::Image& e) {
        return LigneMontre(e, planche, "LIAISON PERDUE  ATTENTE DE VOTRE AMI");
    });
    // The player gives up at once: the quit control, and "Oui".
    LaisseFinirLeTexte();
    jeu.Touche("Escape");
    Dors(0.5);
    jeu.Touche("Return");
    const Menu menu{jeu.Donnee("menu")};
    jeu.Attend("le menu", 10, [&](const plat::Image& e) { return menu.affiche(e); });
    jeu.Touche("q");
    compte.Verifie("le jeu finit proprement", jeu.AttendFin(15) == std::optional<int>(0));
}

void Coupure(const std::filesystem::path& construction, Compte& compte) {
    Pair pair(Role::hote, flotteAmi);
    for (int32_t i = 0; i < 81; ++i) pair.tirs.push_back({i % 9, i / 9});
    EnFond ami(pair);
    Jeu jeu(construction, 9, {}, {"--rejoindre", Adresse(pair.port())});
    PreteFlotte(jeu, compte);
    const auto navires = test::CasesNavires(flotteAmi);
    for (size_t i = 0; i < 3; ++i)
        if (!Tire(jeu, navires[i])) throw Echec("un tir ne part pas");
    ami.Avec([](Pair& p) {
        p.Coupe();
        return 0;
    });
    VerifieTrace(jeu, compte, "liaison perdue", 10);
    VerifieTrace(jeu, compte, "liaison rétablie, la bataille reprend", 20);
    for (size_t i = 3; i < navires.size(); ++i)
        if (!Tire(jeu, navires[i])) throw Echec("un tir ne part pas après la reprise");
    const plat::Image& planche = jeu.Planche();
    jeu.Attend("la victoire", 60,
               [&](const plat::Image& e) { return LigneMontre(e, planche, "                   VICTOIRE"); });
    VerifieTrace(jeu, compte, "victoire, flotte de l'ami vérifiée", 20);
    Quitte(jeu, compte);
}

void Version(const std::filesystem::path& construction, Compte& compte) {
    {
        // Joining a later version: refused by it, both versions named.
        Pair pair(Role::hote, flotteAmi, "2.0.0");
        pair.filtre = [](const std::string& l) -> std::optional<std::string> {
            return l.starts_with("BIENVENUE") ? std::optional<std::string>("REFUS VERSION 2 2.0.0\n") : l;
        };
        EnFond ami(pair);
        Jeu jeu(construction, 10, {}, {"--rejoindre", Adresse(pair.port())});
        VerifieTrace(
            jeu, compte,
            "Votre ami a la version 2.0.0 du jeu (protocole 2), vous la version 1.0.0 (protocole 1).", 30);
        jeu.Touche("Return");
        const Menu menu{jeu.Donnee("menu")};
        jeu.Attend("le menu", 10, [&](const plat::Image& e) { return menu.affiche(e); });
        jeu.Touche("q");
        compte.Verifie("le jeu finit proprement", jeu.AttendFin(15) == std::optional<int>(0));
    }
    {
        // Waited for by this version, a later one is refused with ours named; the game waits on.
        const uint16_t port = 62102;
        Jeu jeu(construction, 11, {}, {"--attendre", std::to_string(port)});
        VerifieTrace(jeu, compte, "en attente d'un ami sur le port 62102", 30);
        Pair autre(Role::invite, flotteAmi, "3.0");
        autre.bonjour = "BONJOUR 3 3.0 -";
        autre.Joint(port);
        for (int i = 0; i < 200 && !autre.fermeParJeu; ++i) {
            autre.Tourne(Maintenant());
            Dors(0.01);
        }
        compte.Verifie("refusé en nommant la version du jeu",
                       !autre.recues.empty() && autre.recues[0] == "REFUS VERSION 1 1.0.0");
        compte.Verifie("le jeu attend encore", jeu.enVie());
        jeu.Touche("Escape");
        const Menu menu{jeu.Donnee("menu")};
        jeu.Attend("le menu", 10, [&](const plat::Image& e) { return menu.affiche(e); });
        jeu.Touche("q");
        compte.Verifie("le jeu finit proprement", jeu.AttendFin(15) == std::optional<int>(0));
    }
}

// Two real games, each on its X server. The guest is killed mid-battle: the host says so; the guest
// relaunched with its own folders takes the battle up, and both fire again.
void Sigkill(const std::filesystem::path& construction, Compte& compte) {
    const uint16_t port = 62103;
    ServeurX ecranHote;
    const std::string afficheHote = ":" + std::to_string(ecranHote.numero());
    GestionnaireFenetres gestionnaireHote;
    Jeu hote(construction, 12, {}, {"--attendre", std::to_string(port)});
    ServeurX ecranInvite;
    const std::string afficheInvite = ":" + std::to_string(ecranInvite.numero());
    GestionnaireFenetres gestionnaireInvite;
    VerifieTrace(hote, compte, "en attente d'un ami", 30);
    Jeu tue(construction, 13, {}, {"--rejoindre", Adresse(port)});
    Jeu* invite = &tue;
    const auto sur = [](const std::string& affichage) { setenv("DISPLAY", affichage.c_str(), 1); };
    sur(afficheHote);
    PreteFlotte(hote, compte);
    sur(afficheInvite);
    PreteFlotte(*invite, compte);
    // Each fires along the top row in turn.
    int tirsHote = 0, tirsInvite = 0;
    const auto unTourChacun = [&] {
        // Whoever drew the first shot fires first; the other's click waits its turn.
        for (int essai = 0; essai < 2; ++essai) {
            const int avantH = tirsHote, avantI = tirsInvite;
            sur(afficheHote);
            if (Tire(hote, {tirsHote % 9, tirsHote / 9}, 8)) ++tirsHote;
            sur(afficheInvite);
            if (Tire(*invite, {tirsInvite % 9, tirsInvite / 9}, 8)) ++tirsInvite;
            if (tirsHote > avantH && tirsInvite > avantI) return;
        }
    };
    unTourChacun();
    unTourChacun();
    compte.Verifie("deux tirs chacun", tirsHote >= 2 && tirsInvite >= 2);
    const std::filesystem::path dossierInvite = tue.dossier();
    ::kill(tue.pid(), SIGKILL);
    const double mort = Maintenant();
    const auto dit = Trace(hote, "liaison perdue", 25);
    compte.Verifie("l'hôte dit la liaison perdue dans les 20 s", dit && *dit - mort <= 20);
    // Relaunched the same way, with the same folders (the killed one's stay while its driver lives): its kept
    // battle.
    Jeu relance(construction, 13,
                {{"XDG_DATA_HOME", (dossierInvite / "donnees").string()},
                 {"XDG_CONFIG_HOME", (dossierInvite / "config").string()},
                 {"XDG_RUNTIME_DIR", dossierInvite.string()}},
                {"--rejoindre", Adresse(port)});
    invite = &relance;
    VerifieTrace(*invite, compte, "partie reprise", 30);
    VerifieTrace(hote, compte, "liaison rétablie, la bataille reprend", 40);
    // The relaunched guest shows its earlier shots where they fell.
    sur(afficheInvite);
    const plat::Image& planche = invite->Planche();
    bool marques = invite->Guette(60, [&](const plat::Image& e) {
        for (int n = 0; n < tirsInvite; ++n)
            if (!CaseMontre(e, ecranDroit, {n % 9, n / 9}, planche, 448, 54, 2) &&
                !CaseMontre(e, ecranDroit, {n % 9, n / 9}, planche, 416, 54, 2))
                return false;
        return true;
    });
    compte.Verifie("les tirs d'avant sont revenus sur l'écran du jeu relancé", marques);
    unTourChacun();
    compte.Verifie("la bataille reprend : un tir de plus chacun", tirsHote >= 3 && tirsInvite >= 3);
}

// The game's trace holds the text n times within the delay.
void VerifieTraceN(Jeu& jeu, Compte& compte, const std::string& texte, int n, double secondes) {
    const double fin = Maintenant() + secondes;
    const auto compte_ = [&] {
        const std::string sortie = jeu.Sortie();
        int k = 0;
        for (size_t p = sortie.find(texte); p != std::string::npos; p = sortie.find(texte, p + 1)) ++k;
        return k;
    };
    while (compte_() < n && Maintenant() < fin && jeu.enVie()) Dors(0.1);
    compte.Verifie("le jeu dit « " + texte + " » (" + std::to_string(n) + "e fois)", compte_() >= n);
}

// name=value of a small file of the game's, "" when absent.
std::string Valeur(const std::filesystem::path& fichier, const std::string& nom) {
    std::ifstream f(fichier);
    for (std::string l; std::getline(f, l);)
        if (l.starts_with(nom + "=")) return l.substr(nom.size() + 1);
    return "";
}

// The fleet a game laid, from the battle it keeps on its disk (the line of its readiness).
std::vector<Cellule> FlotteGardee(const std::filesystem::path& dossier) {
    std::ifstream f(dossier / "donnees" / "quelvorn" / "ami");
    std::vector<Cellule> v;
    for (std::string l; std::getline(f, l);)
        if (l.starts_with("P ") && l.size() >= 2 + 81)
            for (int32_t k = 0; k < 81; ++k)
                if (l[size_t(2 + k)] != '0') v.push_back({k % 9, k / 9});
    return v;
}

// Two real games, each on its X server under openbox, by real input only, through the menu: each puts the
// opponent selector on a friend (N during a battle, which then is left), and COMBAT opens the friend's
// window; the host waits, the guest goes down to "Rejoindre un ami" and types 127.0.0.1 and the port. Both
// lay at random; the guest sinks the host's fleet, the host fires along its rows; both show the result, check
// the reveal and count it; the return match declined. Then the guest joins again, typing [::1] and the port
// over the address it remembered.
void Fenetre(const std::filesystem::path& construction, Compte& compte) {
    const std::string port = "62104";
    ServeurX ecranHote;
    const std::string afficheHote = ":" + std::to_string(ecranHote.numero());
    GestionnaireFenetres gestionnaireHote;
    Jeu hote(construction, 14, {{"QUELVORN_PORT", port}});
    ServeurX ecranInvite;
    const std::string afficheInvite = ":" + std::to_string(ecranInvite.numero());
    GestionnaireFenetres gestionnaireInvite;
    Jeu invite(construction, 15);
    const auto sur = [](const std::string& affichage) { setenv("DISPLAY", affichage.c_str(), 1); };
    const auto tape = [](const std::string& texte) { Execute({"xdotool", "type", "--delay", "40", texte}); };
    const plat::Image& planche = hote.Planche();
    const Menu menu{hote.Donnee("menu")};
    const auto ligne = [&](Jeu& jeu, const std::string& quoi, const char* texte, double secondes = 30) {
        jeu.Attend(quoi, secondes, [&](const plat::Image& e) { return LigneMontre(e, planche, texte); });
    };
    // At the menu, N twice (Difficile, then the friend), then COMBAT, by their keys.
    const auto ouvreFenetre = [&](Jeu& jeu) {
        jeu.Attend("le menu", 60, [&](const plat::Image& e) { return menu.affiche(e); });
        jeu.Touche("n");
        jeu.Touche("n");
        jeu.Touche("c");
    };
    try {
        sur(afficheHote);
        ouvreFenetre(hote);
        VerifieTrace(hote, compte, "fenêtre de l'ami : attendre ou rejoindre", 30);
        hote.Touche("Return");
        VerifieTrace(hote, compte, "en attente d'un ami sur le port " + port, 30);
        sur(afficheInvite);
        ouvreFenetre(invite);
        VerifieTrace(invite, compte, "fenêtre de l'ami : attendre ou rejoindre", 30);
        invite.Touche("Down");
        invite.Touche("Return");
        VerifieTrace(invite, compte, "fenêtre de l'ami : rejoindre", 30);
        tape("127.0.0.1:" + port);
        invite.Touche("Return");
        VerifieTrace(invite, compte, "liaison établie avec 127.0.0.1:" + port, 30);
        VerifieTrace(hote, compte, "liaison établie avec un ami", 30);
        sur(afficheHote);
        PreteFlotte(hote, compte);
        sur(afficheInvite);
        PreteFlotte(invite, compte);
        const std::vector<Cellule> cibles = FlotteGardee(hote.dossier());
        compte.Verifie("la flotte de l'hôte lue sur son disque", cibles.size() == 16);
        // Turn by turn: whoever drew the first shot fires first (the other's click waits its turn, and the
        // turn passes to the other side); then they alternate.
        size_t tirsInvite = 0;
        int tirsHote = 0;
        bool aLInvite = true;
        for (int essai = 0; essai < 120 && tirsInvite < cibles.size(); ++essai, aLInvite = !aLInvite) {
            if (aLInvite) {
                sur(afficheInvite);
                if (Tire(invite, cibles[tirsInvite], 6)) ++tirsInvite;
            } else {
                sur(afficheHote);
                if (Tire(hote, {tirsHote % 9, tirsHote / 9}, 6)) ++tirsHote;
            }
        }
        compte.Verifie("la flotte de l'hôte coulée tir par tir", tirsInvite == cibles.size());
        sur(afficheInvite);
        ligne(invite, "la victoire", "                   VICTOIRE", 60);
        sur(afficheHote);
        const plat::Image banniere = hote.Donnee("data0205");
        hote.Attend("la bannière de la défaite", 60, [&](const plat::Image& e) {
            return MemeZone(e, Point{fenetreJeu.x, fenetreJeu.y + 17}, banniere, 0, 0, 400, 120);
        });
        VerifieTrace(invite, compte, "victoire, flotte de l'ami vérifiée", 30);
        VerifieTrace(hote, compte, "défaite, flotte de l'ami vérifiée", 30);
        // No return match: the guest says no; the host's question closes, and it is told its friend left.
        Dors(1);
        sur(afficheInvite);
        invite.Touche("Escape");
        VerifieTrace(hote, compte, "Votre ami a quitté la partie", 30);
        compte.Verifie("victoire comptée à part chez l'invité",
                       Valeur(invite.dossier() / "donnees" / "quelvorn" / "palmares", "amis_gagnes") == "1");
        compte.Verifie(
            "défaite comptée à part chez l'hôte",
            Valeur(hote.dossier() / "donnees" / "quelvorn" / "palmares", "amis_perdus") == "1" &&
                Valeur(hote.dossier() / "donnees" / "quelvorn" / "palmares", "combats_perdus") == "0");
        // Both back at the menu.
        for (const auto& [j, affichage] :
             {std::pair{&hote, afficheHote}, std::pair{&invite, afficheInvite}}) {
            sur(affichage);
            Jeu* const jeu = j;
            jeu->Obtient(
                "le menu", 15,
                [&] {
                    jeu->Touche("Escape");
                    Dors(0.5);
                },
                [&](const plat::Image& e) { return menu.affiche(e); });
        }

        // Again, over IPv6: the field holds the address typed before, cleared.
        sur(afficheHote);
        hote.Touche("c");
        VerifieTraceN(hote, compte, "fenêtre de l'ami : attendre ou rejoindre", 2, 30);
        hote.Touche("Return");
        VerifieTraceN(hote, compte, "en attente d'un ami sur le port " + port, 2, 30);
        sur(afficheInvite);
        invite.Touche("c");
        VerifieTraceN(invite, compte, "fenêtre de l'ami : attendre ou rejoindre", 2, 30);
        invite.Touche("Down");
        invite.Touche("Return");
        VerifieTraceN(invite, compte, "fenêtre de l'ami : rejoindre", 2, 30);
        invite.Touche("Delete");
        tape("[::1]:" + port);
        invite.Touche("Return");
        VerifieTrace(invite, compte, "liaison établie avec [::1]:" + port, 30);
        compte.Verifie(
            "l'adresse tapée retenue dans les options",
            Valeur(invite.dossier() / "config" / "quelvorn" / "options", "adresse_ami") == "[::1]:" + port);
        sur(afficheHote);
        ligne(hote, "le placement de la seconde bataille", "DISPOSEZ VOS NAVIRES", 60);
        sur(afficheInvite);
        ligne(invite, "le placement de la seconde bataille", "DISPOSEZ VOS NAVIRES", 60);
    } catch (const Echec&) {
        std::printf("sortie de l'hôte :\n%s\nsortie de l'invité :\n%s\n", hote.Sortie().c_str(),
                    invite.Sortie().c_str());
        throw;
    }
}

}  // namespace
}  // namespace vorn::pilote

int main(int argc, char** argv) {
    using namespace vorn::pilote;
    const std::string cas = argc == 3 ? argv[2] : "";
    const std::vector<std::pair<std::string, void (*)(const std::filesystem::path&, Compte&)>> tous{
        {"honnete", Honnete}, {"mensonge", Mensonge}, {"grabuge", Grabuge}, {"silence", Silence},
        {"coupure", Coupure}, {"version", Version},   {"sigkill", Sigkill}, {"fenetre", Fenetre}};
    const auto choisi = std::find_if(tous.begin(), tous.end(), [&](const auto& t) { return t.first == cas; });
    if (choisi == tous.end()) {
        std::fprintf(stderr,
                     "usage : quelvorn-test-reseau <dossier de construction> "
                     "honnete|mensonge|grabuge|silence|coupure|version|sigkill|fenetre\n");
        return 2;
    }
    const std::filesystem::path construction = std::filesystem::absolute(argv[1]);
    // The games announce themselves while they wait: never beyond this machine, the desktop's Avahi daemon
    // (if any) out of their reach.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/quelvorn-test", 1);
    Compte compte;
    const double debut = Maintenant();
    try {
        std::optional<ServeurX> serveur;
        std::optional<GestionnaireFenetres> gestionnaire;
        // The two-game case starts its own servers.
        if (cas != "sigkill" && cas != "fenetre") {
            serveur.emplace();
            gestionnaire.emplace();
        }
        choisi->second(construction, compte);
    } catch (const std::exception& e) {
        compte.Verifie(e.what(), false);
    }
    std::printf("durée : %.1f s\n", Maintenant() - debut);
    return compte.echec() ? 1 : 0;
}
