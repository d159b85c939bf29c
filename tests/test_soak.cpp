// Soak: thousands of games of both kinds played by a random player, the game's invariants checked after
// every event and every timer tick.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "board/zones.h"
#include "campaign/frmPort.h"
#include "core/cibleEnnemi.h"
#include "core/navires.h"
#include "shell/frmIntro.h"
#include "tests/harnais.h"

namespace vorn::test {
namespace {

// Games of the whole soak, shared by the lots; a slow build (sanitizers) may ask for fewer. Another
// QUELVORN_SOAK_GRAINE plays other games.
int PartiesParLot(int lots) {
    int total = 2000;
    if (const char* s = std::getenv("QUELVORN_SOAK_PARTIES"); s && *s) total = std::max(1, std::atoi(s));
    return (total + lots - 1) / lots;
}
unsigned GraineSoak() {
    const char* s = std::getenv("QUELVORN_SOAK_GRAINE");
    return s && *s ? unsigned(std::strtoul(s, nullptr, 10)) : 0;
}
constexpr int nombreLots = 4;

// A broken invariant ends the program at once: Main catches it and returns 1.
class Faute : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Zone {
    int x, y, w, h;
};
Zone ZoneDe(const plat::Controle& c) {
    return {c.gaucheForme(), c.hautForme(), c.width(), c.height()};
}

int32_t CasesDe(const Grille& g, int32_t navire) {
    int32_t n = 0;
    for (int32_t x = 0; x <= 8; ++x)
        for (int32_t y = 0; y <= 8; ++y) n += g[x][y] == navire;
    return n;
}

// How a game is played: how many gestures before the player wants out, where it aims, how much noise.
enum class Visee { Navires, Eau, Hasard };
struct Maniere {
    int budget;
    Visee visee;
    double bruit;        // share of gestures that are random clicks, presses and quit attempts
    double ouiAuHasard;  // chance of confirming a quit the player did not plan
};

struct Bilan {
    int parties = 0, combats = 0, missions = 0;
    int victoires = 0, defaites = 0, victoiresMission = 0, escales = 0, questions = 0, abandons = 0;
    long evenements = 0;
    std::set<int32_t> etats;
};

class Endurance : public Scenario {
  protected:
    void SetUp() override {
        Scenario::SetUp();
        plat::DefinitObservateur([this] { Verifie(); });
        observateur = [this] { Joue(); };
    }
    void TearDown() override {
        plat::DefinitObservateur({});
        Scenario::TearDown();
    }

    // Plays this lot's games from the menu, then leaves; the game and the player each have their seed.
    void Lot(int numero) {
        objectif_ = PartiesParLot(nombreLots);
        lot_ = numero;
        const unsigned graine = GraineSoak() * 16 + unsigned(numero);
        setenv("QUELVORN_GRAINE", std::to_string(9000 + graine).c_str(), 1);
        hasard_.seed(31 * graine + 7);
        const int statut = Lance();
        EXPECT_TRUE(faute_.empty()) << faute_;
        EXPECT_EQ(statut, 0) << "le programme a fini sur une exception (interblocage ou invariant)";
        EXPECT_EQ(bilan_.parties, objectif_) << "chaque partie revient au menu";
        std::cout << "[ soak ] " << bilan_.parties << " parties (" << bilan_.combats << " combats, "
                  << bilan_.missions << " missions), " << bilan_.victoires << " victoires, "
                  << bilan_.defaites << " défaites, " << bilan_.victoiresMission
                  << " batailles de mission gagnées, " << bilan_.escales << " parties avec escale, "
                  << bilan_.questions << " questions, " << bilan_.abandons << " abandons, "
                  << bilan_.evenements << " événements\n";
        // A soak that never reaches a state proves nothing about it (a short run may miss some).
        if (objectif_ >= 250) {
            std::string jamais;
            for (int32_t e : {0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 97, 98, 99, 100})
                if (!bilan_.etats.count(e)) jamais.append(" ").append(std::to_string(e));
            EXPECT_EQ(jamais, "") << "états jamais atteints";
            EXPECT_GT(bilan_.victoires, 0);
            EXPECT_GT(bilan_.defaites, 0);
            EXPECT_GT(bilan_.victoiresMission, 0);
            EXPECT_GT(bilan_.escales, 0);
            EXPECT_GT(bilan_.abandons, 0);
        }
    }

  private:
    // ---- Invariants, after every event and tick.
    void Verifie() {
        const FrmBase* b = frmBase;
        if (!b) return;
        ++bilan_.evenements;
        const int32_t e = b->etat;
        if (!EtatConnu(e)) Signale("état hors du tableau : " + std::to_string(e));
        if (e != dernierEtat_) {
            // The lever shows the level chosen, the lit letter the level in force.
            const zones::Zone z = zones::niveaux::selecteur(int(b->niveau), int(b->niveauCombat));
            if (b->visible() && !b->picNiveaux.vide() &&
                !b->pctBV.pic().memeRegion(zones::niveaux::xSelecteur, zones::niveaux::ySelecteur,
                                           b->picNiveaux, z.x, z.y, z.w, z.h))
                Signale("le sélecteur ne montre pas les niveaux choisi et en vigueur");
            bilan_.etats.insert(e);
            if (e == Etat::Victoire) ++bilan_.victoires;
            if (e == Etat::Defaite) ++bilan_.defaites;
            if (e == Etat::MVictoire) ++bilan_.victoiresMission;
            dernierEtat_ = e;
        }
        for (int32_t x = 0; x <= 9; ++x)
            for (int32_t y = 0; y <= 9; ++y)
                for (const Grille* g : {&b->grilleJoueur, &b->grilleEnnemi}) {
                    const int32_t v = (*g)[x][y];
                    // Row and column 9 are spare room the game never touches.
                    if ((x == 9 || y == 9) ? v != 0 : (v < -1 || v > 5))
                        Signale("case (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") = " + std::to_string(v) +
                                (g == &b->grilleJoueur ? " chez le joueur" : " chez l'ennemi"));
                }
        // Whoever's fleet is gone, the battle is over; checked where no shot is half drawn.
        const bool tour = e == Etat::TourJoueur || e == Etat::MTourJoueur;
        const bool gagne = e == Etat::Victoire || e == Etat::MVictoire;
        if ((tour || gagne) && FlotteDetruite(b->grilleJoueur)) Signale("la flotte du joueur est détruite");
        if (e == Etat::Defaite && !FlotteDetruite(b->grilleJoueur))
            Signale("défaite avec des navires intacts");
        const bool avantVictoire =
            tour || e == Etat::Placement || e == Etat::TirEnnemi || e == Etat::MTirEnnemi;
        if ((avantVictoire && FlotteDetruite(b->grilleEnnemi)) || (gagne && !FlotteDetruite(b->grilleEnnemi)))
            Signale("la flotte ennemie et l'état ne s'accordent pas");
        for (int32_t k = 1; k <= nombreNavires; ++k) {
            const int32_t intacts = b->navireIntacts[k], plein = LongueurNavire(k);
            const int32_t ennemies = CasesDe(b->grilleEnnemi, k);
            if (ennemies > plein)
                Signale("navire ennemi " + std::to_string(k) + " sur " + std::to_string(ennemies) + " cases");
            if (e == Etat::Placement) {
                // The whole enemy fleet of the strength, nothing else.
                const auto debut = b->flotteEnnemie.begin() + 1;
                const bool present = std::find(debut, debut + b->forceEnnemie, k) != debut + b->forceEnnemie;
                if (ennemies != (present ? plein : 0))
                    Signale("au placement, navire ennemi " + std::to_string(k) + " sur " +
                            std::to_string(ennemies) + " cases");
            }
            if (intacts < 0 || intacts > plein)
                Signale("navire " + std::to_string(k) + " : " + std::to_string(intacts) + " cases intactes");
            // Only at rest: the enemy fire marks the cell first and counts the hit a moment later.
            int32_t attendu = -1;
            switch (e) {
                case Etat::Placement:
                    attendu = b->navirePose[k] ? intacts : 0;
                    break;
                case Etat::TourJoueur:
                case Etat::MTourJoueur:
                case Etat::MVictoire:
                case Etat::Victoire:
                case Etat::Defaite:
                    attendu = intacts;
                    break;
                case Etat::Carte:
                    // On the map the grid is the last battle's; the counts are the fleet's.
                    if (intacts != (b->navireAFlot[k] ? plein : 0))
                        Signale("sur la carte, navire " + std::to_string(k) + " à " +
                                std::to_string(intacts) +
                                " cases intactes, à flot : " + std::to_string(b->navireAFlot[k]));
                    break;
                default:
                    break;
            }
            if (attendu >= 0 && CasesDe(b->grilleJoueur, k) != attendu)
                Signale("navire " + std::to_string(k) + " : " + std::to_string(intacts) + " intactes mais " +
                        std::to_string(CasesDe(b->grilleJoueur, k)) + " cases sur la grille");
        }
        // Once the salvoes have begun, the battle keeps its level.
        if (!b->combatEnCours)
            niveauSalves_.reset();
        else if (!niveauSalves_)
            niveauSalves_ = b->niveauCombat;
        else if (*niveauSalves_ != b->niveauCombat)
            Signale("le niveau a changé pendant les salves");
        if (enPartie_ && plat::Timer() - debutPartie_ > 6 * 3600)
            Signale("la partie dure depuis six heures de jeu");
        if (enPartie_ && gestes_ > maniere_.budget + 400)
            Signale("la partie ne finit pas : 400 gestes pour la quitter");
    }

    void Signale(const std::string& quoi) {
        std::ostringstream o;
        o << "partie " << bilan_.parties + 1 << " (" << typePartie << "), geste " << gestes_ << ", état "
          << (frmBase ? frmBase->etat : -1) << ", t = " << plat::Timer() << " : " << quoi;
        if (faute_.empty()) faute_ = o.str();
        throw Faute(o.str());
    }

    // Every campaign the game writes is one its reader takes back whole; each is looked at by the next block,
    // which always comes before the next write. QUELVORN_SOAK_CAMPAGNES=folder keeps a copy of each.
    void SuitCampagne() {
        const auto fichier = FichierCampagne();
        struct stat s {};
        if (!fichier || ::stat(fichier->c_str(), &s) != 0) return;
        const auto marque = std::tuple(s.st_ino, s.st_size, s.st_mtim.tv_sec, s.st_mtim.tv_nsec);
        if (marque == derniereCampagne_) return;
        derniereCampagne_ = marque;
        const std::string texte = Contenu(*fichier);
        const auto lue = DecodeCampagne(texte);
        if (!lue || EncodeCampagne(*lue) != texte)
            Signale("campagne écrite que le lecteur refuse :\n" + texte);
        if (const char* d = std::getenv("QUELVORN_SOAK_CAMPAGNES"); d && *d)
            std::ofstream(std::string(d) + "/" + std::to_string(GraineSoak() * 16 + unsigned(lot_)) + "-" +
                          std::to_string(++campagnesEcrites_))
                << texte;
    }

    // ---- The player, whenever the game would block.
    void Joue() {
        SuitCampagne();
        if (frmIntro && frmIntro->modale()) return Intro();
        if (MessOuvert()) return Message();
        if (frmPort && frmPort->modale()) return Port();
        if (MenuOuvert()) return Menu();
        if (!frmBase || !frmBase->visible()) return;
        if (!enPartie_) Commence();
        Partie();
    }

    bool Chance(double p) { return std::uniform_real_distribution<double>()(hasard_) < p; }
    int Entre(int a, int b) { return std::uniform_int_distribution<int>(a, b)(hasard_); }
    int Bouton() {
        const int r = Entre(0, 19);
        return r < 14 ? plat::BoutonGauche : r < 19 ? plat::BoutonDroit : plat::BoutonMilieu;
    }
    void ClicDans(const plat::Forme& f, const Zone& z, int bouton = plat::BoutonGauche) {
        plat::PousseClic(f, z.x + Entre(0, std::max(z.w, 1) - 1), z.y + Entre(0, std::max(z.h, 1) - 1),
                         bouton);
    }
    void ClicDans(const plat::Forme& f, const plat::Controle& c) { ClicDans(f, ZoneDe(c)); }
    void ClicQuelconque(const plat::Forme& f) { ClicDans(f, Zone{0, 0, f.largeur(), f.hauteur()}, Bouton()); }

    void Intro() {
        if (Chance(0.7))
            ClicDans(*frmIntro, frmIntro->btFerme);
        else
            ClicQuelconque(*frmIntro);
    }

    void Message() {
        ++gestes_;
        ++bilan_.questions;
        const bool voulu = veutQuitter_ || Chance(maniere_.ouiAuHasard);
        const int r = Entre(0, 19);
        if (r == 0) {
            plat::PousseFermeture(*frmMess);  // answers "Non"
        } else if (r == 1 && !veutQuitter_) {
            ClicQuelconque(*frmMess);
        } else {
            const int i = voulu ? 0 : 1;
            ClicDans(*frmMess, Chance(0.5) ? frmMess->imgBout[i] : frmMess->lbBout[i]);
            if (voulu) ++bilan_.abandons;
        }
    }

    void Port() {
        ++gestes_;
        if (!portVu_) {
            portVu_ = true;
            ++bilan_.escales;
        }
        const int r = Entre(0, 19);
        if (veutQuitter_ || r < 3) {
            ClicDans(*frmPort, frmPort->imgOk[0]);
        } else if (r < 11) {
            std::vector<int> offerts;
            for (int i : {0, 1, 2, 3, 5, 6, 7})
                if (frmPort->imgOp[i].visible()) offerts.push_back(i);
            if (!offerts.empty())
                ClicDans(*frmPort, frmPort->imgOp[offerts[Entre(0, int(offerts.size()) - 1)]]);
        } else if (r < 17) {
            ClicDans(*frmPort, frmPort->imgOk[1]);
        } else if (r < 19) {
            ClicQuelconque(*frmPort);
        } else {
            plat::PousseFermeture(*frmPort);
        }
    }

    void Menu() {
        portVu_ = false;
        if (enPartie_) {
            enPartie_ = false;
            ++bilan_.parties;
            if (frmBase->etat != Etat::Aucun) Signale("menu montré en cours de partie");
            // A resumed campaign's level ends with it.
            if (frmBase->niveau != frmBase->niveauPrefere)
                Signale("le niveau de la campagne survit à la partie");
        }
        const FrmMenu& m = *frmMenu;
        const auto bande = [&](int k) { return Zone{40, 60 + 72 * k, 240, 72}; };
        if (bilan_.parties >= objectif_) return ClicDans(m, bande(4));
        const int r = Entre(0, 99);
        if (r < 4) {
            plat::PousseDeplacement(m, Entre(0, m.largeur() - 1), Entre(0, m.hauteur() - 1));
        } else if (r < 6) {
            ClicDans(m, bande(2));  // help: only recorded by the harness
        } else if (r < 8) {
            ClicDans(m, bande(3));
        } else if (r < 10) {
            // Off the bands: the frame around them.
            ClicDans(m, Chance(0.5) ? Zone{0, 0, m.largeur(), 60} : Zone{0, 420, m.largeur(), 40}, Bouton());
        } else if (r < 12) {
            plat::PousseTouche(m, plat::Touche::N);
        } else {
            ClicDans(m, bande(Entre(0, 1)), Bouton());
        }
    }

    void Commence() {
        enPartie_ = true;
        gestes_ = 0;
        veutQuitter_ = false;
        debutPartie_ = plat::Timer();
        (typePartie == "mission" ? bilan_.missions : bilan_.combats) += 1;
        const int r = Entre(0, 99);
        const Visee v = r < 55 ? Visee::Navires : r < 75 ? Visee::Eau : Visee::Hasard;
        const int taille = Entre(0, 99);
        if (taille < 50)
            maniere_ = {Entre(1, 25), v, 0.4, 0.3};
        else if (taille < 80)
            maniere_ = {Entre(25, 200), v, 0.25, 0.15};
        else
            maniere_ = {5000, v, 0.06, 0.02};
    }

    // ---- In the game window.
    void Partie() {
        const FrmBase& b = *frmBase;
        const int32_t e = b.etat;
        // Over: the result stays until the quit control.
        const bool fini = e == Etat::Victoire || e == Etat::Defaite ||
                          (e == Etat::MVictoire && b.carte[b.flotteX][b.flotteY] == 8);
        const bool attendJoueur = fini || e == Etat::Placement || e == Etat::TourJoueur || e == Etat::Carte ||
                                  e == Etat::VueCarte || e == Etat::MTourJoueur || e == Etat::MCarte;
        // Let time run most of the time while the game is busy, so salvoes and texts play out.
        if (!Chance(attendJoueur ? 0.6 : 0.08)) return;
        ++gestes_;
        if (gestes_ > maniere_.budget) veutQuitter_ = true;
        if (veutQuitter_ || fini) return Quitte();
        if (Chance(maniere_.bruit)) return Bruit();
        switch (e) {
            case Etat::Placement:
                return Place();
            case Etat::TourJoueur:
            case Etat::MTourJoueur:
                return Tire();
            case Etat::Carte:
                return Avance();
            case Etat::TourSuspendu:
            case Etat::MTourSuspendu:
            case Etat::MCarte:
                return ClicDans(b, b.imgBTG[2]);  // back to the battle
            case Etat::VueCarte:
                return ClicDans(b, b.imgBTG[1]);
            default:
                return;
        }
    }

    void Quitte() {
        const FrmBase& b = *frmBase;
        const int r = Entre(0, 9);
        if (r == 0)
            plat::PousseFermeture(b);  // the window system's close: the same question
        else
            ClicDans(b, b.imgQuitte[r % 2]);
    }

    void Bruit() {
        const FrmBase& b = *frmBase;
        const int r = Entre(0, 99);
        if (r < 29) {
            ClicQuelconque(b);
        } else if (r < 35) {
            Touche(b);
        } else if (r < 50) {
            plat::PousseDeplacement(b, Entre(0, 799), Entre(0, 599), Chance(0.2) ? plat::BoutonGauche : 0);
        } else if (r < 56) {
            // A press here and a release there.
            const int bouton = Bouton();
            plat::PousseAppui(b, Entre(0, 799), Entre(0, 599), bouton);
            plat::PousseDeplacement(b, Entre(0, 799), Entre(0, 599), bouton);
            plat::PousseRelache(b, Entre(0, 799), Entre(0, 599), bouton);
        } else if (r < 60) {
            // A press or a release alone, as when the pointer leaves and comes back.
            if (Chance(0.5))
                plat::PousseAppui(b, Entre(0, 799), Entre(0, 599), Bouton());
            else
                plat::PousseRelache(b, Entre(0, 799), Entre(0, 599), Bouton());
        } else if (r < 72) {
            ClicDans(b, b.imgBTG[Entre(0, 3)]);
        } else if (r < 80) {
            ClicDans(b, b.imgInter[Entre(0, 2)]);
        } else if (r < 85) {
            ClicDans(b, b.imgDivers[Entre(0, 2)]);
        } else if (r < 92) {
            ClicDans(b, Zone{52, 268, 308, 294}, Bouton());
        } else if (r < 97) {
            ClicDans(b, Zone{438, 268, 308, 294}, Bouton());
        } else {
            Quitte();  // not planned: the question may be answered either way
        }
    }

    // A key of the board, now and then held down; often while a text is typed, which it hurries.
    void Touche(const FrmBase& b) {
        using T = plat::Touche;
        static constexpr T touches[] = {T::N,     T::H,     T::A,      T::R,      T::Entree,   T::Espace,
                                        T::Haut,  T::Bas,   T::Gauche, T::Droite, T::Chiffre1, T::Chiffre3,
                                        T::Pave5, T::Pave7, T::F1,     T::F2,     T::F3,       T::T,
                                        T::S,     T::C,     T::E,      T::B,      T::Echap,    T::Z};
        const T t = touches[Entre(0, int(std::size(touches)) - 1)];
        if (Chance(0.1))
            plat::PousseRepetition(b, t);
        else
            plat::PousseTouche(b, t);
    }

    // Fleet placement: a ship from the panel, sometimes turned, dropped on a random cell.
    void Place() {
        const FrmBase& b = *frmBase;
        if (b.navireChoisi == -1) {
            std::vector<int32_t> libres, poses;
            for (int32_t k = 1; k <= nombreNavires; ++k) {
                if (b.navireAFlot[k] && !b.navirePose[k]) libres.push_back(k);
                if (b.navirePose[k]) poses.push_back(k);
            }
            if (!poses.empty() && Chance(libres.empty() ? 0.05 : 0.03)) {
                // Take one back.
                const int32_t k = poses[Entre(0, int(poses.size()) - 1)];
                for (int32_t x = 0; x <= 8; ++x)
                    for (int32_t y = 0; y <= 8; ++y)
                        if (b.grilleJoueur[x][y] == k) return ClicBase(XCaseG(x), YCase(y));
                return;
            }
            if (libres.empty()) return ClicDans(b, b.imgBTG[0]);
            const int32_t k = libres[Entre(0, int(libres.size()) - 1)];
            // Panel rows are 72 pixels from y = 3; both patrol boats share the last one.
            return ClicBase(438 + (k == 5 ? 230 : 77), 268 + 3 + 72 * (std::min(k, 4) - 1) + Entre(4, 68));
        }
        const int x = Entre(0, 8), y = Entre(0, 8);
        DeplaceBase(XCaseG(x), YCase(y));
        ClicBase(XCaseG(x), YCase(y), Chance(0.3) ? plat::BoutonDroit : plat::BoutonGauche);
    }

    void Tire() {
        const FrmBase& b = *frmBase;
        if (b.etat == Etat::MTourJoueur && Chance(0.1)) return ClicDans(b, b.imgInter[Entre(0, 2)]);
        std::vector<std::pair<int, int>> cibles;
        for (int32_t x = 0; x <= 8; ++x)
            for (int32_t y = 0; y <= 8; ++y) {
                const int32_t v = b.grilleEnnemi[x][y];
                const bool bonne = maniere_.visee == Visee::Navires ? v > 0
                                   : maniere_.visee == Visee::Eau   ? v == 0
                                                                    : v >= 0;
                if (bonne) cibles.emplace_back(x, y);
            }
        // Now and then a cell already fired on, or any cell when no cell suits the aim.
        if (cibles.empty() || Chance(0.1)) return ClicBase(XCaseD(Entre(0, 8)), YCase(Entre(0, 8)));
        const auto [x, y] = cibles[Entre(0, int(cibles.size()) - 1)];
        ClicBase(XCaseD(x), YCase(y));
    }

    // On the map: mostly a step towards the nearest squadron, sometimes any neighbour or a far square.
    void Avance() {
        const FrmBase& b = *frmBase;
        int x = b.flotteX + Entre(-1, 1), y = b.flotteY + Entre(-1, 1);
        if (Chance(0.05)) {
            x = Entre(-1, 9);
            y = Entre(-1, 9);
        } else if (Chance(0.6)) {
            int meilleure = 1000;
            for (int32_t i = 0; i <= 8; ++i)
                for (int32_t j = 0; j <= 8; ++j) {
                    const int32_t c = b.carte[i][j];
                    const int d = std::max(std::abs(i - b.flotteX), std::abs(j - b.flotteY));
                    if (((c >= 2 && c <= 4) || c == 8) && d < meilleure) {
                        meilleure = d;
                        x = b.flotteX + (i > b.flotteX) - (i < b.flotteX);
                        y = b.flotteY + (j > b.flotteY) - (j < b.flotteY);
                    }
                }
        }
        // The frame around the map takes the nearest square.
        ClicBase(438 + 8 + 32 * x + Entre(1, 30), 268 + 3 + 32 * y + Entre(1, 30));
    }

    int objectif_ = 0, lot_ = 0, campagnesEcrites_ = 0;
    std::tuple<ino_t, off_t, time_t, long> derniereCampagne_{};
    std::optional<Niveau> niveauSalves_;
    std::mt19937 hasard_;
    Bilan bilan_;
    std::string faute_;
    int32_t dernierEtat_ = -1;
    bool enPartie_ = false, veutQuitter_ = false, portVu_ = false;
    int gestes_ = 0;
    double debutPartie_ = 0;
    Maniere maniere_{0, Visee::Hasard, 0, 0};
};

TEST_F(Endurance, RandomPlayerLot1KeepsEveryInvariantAndEveryGameEndsAtTheMenu) {
    Lot(1);
}
TEST_F(Endurance, RandomPlayerLot2KeepsEveryInvariantAndEveryGameEndsAtTheMenu) {
    Lot(2);
}
TEST_F(Endurance, RandomPlayerLot3KeepsEveryInvariantAndEveryGameEndsAtTheMenu) {
    Lot(3);
}
TEST_F(Endurance, RandomPlayerLot4KeepsEveryInvariantAndEveryGameEndsAtTheMenu) {
    Lot(4);
}

}  // namespace
}  // namespace vorn::test
