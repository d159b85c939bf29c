// The campaign in progress, kept after every step on the map so that MISSION can take it up again.
#include "campaign/sauvegarde.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/fichiers.h"
#include "shell/fichierCles.h"
#include "platform/langue.h"

namespace vorn {
namespace {

constexpr int versionFormat = 1;
// Some twenty short lines.
constexpr std::size_t octetsMax = 16 * 1024;
constexpr int32_t tirMax = 999999;
constexpr int32_t pleines[6] = {0, 5, 4, 3, 2, 2};

// The texts the status line may hold while the fleet waits on the map.
constexpr std::string_view lignesPermises[] = {"", "DEPLACEZ VOTRE FLOTTE", "ARRIVEE AU PORT"};

constexpr std::string_view noms[] = {"version", "numero_carte", "carte",  "quittees", "flotte",
                                     "a_flot",  "intacts",      "armes",  "marques",  "port_ouvert",
                                     "tir",     "escadres",     "niveau", "ligne",    "combat"};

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

// Nine rows of nine digits from the top, separated by "/"; each digit one of the permitted ones.
std::optional<Carte> Grille9(std::string_view s, std::string_view permis) {
    if (s.size() != 9 * 10 - 1) return std::nullopt;
    Carte c{};
    for (int y = 0; y <= 8; ++y) {
        for (int x = 0; x <= 8; ++x) {
            const char ch = s[10 * y + x];
            if (permis.find(ch) == std::string_view::npos) return std::nullopt;
            c[x][y] = ch - '0';
        }
        if (y < 8 && s[10 * y + 9] != '/') return std::nullopt;
    }
    return c;
}

std::string TexteGrille(const Carte& c) {
    std::string s;
    for (int y = 0; y <= 8; ++y) {
        if (y) s += '/';
        for (int x = 0; x <= 8; ++x) s += static_cast<char>('0' + c[x][y]);
    }
    return s;
}

template <typename T, std::size_t N>
std::string TexteListe(const std::array<T, N>& a, std::size_t debut, int signe) {
    std::string s;
    for (std::size_t i = debut; i < N; ++i) {
        if (i > debut) s += ',';
        s += std::to_string(signe * static_cast<int32_t>(a[i]));
    }
    return s;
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

std::optional<Niveau> NiveauNomme(std::string_view s) {
    for (Niveau n : {Niveau::facile, Niveau::normal, Niveau::difficile})
        if (NomNiveau(n) == s) return n;
    return std::nullopt;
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

std::optional<EtatCampagne> DecodeCampagne(std::string_view texte) {
    // A file cut short is not taken for a shorter one.
    if (texte.empty() || texte.back() != '\n') return std::nullopt;
    const auto cles = DecoupeCles(texte);
    if (!cles) return std::nullopt;
    for (const Cle& k : *cles)
        if (std::find(std::begin(noms), std::end(noms), k.nom) == std::end(noms)) return std::nullopt;
    const auto champ = [&](std::string_view nom) -> const std::string* {
        for (const Cle& k : *cles)
            if (k.nom == nom) return &k.valeur;
        return nullptr;
    };
    // A newer format is not guessed at.
    const std::string* version = champ("version");
    if (!version || Entier(*version, 1, 1) != versionFormat) return std::nullopt;

    EtatCampagne e;
    const std::string* v = nullptr;
    if (!(v = champ("numero_carte"))) return std::nullopt;
    const auto numero = Entier(*v, 1, 5);
    if (!numero) return std::nullopt;
    e.numeroCarte = *numero;

    if (!(v = champ("carte"))) return std::nullopt;
    const auto carte = Grille9(*v, "0123458");
    if (!carte) return std::nullopt;
    e.carte = *carte;
    if (!(v = champ("quittees"))) return std::nullopt;
    const auto quittees = Grille9(*v, "01");
    if (!quittees) return std::nullopt;
    e.quittees = *quittees;

    if (!(v = champ("flotte"))) return std::nullopt;
    const auto flotte = Liste(*v, 2, 0, 8);
    if (!flotte) return std::nullopt;
    e.flotteX = (*flotte)[0];
    e.flotteY = (*flotte)[1];

    if (!(v = champ("a_flot"))) return std::nullopt;
    const auto aFlot = Liste(*v, 5, 0, 1);
    if (!(v = champ("intacts"))) return std::nullopt;
    const auto intacts = Liste(*v, 5, 0, 5);
    if (!aFlot || !intacts) return std::nullopt;
    bool unAFlot = false;
    for (int k = 1; k <= 5; ++k) {
        e.navireAFlot[k] = static_cast<int16_t>(-(*aFlot)[k - 1]);
        e.navireIntacts[k] = (*intacts)[k - 1];
        // Out of action is having no intact cell left; no ship has more cells than its size.
        if (e.navireIntacts[k] > pleines[k] || (e.navireAFlot[k] != 0) != (e.navireIntacts[k] > 0))
            return std::nullopt;
        unAFlot = unAFlot || e.navireAFlot[k];
    }
    // A fleet with no ship left has lost its campaign.
    if (!unAFlot) return std::nullopt;

    if (!(v = champ("armes"))) return std::nullopt;
    const auto armes = Liste(*v, 3, 0, 1);
    if (!(v = champ("marques"))) return std::nullopt;
    const auto marques = Liste(*v, 3, 0, 2);
    if (!armes || !marques) return std::nullopt;
    for (int i = 0; i < 3; ++i) {
        e.armesDispo[i] = static_cast<int16_t>(-(*armes)[i]);
        e.marquesArmes[i] = static_cast<int8_t>((*marques)[i]);
        // A weapon in stock shows its mark, and only then.
        if ((e.armesDispo[i] != 0) != (e.marquesArmes[i] == 1)) return std::nullopt;
    }

    if (!(v = champ("port_ouvert"))) return std::nullopt;
    const auto port = Entier(*v, 0, 1);
    if (!(v = champ("tir"))) return std::nullopt;
    const auto tir = Entier(*v, 1, tirMax);
    if (!(v = champ("escadres"))) return std::nullopt;
    const auto escadres = Entier(*v, 0, 81);
    if (!port || !tir || !escadres) return std::nullopt;
    e.portOuvert = static_cast<int16_t>(-*port);
    e.numeroTir = *tir;
    e.escadres = *escadres;

    if ((v = champ("niveau"))) {
        e.niveau = NiveauNomme(*v);
        if (!e.niveau) return std::nullopt;
    }
    if (!(v = champ("ligne"))) return std::nullopt;
    if (!LignePermise(*v)) return std::nullopt;
    e.ligne = *v;

    // The fleet stands on open sea, or on the squadron whose battle has begun.
    const int32_t code = e.carte[e.flotteX][e.flotteY];
    if ((v = champ("combat"))) {
        const auto combat = Liste(*v, 2, 0, 8);
        if (!combat || (*combat)[0] != e.flotteX || (*combat)[1] != e.flotteY) return std::nullopt;
        if (!((code >= 2 && code <= 4) || code == 8)) return std::nullopt;
        e.combat = true;
    } else if (code != 1) {
        return std::nullopt;
    }
    bool amiral = false;
    for (int x = 0; x <= 8; ++x)
        for (int y = 0; y <= 8; ++y) {
            amiral = amiral || e.carte[x][y] == 8;
            // Only open sea is ever left behind: a beaten squadron's square has become open sea.
            if (e.quittees[x][y] && e.carte[x][y] != 1) return std::nullopt;
        }
    // The flagship's squadron stays on the map until the campaign ends.
    if (!amiral) return std::nullopt;
    return e;
}

std::string EncodeCampagne(const EtatCampagne& e) {
    std::vector<Cle> cles = {
        {"version", std::to_string(versionFormat)},
        {"numero_carte", std::to_string(e.numeroCarte)},
        {"carte", TexteGrille(e.carte)},
        {"quittees", TexteGrille(e.quittees)},
        {"flotte", std::to_string(e.flotteX) + ',' + std::to_string(e.flotteY)},
        {"a_flot", TexteListe(e.navireAFlot, 1, -1)},
        {"intacts", TexteListe(e.navireIntacts, 1, 1)},
        {"armes", TexteListe(e.armesDispo, 0, -1)},
        {"marques", TexteListe(e.marquesArmes, 0, 1)},
        {"port_ouvert", e.portOuvert ? "1" : "0"},
        {"tir", std::to_string(e.numeroTir)},
        {"escadres", std::to_string(e.escadres)},
    };
    if (e.niveau) cles.push_back({"niveau", std::string(NomNiveau(*e.niveau))});
    cles.push_back({"ligne", e.ligne});
    if (e.combat) cles.push_back({"combat", std::to_string(e.flotteX) + ',' + std::to_string(e.flotteY)});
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
                     plat::Tr("QuelVorn : campagne en cours abîmée, mise de côté dans %s ; une nouvelle commence.\n"),
                     cote->c_str());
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
    std::string erreur;
    if (plat::EcritFichierAtomique(*fichier, EncodeCampagne(e), &erreur)) return true;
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

}  // namespace vorn
