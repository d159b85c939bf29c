// The options of the option bar, kept from one run to the next in a small file of their own.
#include "shell/preferences.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/ecritures.h"
#include "platform/fichiers.h"
#include "shell/fichierCles.h"
#include "platform/langue.h"

namespace vorn {
namespace {

// Three short lines: anything much bigger is not ours.
constexpr std::size_t octetsMax = 16 * 1024;

// Each name with the value that means "on": sound and help are kept as the bar shows them, lit or not.
struct Option {
    std::string_view nom;
    bool Preferences::*valeur;
    bool allumeeSiVrai;
};
constexpr std::array<Option, 3> options{{{"premier_plan", &Preferences::premierPlan, true},
                                         {"effets_sonores", &Preferences::sonCoupe, false},
                                         {"aide_boutons", &Preferences::aideMasquee, false}}};

// The level by its name in the file; a file without the line was written before levels existed: Normal.
constexpr std::string_view nomNiveau = "niveau";
constexpr std::array<std::string_view, 3> nomsNiveaux{"facile", "normal", "difficile"};

std::vector<std::string_view> Noms() {
    std::vector<std::string_view> noms;
    for (const Option& o : options) noms.push_back(o.nom);
    noms.push_back(nomNiveau);
    return noms;
}

std::optional<Preferences> Decode(const std::vector<Cle>& cles) {
    Preferences p;
    for (const Cle& c : cles) {
        if (c.nom == nomNiveau) {
            const auto n = std::find(nomsNiveaux.begin(), nomsNiveaux.end(), c.valeur);
            if (n == nomsNiveaux.end()) return std::nullopt;
            p.niveau = static_cast<Niveau>(n - nomsNiveaux.begin());
        }
        for (const Option& o : options) {
            if (c.nom != o.nom) continue;
            if (c.valeur != "0" && c.valeur != "1") return std::nullopt;
            p.*o.valeur = (c.valeur == "1") == o.allumeeSiVrai;
        }
    }
    return p;
}

}  // namespace

std::optional<std::filesystem::path> FichierPreferences() {
    const auto dossier = plat::DossierUtilisateur("XDG_CONFIG_HOME", ".config");
    if (!dossier) return std::nullopt;
    return *dossier / "quelvorn" / "options";
}

Preferences DecodePreferences(std::string_view texte) {
    const auto cles = DecoupeCles(texte);
    return cles ? Decode(*cles).value_or(Preferences{}) : Preferences{};
}

std::string EncodePreferences(const Preferences& p, std::string_view ancien, std::size_t* laisses) {
    std::vector<Cle> cles;
    for (const Option& o : options)
        cles.push_back({std::string(o.nom), p.*o.valeur == o.allumeeSiVrai ? "1" : "0"});
    cles.push_back({std::string(nomNiveau), std::string(nomsNiveaux[static_cast<size_t>(p.niveau)])});
    std::vector<Cle> autres;
    if (const auto vieilles = DecoupeCles(ancien); vieilles && Decode(*vieilles))
        autres = AutresCles(*vieilles, Noms());
    return AssembleClesBornees({"QuelVorn : les options de la barre verticale, 1 allumée, 0 éteinte ;",
                                "niveau de l'adversaire : facile, normal ou difficile.",
                                "Effacer ce fichier rend les options de départ."},
                               cles, autres, octetsMax, laisses);
}

Preferences LitPreferences() {
    const auto fichier = FichierPreferences();
    if (!fichier) return {};
    const plat::Contenu c = plat::LitFichierBorne(*fichier, octetsMax);
    return c.etat == plat::Lecture::lu ? DecodePreferences(c.texte) : Preferences{};
}

void EcritPreferences(const Preferences& p) {
    const auto fichier = FichierPreferences();
    if (!fichier) return;
    std::string erreur;
    // The names we do not know are kept from what is there under the lock, not from an older read.
    if (!plat::ModifieFichierAtomique(
            *fichier, octetsMax,
            [&](const plat::Contenu& ancien) -> std::optional<std::string> {
                std::size_t laisses = 0;
                std::string texte =
                    EncodePreferences(p, ancien.etat == plat::Lecture::lu ? ancien.texte : "", &laisses);
                if (laisses)
                    std::fprintf(stderr,
                                 plat::TrN("QuelVorn : %zu ligne d'une autre version retirée des options, qui "
                                           "dépasseraient %zu Kio\n",
                                           "QuelVorn : %zu lignes d'une autre version retirées des options, qui "
                                           "dépasseraient %zu Kio\n",
                                           laisses),
                                 laisses, octetsMax / 1024);
                return texte;
            },
            &erreur))
        std::fprintf(stderr, plat::Tr("QuelVorn : options non enregistrées dans %s : %s\n"), fichier->c_str(),
                     erreur.c_str());
}

void EcritPreferencesEnFond(const Preferences& p) {
    const auto fichier = FichierPreferences();
    if (!fichier) return;
    plat::EcritEnFond(
        *fichier, [p] { EcritPreferences(p); }, true);
}

}  // namespace vorn
