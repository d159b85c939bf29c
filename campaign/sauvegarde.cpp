// The campaign in progress, kept after every step on the map so that MISSION can take it up again.
#include "campaign/sauvegarde.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/ecritures.h"
#include "platform/fichiers.h"
#include "shell/fichierCles.h"
#include "platform/langue.h"
#include "shell/palmares.h"

namespace vorn {
namespace {

constexpr int versionFormat = 1;
// Some twenty short lines.
constexpr std::size_t octetsMax = 16 * 1024;
constexpr int32_t pleines[6] = {0, 5, 4, 3, 2, 2};
constexpr int32_t merLibre = 1, port = 5, amiral = 8;
// The set-up hides six groups of strength 2 or 3 besides the flagship's escort.
constexpr int32_t groupes = 6;
// A battle won: the enemy's salvoes and the player's in turn, the player's last, each on a cell not fired on.
constexpr int32_t salvesParCombatMax = 2 * 81;

// The texts the status line may hold while the fleet waits on the map.
constexpr std::string_view deplacez = "DEPLACEZ VOTRE FLOTTE", arriveePort = "ARRIVEE AU PORT";
constexpr std::string_view lignesPermises[] = {"", deplacez, arriveePort};

std::optional<int32_t> Entier(std::string_view s, int32_t min, int32_t max) {
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int32_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    if (v < min || v > max) return std::nullopt;
    return v;
}

// n whole numbers in min..max separated by commas.
std::optional<std::vector<int32_t>> Liste(std::string_view s, std::size_t n, int32_t min, int32_t max) {
    std::vector<int32_t> v;
    for (;;) {
        const auto virgule = s.find(',');
        const auto e = Entier(s.substr(0, virgule), min, max);
        if (!e) return std::nullopt;
        v.push_back(*e);
        if (virgule == std::string_view::npos) break;
        s.remove_prefix(virgule + 1);
    }
    if (v.size() != n) return std::nullopt;
    return v;
}

std::string_view NomNiveau(Niveau n) {
    switch (n) {
        case Niveau::facile:
            return "facile";
        case Niveau::difficile:
            return "difficile";
        case Niveau::normal:
            break;
    }
    return "normal";
}

// ---- Each format, written and read. A writer gives nullopt for a line it leaves out; a reader is given
// nullptr for a missing line and says whether what it found (or did not) is that format's.

std::optional<std::string> Ecrit(format::Nombre, int32_t v) {
    return std::to_string(v);
}
bool Lit(format::Nombre f, const std::string* s, int32_t& v) {
    const auto e = s ? Entier(*s, f.min, f.max) : std::nullopt;
    if (e) v = *e;
    return e.has_value();
}

std::optional<std::string> Ecrit(format::Drapeau, int16_t v) {
    return v ? "1" : "0";
}
bool Lit(format::Drapeau, const std::string* s, int16_t& v) {
    const auto e = s ? Entier(*s, 0, 1) : std::nullopt;
    if (e) v = static_cast<int16_t>(-*e);
    return e.has_value();
}

template <typename T, std::size_t N>
std::optional<std::string> Ecrit(format::Nombres f, const std::array<T, N>& a) {
    std::string s;
    for (std::size_t i = f.premier; i < N; ++i) {
        if (i > f.premier) s += ',';
        s += std::to_string(static_cast<int32_t>(a[i]));
    }
    return s;
}
template <typename T, std::size_t N>
bool Lit(format::Nombres f, const std::string* s, std::array<T, N>& a) {
    const auto v = s ? Liste(*s, N - f.premier, f.min, f.max) : std::nullopt;
    if (!v) return false;
    for (std::size_t i = f.premier; i < N; ++i) a[i] = static_cast<T>((*v)[i - f.premier]);
    return true;
}

template <std::size_t N>
std::optional<std::string> Ecrit(format::Drapeaux f, const std::array<int16_t, N>& a) {
    std::string s;
    for (std::size_t i = f.premier; i < N; ++i) {
        if (i > f.premier) s += ',';
        s += a[i] ? '1' : '0';
    }
    return s;
}
template <std::size_t N>
bool Lit(format::Drapeaux f, const std::string* s, std::array<int16_t, N>& a) {
    const auto v = s ? Liste(*s, N - f.premier, 0, 1) : std::nullopt;
    if (!v) return false;
    for (std::size_t i = f.premier; i < N; ++i) a[i] = static_cast<int16_t>(-(*v)[i - f.premier]);
    return true;
}

std::optional<std::string> Ecrit(format::Grille, const Carte& c) {
    std::string s;
    for (int y = 0; y <= 8; ++y) {
        if (y) s += '/';
        for (int x = 0; x <= 8; ++x) s += static_cast<char>('0' + c[x][y]);
    }
    return s;
}
bool Lit(format::Grille f, const std::string* s, Carte& c) {
    if (!s || s->size() != 9 * 10 - 1) return false;
    for (int y = 0; y <= 8; ++y) {
        for (int x = 0; x <= 8; ++x) {
            const char ch = (*s)[10 * y + x];
            if (f.chiffres.find(ch) == std::string_view::npos) return false;
            c[x][y] = ch - '0';
        }
        if (y < 8 && (*s)[10 * y + 9] != '/') return false;
    }
    return true;
}

std::optional<std::string> Ecrit(format::Case, std::tuple<const int32_t&, const int32_t&> c) {
    return std::to_string(std::get<0>(c)) + ',' + std::to_string(std::get<1>(c));
}
bool Lit(format::Case, const std::string* s, std::tuple<int32_t&, int32_t&> c) {
    const auto v = s ? Liste(*s, 2, 0, 8) : std::nullopt;
    if (v) c = std::tuple((*v)[0], (*v)[1]);
    return v.has_value();
}

std::optional<std::string> Ecrit(format::NiveauNomme, const std::optional<Niveau>& n) {
    if (!n) return std::nullopt;
    return std::string(NomNiveau(*n));
}
bool Lit(format::NiveauNomme, const std::string* s, std::optional<Niveau>& n) {
    // A file of before the levels keeps the level the player has.
    if (!s) return true;
    for (Niveau k : {Niveau::facile, Niveau::normal, Niveau::difficile})
        if (NomNiveau(k) == *s) n = k;
    return n.has_value();
}

std::optional<std::string> Ecrit(format::Ligne, const std::string& ligne) {
    return ligne;
}
bool Lit(format::Ligne, const std::string* s, std::string& ligne) {
    if (!s || !LignePermise(*s)) return false;
    ligne = *s;
    return true;
}

std::optional<std::string> Ecrit(format::Combat, std::tuple<const bool&, const int32_t&, const int32_t&> c) {
    if (!std::get<0>(c)) return std::nullopt;
    return std::to_string(std::get<1>(c)) + ',' + std::to_string(std::get<2>(c));
}
// Read after the fleet: the battle is on the fleet's own square.
bool Lit(format::Combat, const std::string* s, std::tuple<bool&, int32_t&, int32_t&> c) {
    if (!s) return true;
    const auto v = Liste(*s, 2, 0, 8);
    if (!v || (*v)[0] != std::get<1>(c) || (*v)[1] != std::get<2>(c)) return false;
    std::get<0>(c) = true;
    return true;
}

bool Voisines(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return std::max(std::abs(x1 - x2), std::abs(y1 - y2)) == 1;
}

// What the writes asked and not yet done will leave: the newest step, or a campaign ended. Never destroyed: a
// writer thread may outlive the program's statics.
struct Attendue {
    std::mutex m;
    uint64_t derniere = 0;  // the number of the newest write asked
    std::optional<EtatCampagne> etat;
    bool finie = false;
};
Attendue& attendue() {
    static auto* const a = new Attendue;
    return *a;
}

}  // namespace

std::string LigneSource(std::string_view affichee) {
    for (std::string_view l : lignesPermises)
        if (!l.empty() && (affichee == l || affichee == plat::Tr(std::string(l).c_str()))) return std::string(l);
    return {};
}

bool LignePermise(std::string_view ligne) {
    return std::find(std::begin(lignesPermises), std::end(lignesPermises), ligne) != std::end(lignesPermises);
}

std::optional<std::filesystem::path> FichierCampagne() {
    const auto dossier = plat::DossierUtilisateur("XDG_DATA_HOME", ".local/share");
    if (!dossier) return std::nullopt;
    return *dossier / "quelvorn" / "campagne";
}

bool Atteignable(const EtatCampagne& e) {
    const Carte& c = e.carte;
    const int32_t fx = e.flotteX, fy = e.flotteY;
    const int32_t battues = e.escadresBattues;

    // The set-up: one flagship, on the lowest row holding open sea, the start on the topmost; the squadrons,
    // the flagship and the fleet all stand on open sea, eight squares of it at least.
    int32_t amiraux = 0, ax = 0, ay = 0, yHaut = 9, yBas = -1, mer = 0;
    bool ports = false;
    for (int32_t x = 0; x <= 8; ++x)
        for (int32_t y = 0; y <= 8; ++y) {
            const int32_t code = c[x][y];
            if (code == amiral) {
                ++amiraux;
                ax = x;
                ay = y;
            }
            ports = ports || code == port;
            if (code == 0 || code == port) continue;
            ++mer;
            yHaut = std::min(yHaut, y);
            yBas = std::max(yBas, y);
        }
    if (amiraux != 1 || ay != yBas || mer < 8) return false;

    // The fleet's way: the squares it has left and its own, each step to a neighbour. It stands on open sea,
    // or on the squadron whose battle has begun; it has left only open sea (a squadron beaten there becomes
    // open sea). The start is on that way, on the topmost row.
    const int32_t code = c[fx][fy];
    if (e.combat ? !((code >= 2 && code <= 4) || code == amiral) : code != merLibre) return false;
    Carte vues = e.quittees;
    vues[fx][fy] = 1;
    int32_t nVues = 0;
    bool depart = false;
    for (int32_t x = 0; x <= 8; ++x)
        for (int32_t y = 0; y <= 8; ++y) {
            if (!vues[x][y]) continue;
            if (e.quittees[x][y] && c[x][y] != merLibre) return false;
            ++nVues;
            depart = depart || (y == yHaut && c[x][y] == merLibre);
        }
    if (!depart) return false;
    Carte atteintes{};
    std::vector<std::pair<int32_t, int32_t>> pile = {{fx, fy}};
    atteintes[fx][fy] = 1;
    int32_t nAtteintes = 1;
    while (!pile.empty()) {
        const auto [x, y] = pile.back();
        pile.pop_back();
        for (int32_t i = std::max(x - 1, 0); i <= std::min(x + 1, 8); ++i)
            for (int32_t j = std::max(y - 1, 0); j <= std::min(y + 1, 8); ++j)
                if (vues[i][j] && !atteintes[i][j]) {
                    atteintes[i][j] = 1;
                    ++nAtteintes;
                    pile.push_back({i, j});
                }
    }
    if (nAtteintes != nVues) return false;

    // The escort: every square of open sea next to the flagship held a group of strength 4, the start aside,
    // and no other square did. Where one is open sea again, the fleet was there.
    int32_t restants = 0, anneauVu = 0;
    for (int32_t x = 0; x <= 8; ++x)
        for (int32_t y = 0; y <= 8; ++y) {
            const bool anneau = Voisines(x, y, ax, ay);
            const int32_t k = c[x][y];
            if (k == 4 && !anneau) return false;
            if (k == 2 || k == 3) {
                if (anneau) return false;
                ++restants;
            }
            if (anneau && k == merLibre && !vues[x][y]) return false;
            if (anneau && vues[x][y] && !(e.combat && x == fx && y == fy)) ++anneauVu;
        }
    // Each squadron beaten was met on a square of the way, never the start nor the one fought now; those
    // away from the flagship were among the six groups.
    if (battues > nVues - 1 - (e.combat ? 1 : 0)) return false;
    if (restants + std::max(0, battues - anneauVu) > groupes) return false;

    // The fleet between battles: the carrier repaired after every battle won, every ship afloat whole, the
    // others out of action; only a battle won loses one.
    if (!e.navireAFlot[1]) return false;
    bool perte = false;
    for (int k = 1; k <= 5; ++k) {
        if (e.navireIntacts[k] != (e.navireAFlot[k] ? pleines[k] : 0)) return false;
        perte = perte || !e.navireAFlot[k];
    }
    if (perte && battues == 0) return false;

    // The weapons: one in stock shows its mark; each marked one came from a port call, one a leg at most,
    // this leg's if the port is closed. A call in the first leg can only have given a weapon, still in stock
    // (none is spent but in a battle won, no ship lost).
    int32_t marquees = 0;
    bool enStock = false;
    for (int i = 0; i < 3; ++i) {
        if ((e.armesDispo[i] != 0) != (e.marquesArmes[i] == 1)) return false;
        marquees += e.marquesArmes[i] != 0;
        enStock = enStock || e.marquesArmes[i] == 1;
    }
    const bool escale = e.portOuvert == 0;
    if (escale && (!ports || (battues == 0 && !enStock))) return false;
    if (marquees > battues + (escale ? 1 : 0)) return false;

    // The counter: the enemy fires first, the player's shot wins: every battle won takes an even count of
    // numbers, two at least.
    if (e.numeroTir % 2 == 0 || e.numeroTir < 1 + 2 * battues ||
        e.numeroTir > 1 + salvesParCombatMax * battues)
        return false;

    // The status line: "DEPLACEZ VOTRE FLOTTE" at a new campaign and after a battle won, as the leg begins;
    // "ARRIVEE AU PORT" beside a port; cleared after a move and when a squadron is met.
    if (e.combat && !e.ligne.empty()) return false;
    if (e.ligne == deplacez && (e.combat || escale || (battues == 0 && nVues > 1))) return false;
    if (e.ligne == arriveePort) {
        bool portVoisin = false;
        for (int32_t x = 0; x <= 8; ++x)
            for (int32_t y = 0; y <= 8; ++y)
                portVoisin = portVoisin || (c[x][y] == port && Voisines(x, y, fx, fy));
        if (!portVoisin) return false;
    }
    if (e.ligne.empty() && nVues == 1) return false;
    return true;
}

std::optional<EtatCampagne> DecodeCampagne(std::string_view texte) {
    // A file cut short is not taken for a shorter one.
    if (texte.empty() || texte.back() != '\n') return std::nullopt;
    const auto cles = DecoupeCles(texte);
    if (!cles) return std::nullopt;
    const auto champ = [&](std::string_view nom) -> const std::string* {
        for (const Cle& k : *cles)
            if (k.nom == nom) return &k.valeur;
        return nullptr;
    };
    // A newer format is not guessed at.
    const std::string* version = champ("version");
    if (!version || Entier(*version, 1, 1) != versionFormat) return std::nullopt;

    EtatCampagne e;
    std::size_t lus = 1;
    bool bon = true;
    ChampsCampagne(
        [&](std::string_view nom, const auto& f, auto&& valeur) {
            const std::string* v = champ(nom);
            lus += v != nullptr;
            bon = bon && Lit(f, v, valeur);
        },
        e);
    // No line the format does not name.
    if (!bon || lus != cles->size() || !Atteignable(e)) return std::nullopt;
    return e;
}

std::string EncodeCampagne(const EtatCampagne& e) {
    std::vector<Cle> cles = {{"version", std::to_string(versionFormat)}};
    ChampsCampagne(
        [&](std::string_view nom, const auto& f, const auto& valeur) {
            if (auto v = Ecrit(f, valeur)) cles.push_back({std::string(nom), std::move(*v)});
        },
        e);
    return AssembleCles(
        {"QuelVorn : la campagne en cours, reprise par MISSION au menu.",
         "carte : les codes des cases, ligne du haut d'abord ; quittees : 1 sur une case que la "
         "flotte a quittée.",
         "Effacer ce fichier abandonne la campagne."},
        cles);
}

CampagneLue LitCampagne() {
    CampagneLue r;
    const auto fichier = FichierCampagne();
    if (!fichier) return r;
    {
        Attendue& a = attendue();
        const std::lock_guard l(a.m);
        if (a.etat) {
            r.etat = CampagneLue::Etat::prete;
            r.campagne = *a.etat;
            return r;
        }
        if (a.finie) return r;
    }
    const plat::Contenu c = plat::LitFichierBorne(*fichier, octetsMax);
    switch (c.etat) {
        case plat::Lecture::absent:
            return r;
        case plat::Lecture::erreur:
            std::fprintf(
                stderr,
                plat::Tr("QuelVorn : campagne en cours illisible dans %s : %s ; elle est laissée telle quelle.\n"),
                fichier->c_str(), std::strerror(c.erreur));
            r.etat = CampagneLue::Etat::intouchable;
            return r;
        case plat::Lecture::lu:
            if (auto e = DecodeCampagne(c.texte)) {
                r.etat = CampagneLue::Etat::prete;
                r.campagne = std::move(*e);
                return r;
            }
            break;
        default:
            break;
    }
    if (const auto cote = plat::MetDeCote(*fichier)) {
        std::fprintf(stderr,
                     plat::Tr("QuelVorn : campagne en cours abîmée, mise de côté dans %s%s ; une nouvelle commence.\n"),
                     cote->cote.c_str(),
                     cote->remplace ? plat::Tr(", à la place du plus ancien des fichiers mis de côté") : "");
        return r;
    }
    std::fprintf(stderr, plat::Tr("QuelVorn : campagne en cours abîmée dans %s, impossible à mettre de côté.\n"),
                 fichier->c_str());
    r.etat = CampagneLue::Etat::intouchable;
    return r;
}

bool EcritCampagne(const EtatCampagne& e) {
    const auto fichier = FichierCampagne();
    if (!fichier) return false;
    const std::string texte = EncodeCampagne(e);
    std::string erreur;
    // The next run would set it aside: the step before is worth more than a campaign lost.
    if (DecodeCampagne(texte) != e)
        erreur = plat::Tr("état que le jeu ne relirait pas");
    else if (plat::EcritFichierAtomique(*fichier, texte, &erreur))
        return true;
    std::fprintf(stderr, plat::Tr("QuelVorn : campagne non enregistrée dans %s : %s\n"), fichier->c_str(),
                 erreur.c_str());
    return false;
}

void EffaceCampagne() {
    const auto fichier = FichierCampagne();
    if (!fichier) return;
    if (::unlink(fichier->c_str()) != 0 && errno != ENOENT)
        std::fprintf(stderr, plat::Tr("QuelVorn : campagne finie, mais %s n'a pu être effacé : %s\n"), fichier->c_str(),
                     std::strerror(errno));
}

void EcritCampagneEnFond(const EtatCampagne& e) {
    const auto fichier = FichierCampagne();
    if (!fichier) return;
    Attendue& a = attendue();
    uint64_t n = 0;
    {
        const std::lock_guard l(a.m);
        n = ++a.derniere;
        a.etat = e;
        a.finie = false;
    }
    plat::EcritEnFond(
        *fichier,
        [n, e] {
            EcritCampagne(e);
            Attendue& a = attendue();
            const std::lock_guard l(a.m);
            if (a.derniere == n) a.etat.reset();
        },
        true);
}

void FinitCampagneEnFond(bool gagnee, uint32_t escadres, Niveau niveau, bool effacer) {
    const uint64_t annonce = AnnonceCampagne(gagnee, escadres, niveau);
    const auto fichier = FichierCampagne();
    if (!fichier) {
        // No folder of the player's: nothing is kept, the records no more than the campaign.
        EcritCompteAnnonce(annonce);
        return;
    }
    Attendue& a = attendue();
    uint64_t n = 0;
    {
        const std::lock_guard l(a.m);
        n = ++a.derniere;
        a.etat.reset();
        a.finie = effacer;
    }
    // On the campaign's writer, after its last step and before any new campaign's first.
    plat::EcritEnFond(*fichier, [annonce, effacer, n, chemin = *fichier] {
        if (EcritCompteAnnonce(annonce)) {
            if (effacer) EffaceCampagne();
        } else if (effacer) {
            std::fprintf(
                stderr,
                plat::Tr("QuelVorn : campagne finie gardée dans %s, ses états de service n'ayant pu être écrits ; "
                         "elle reprendra à son dernier combat.\n"),
                chemin.c_str());
        }
        Attendue& a = attendue();
        const std::lock_guard l(a.m);
        if (a.derniere == n) a.finie = false;
    });
}

}  // namespace vorn
