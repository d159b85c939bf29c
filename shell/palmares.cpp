// The player's records, kept from one run to the next: games won and lost, the quickest combat won.
#include "shell/palmares.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

#include "platform/ecritures.h"
#include "platform/fichiers.h"
#include "platform/langue.h"

#ifndef VORN_VERSION
// Without a version from the build, VersionJeu shows "?".
#define VORN_VERSION "?"
#endif

namespace vorn {
namespace {

// Eighteen short lines; kept names of another version leave plenty of room.
constexpr std::size_t octetsMax = 16 * 1024;

// Ties a key name of the file to a Normal counter of Palmares, so one table drives both the
// decoding and the encoding and fixes the order of the keys in the file.
struct Compteur {
    std::string_view nom;
    uint32_t Palmares::*valeur;
};
constexpr std::array<Compteur, 6> compteurs{{{"combats_gagnes", &Palmares::combatsGagnes},
                                             {"combats_perdus", &Palmares::combatsPerdus},
                                             {"moins_de_tirs", &Palmares::moinsDeTirs},
                                             {"campagnes_gagnees", &Palmares::campagnesGagnees},
                                             {"campagnes_perdues", &Palmares::campagnesPerdues},
                                             {"escadres_battues", &Palmares::escadresBattues}}};

// The counters of the other levels: the same names, with the level after them.
struct CompteurNiveau {
    std::string_view nom;
    uint32_t ScoresNiveau::*valeur;
};
constexpr std::array<CompteurNiveau, 6> compteursNiveau{{{"combats_gagnes", &ScoresNiveau::combatsGagnes},
                                                         {"combats_perdus", &ScoresNiveau::combatsPerdus},
                                                         {"moins_de_tirs", &ScoresNiveau::moinsDeTirs},
                                                         {"campagnes_gagnees", &ScoresNiveau::campagnesGagnees},
                                                         {"campagnes_perdues", &ScoresNiveau::campagnesPerdues},
                                                         {"escadres_battues", &ScoresNiveau::escadresBattues}}};
// A suffix and the ScoresNiveau it selects: "combats_gagnes" + "_facile" gives the key of
// facile.combatsGagnes.
struct AutreNiveau {
    std::string_view suffixe;
    ScoresNiveau Palmares::*scores;
};
constexpr std::array<AutreNiveau, 2> autresNiveaux{{{"_facile", &Palmares::facile}, {"_difficile", &Palmares::difficile}}};

// Saturates instead of wrapping: with compteur 4294967290 and n 10, the room left is 5, 10 > 5, so
// the counter stays at 4294967295.
void Ajoute(uint32_t& compteur, uint32_t n) {
    compteur = n > std::numeric_limits<uint32_t>::max() - compteur ? std::numeric_limits<uint32_t>::max()
                                                                   : compteur + n;
}

// At most ten digits, so from_chars into 64 bits cannot overflow; the range check then rejects
// "4294967296". Signs, spaces and empty text are refused; leading zeros are accepted.
std::optional<uint32_t> Nombre(std::string_view s) {
    if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    uint64_t v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    if (v > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    return static_cast<uint32_t>(v);
}

// Defined further down; Enregistre and LitPalmares both go through it.
std::optional<Palmares> Interprete(const std::filesystem::path& fichier, const plat::Contenu& c);

// The counts asked and not yet written, shown by LitPalmares. Never destroyed: a writer thread may outlive
// the program's statics.
struct Annonces {
    // Also held around the rename of counts: a reader never sees one twice, nor misses one.
    std::mutex m;
    // The last id handed out; ids start at 1, and the map keeps them in order, so pending counts
    // are applied in the order they were announced.
    uint64_t derniere = 0;
    struct Compte {
        std::function<void(Palmares&)> compte;
        bool aPart = false;  // written by its own task (a campaign's end), not with the others
    };
    std::map<uint64_t, Compte> comptes;
};
Annonces& annonces() {
    static auto* const a = new Annonces;
    return *a;
}

uint64_t Annonce(std::function<void(Palmares&)> compte, bool aPart) {
    Annonces& a = annonces();
    const std::lock_guard l(a.m);
    a.comptes.emplace(++a.derniere, Annonces::Compte{std::move(compte), aPart});
    return a.derniere;
}

// True only when the file was written and the count went into it; compte_ stays false when the
// callback gave up because the file could not be read or set aside. EcritAnnonces passes its mutex
// and the erasing of the written ids through au.
bool Enregistre(const std::function<void(Palmares&)>& compte, const plat::AuRenommage& au = {}) {
    const auto fichier = FichierPalmares();
    if (!fichier) return false;
    std::string erreur;
    bool compte_ = false;
    // Read, counted and written under the file's lock: another copy's count is never lost.
    const bool ecrit = plat::ModifieFichierAtomique(
        *fichier, octetsMax,
        [&](const plat::Contenu& c) -> std::optional<std::string> {
            auto p = Interprete(*fichier, c);
            // Returning nullopt leaves an unreadable file untouched rather than overwriting it
            // with zeros.
            if (!p) return std::nullopt;
            compte(*p);
            std::size_t laisses = 0;
            std::string texte = EncodePalmares(*p, &laisses);
            if (laisses)
                std::fprintf(
                    stderr,
                    plat::TrN("QuelVorn : %zu ligne d'une autre version retirée des états de service, qui "
                              "dépasseraient %zu Kio\n",
                              "QuelVorn : %zu lignes d'une autre version retirées des états de service, qui "
                              "dépasseraient %zu Kio\n",
                              laisses),
                    laisses, octetsMax / 1024);
            compte_ = true;
            return texte;
        },
        &erreur, au);
    if (!ecrit)
        std::fprintf(stderr, plat::Tr("QuelVorn : états de service non enregistrés dans %s : %s\n"), fichier->c_str(),
                     erreur.c_str());
    return ecrit && compte_;
}

}  // namespace

namespace {

// Normal's counters stand in Palmares itself, the others' in a ScoresNiveau: both have the same names.
template <typename S>
void CompteCombatDans(S& p, bool gagne, uint32_t tirs) {
    if (!gagne) {
        Ajoute(p.combatsPerdus, 1);
        return;
    }
    Ajoute(p.combatsGagnes, 1);
    // moinsDeTirs 0 means no win yet: from 12, a win in 9 shots sets 9, a win in 15 leaves 12.
    if (p.moinsDeTirs == 0 || tirs < p.moinsDeTirs) p.moinsDeTirs = tirs;
}

template <typename S>
void CompteCampagneDans(S& p, bool gagnee, uint32_t escadres) {
    // The squadrons count toward escadresBattues whether the campaign was won or lost.
    Ajoute(gagnee ? p.campagnesGagnees : p.campagnesPerdues, 1);
    Ajoute(p.escadresBattues, escadres);
}

}  // namespace

// Anything but facile or difficile counts in the top-level Normal counters.
void CompteCombat(Palmares& p, bool gagne, uint32_t tirs, Niveau n) {
    if (n == Niveau::facile) CompteCombatDans(p.facile, gagne, tirs);
    else if (n == Niveau::difficile) CompteCombatDans(p.difficile, gagne, tirs);
    else CompteCombatDans(p, gagne, tirs);
}

void CompteCampagne(Palmares& p, bool gagnee, uint32_t escadres, Niveau n) {
    if (n == Niveau::facile) CompteCampagneDans(p.facile, gagnee, escadres);
    else if (n == Niveau::difficile) CompteCampagneDans(p.difficile, gagnee, escadres);
    else CompteCampagneDans(p, gagnee, escadres);
}

// Normal's counters are copied into a ScoresNiveau in its declaration order.
ScoresNiveau ScoresDe(const Palmares& p, Niveau n) {
    if (n == Niveau::facile) return p.facile;
    if (n == Niveau::difficile) return p.difficile;
    return {p.combatsGagnes, p.combatsPerdus, p.moinsDeTirs, p.campagnesGagnees, p.campagnesPerdues,
            p.escadresBattues};
}

std::optional<std::filesystem::path> FichierPalmares() {
    const auto dossier = plat::DossierUtilisateur("XDG_DATA_HOME", ".local/share");
    if (!dossier) return std::nullopt;
    return *dossier / "quelvorn" / "palmares";
}

std::optional<Palmares> DecodePalmares(std::string_view texte) {
    // A text without a final newline may have been cut short, so it is refused rather than read as
    // smaller records.
    if (texte.empty() || texte.back() != '\n') return std::nullopt;
    const auto cles = DecoupeCles(texte);
    if (!cles) return std::nullopt;
    Palmares p;
    std::vector<std::string_view> noms;
    for (const Compteur& c : compteurs) {
        // The first key with that name is the one used; any Normal key missing or not a number
        // rejects the whole file.
        const auto it =
            std::find_if(cles->begin(), cles->end(), [&](const Cle& k) { return k.nom == c.nom; });
        if (it == cles->end()) return std::nullopt;
        const auto v = Nombre(it->valeur);
        if (!v) return std::nullopt;
        p.*c.valeur = *v;
        noms.push_back(c.nom);
    }
    // Built completely before noms takes views of these strings, so no later growth can leave
    // those views dangling.
    std::vector<std::string> nomsNiveaux;
    for (const AutreNiveau& n : autresNiveaux)
        for (const CompteurNiveau& c : compteursNiveau) nomsNiveaux.push_back(std::string(c.nom) + std::string(n.suffixe));
    // i follows the same nested order as the loop that built nomsNiveaux.
    size_t i = 0;
    for (const AutreNiveau& n : autresNiveaux)
        for (const CompteurNiveau& c : compteursNiveau) {
            const std::string& nom = nomsNiveaux[i++];
            const auto it = std::find_if(cles->begin(), cles->end(), [&](const Cle& k) { return k.nom == nom; });
            // A missing level key leaves that counter at zero, as in a file from before the
            // levels.
            if (it == cles->end()) continue;
            const auto v = Nombre(it->valeur);
            if (!v) return std::nullopt;
            (p.*n.scores).*c.valeur = *v;
        }
    for (const std::string& nom : nomsNiveaux) noms.push_back(nom);
    // Every key outside the eighteen known ones is kept as it stands, to be written back by
    // EncodePalmares.
    p.autres = AutresCles(*cles, noms);
    return p;
}

std::string EncodePalmares(const Palmares& p, std::size_t* laisses) {
    std::vector<Cle> cles;
    // Written as the six Normal keys, then six _facile, then six _difficile.
    for (const Compteur& c : compteurs) cles.push_back({std::string(c.nom), std::to_string(p.*c.valeur)});
    for (const AutreNiveau& n : autresNiveaux)
        for (const CompteurNiveau& c : compteursNiveau)
            cles.push_back({std::string(c.nom) + std::string(n.suffixe), std::to_string((p.*n.scores).*c.valeur)});
    return AssembleClesBornees(
        {"QuelVorn : les états de service du commandant, au niveau Normal ; _facile et _difficile : aux deux "
         "autres.",
         "moins_de_tirs : vos tirs dans le combat simple gagné le plus vite (0 : aucun encore).",
         "Effacer ce fichier remet tout à zéro."},
        cles, p.autres, octetsMax, laisses);
}

std::optional<Palmares> LitPalmares() {
    const auto fichier = FichierPalmares();
    // Without a home folder there is no file; the records shown are zeros.
    if (!fichier) return Palmares{};
    Annonces& a = annonces();
    // The lock spans both the read and the applying of pending counts: a writer erases its ids
    // under the same lock when it renames the file, so a count is never seen twice nor missed.
    const std::lock_guard l(a.m);
    auto p = Interprete(*fichier, plat::LitFichierBorne(*fichier, octetsMax));
    if (p)
        for (const auto& [n, c] : a.comptes) c.compte(*p);
    return p;
}

namespace {

// What was read: the records, zero for a missing file, or nullopt (said on standard error) when the file
// could not be read or, damaged, could not be set aside.
std::optional<Palmares> Interprete(const std::filesystem::path& chemin, const plat::Contenu& c) {
    const std::filesystem::path* const fichier = &chemin;
    switch (c.etat) {
        case plat::Lecture::absent:
            return Palmares{};
        case plat::Lecture::erreur:
            std::fprintf(stderr, plat::Tr("QuelVorn : états de service illisibles dans %s : %s\n"), fichier->c_str(),
                         std::strerror(c.erreur));
            return std::nullopt;
        case plat::Lecture::lu:
            // Text that does not decode falls through, like any other state, to setting the file
            // aside.
            if (auto p = DecodePalmares(c.texte)) return p;
            break;
        default:
            break;
    }
    // Set aside: counting restarts from zero. Not set aside: nullopt, so no caller writes over it.
    if (const auto cote = plat::MetDeCote(*fichier)) {
        std::fprintf(stderr,
                     plat::Tr("QuelVorn : états de service abîmés, mis de côté dans %s%s ; on repart de zéro.\n"),
                     cote->cote.c_str(),
                     cote->remplace ? plat::Tr(", à la place du plus ancien des fichiers mis de côté") : "");
        return Palmares{};
    }
    std::fprintf(stderr, plat::Tr("QuelVorn : états de service abîmés dans %s, impossibles à mettre de côté.\n"),
                 fichier->c_str());
    return std::nullopt;
}

}  // namespace

bool EnregistreCombat(bool gagne, uint32_t tirs, Niveau n) {
    // Capturing by reference is enough here: Enregistre runs the count before returning.
    return Enregistre([&](Palmares& p) { CompteCombat(p, gagne, tirs, n); });
}

bool EnregistreCampagne(bool gagnee, uint32_t escadres, Niveau n) {
    return Enregistre([&](Palmares& p) { CompteCampagne(p, gagnee, escadres, n); });
}

namespace {

// Writes the counts announced, in one change of the file: the one given, or every one not written apart. True
// when they are in the file; either way they are no longer pending (not written: said on standard error).
bool EcritAnnonces(std::optional<uint64_t> seule) {
    Annonces& a = annonces();
    // Copies are taken so the file is read and written without holding the mutex.
    std::vector<uint64_t> ids;
    std::vector<std::function<void(Palmares&)>> comptes;
    {
        const std::lock_guard l(a.m);
        for (const auto& [id, c] : a.comptes)
            if (seule ? id == *seule : !c.aPart) {
                ids.push_back(id);
                comptes.push_back(c.compte);
            }
    }
    // Nothing matching: false when a particular id was asked (already written or unknown), true
    // otherwise.
    if (ids.empty()) return !seule;
    // Run both at the rename through Enregistre and again below, so the ids leave the pending list
    // even when the write failed; erasing an absent id does nothing.
    const auto oublie = [&a, &ids] {
        for (const uint64_t id : ids) a.comptes.erase(id);
    };
    const bool ecrit = Enregistre(
        [&](Palmares& p) {
            for (const auto& c : comptes) c(p);
        },
        {&a.m, oublie});
    const std::lock_guard l(a.m);
    oublie();
    return ecrit;
}

}  // namespace

uint64_t AnnonceCampagne(bool gagnee, uint32_t escadres, Niveau n) {
    // Captured by value, since the count runs later, on another task; marked apart so background
    // combat writes leave it for EcritCompteAnnonce.
    return Annonce([=](Palmares& p) { CompteCampagne(p, gagnee, escadres, n); }, true);
}

bool EcritCompteAnnonce(uint64_t annonce) {
    return EcritAnnonces(annonce);
}

void EnregistreCombatEnFond(bool gagne, uint32_t tirs, Niveau n) {
    const auto fichier = FichierPalmares();
    // Without a home folder nothing is announced either, since there is no file to write to.
    if (!fichier) return;
    // Announced before the task is queued, so LitPalmares shows the count at once.
    Annonce([=](Palmares& p) { CompteCombat(p, gagne, tirs, n); }, false);
    // One task writes every count waiting: a newer one asked before it begins has nothing more to do.
    plat::EcritEnFond(
        *fichier, [] { EcritAnnonces(std::nullopt); }, true);
}

std::string_view VersionJeu() {
    // A string literal, so the view stays valid for the whole run.
    return VORN_VERSION;
}

}  // namespace vorn
