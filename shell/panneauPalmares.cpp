// The records and the version, on a panel over the intro picture of the information window.
#include "shell/panneauPalmares.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "board/zones.h"
#include "shell/modVorn.h"
#include "shell/polices.h"
#include "platform/langue.h"

namespace vorn {
namespace {

constexpr plat::Couleur phosphore{0x00, 0xC0, 0x00};
constexpr plat::Couleur phosphoreVif{0x6C, 0xFF, 0x8C};
constexpr plat::Couleur phosphoreTerne{0x0A, 0x8A, 0x2A};
constexpr plat::Couleur laitonClair{0xE2, 0xC2, 0x6B};

// The glass of the panel's picture, where the lines go.
constexpr zones::Zone verre = zones::palmares::verre;
constexpr int gauche = verre.x + 12, droite = verre.x + verre.w - 12, haut = verre.y + 6;
constexpr int interligne = 17;

}  // namespace

PanneauPalmares::PanneauPalmares(plat::Forme& intro) {
    pctPalmares.Move(x, y, 360, 236);
    pctPalmares.faitSurface({0, 0, 0});
    pctPalmares.LoadPicture(cheminDonnees + "palmares");
    const CampagneLue campagne = LitCampagne();
    DessinePalmares(pctPalmares.pic(), LitPalmares().value_or(Palmares{}), VersionJeu(),
                    campagne.etat == CampagneLue::Etat::prete ? &campagne.campagne : nullptr);
    pctPalmares.Refresh();
    pctPalmares.ajouteA(intro);
}

std::string LigneCampagne(const EtatCampagne& e) {
    // TRANSLATORS: the records panel: the campaign waiting to be resumed, its map's number and the squadrons
    // beaten.
    const char* format = plat::TrN("en cours : carte %d, %u escadre battue", "en cours : carte %d, %u escadres battues",
                                   static_cast<unsigned long>(e.escadresBattues < 0 ? 0 : e.escadresBattues));
    char ligne[160];
    std::snprintf(ligne, sizeof ligne, format, static_cast<int>(e.numeroCarte), static_cast<unsigned>(e.escadresBattues));
    return ligne;
}

void DessinePalmares(plat::Image& cible, const Palmares& p, std::string_view version,
                     const EtatCampagne* enCours) {
    const Polices& f = polices();
    // One column per level, the figures right-aligned under its name; then, apart, the battles against friends.
    constexpr int colonneAmis = droite, largeurAmis = 40;
    constexpr int colonnes[3] = {droite - largeurAmis - 2 - 106, droite - largeurAmis - 2 - 53, droite - largeurAmis - 2};
    constexpr Niveau niveaux[3] = {Niveau::facile, Niveau::normal, Niveau::difficile};
    int ligne = haut;
    // TRANSLATORS: the records panel's heading, over the names of the levels.
    const char* noms[3] = {plat::Tr("Facile"), plat::Tr("Normal"), plat::Tr("Difficile")};
    // Each text within its room: the names before the first column's figures, a level's name over its column;
    // a language longer than that is condensed to it.
    const int figures = f.arialGras975->largeurTexte("999") + 6;
    const int nom = colonnes[0] - figures - gauche, colonne = colonnes[1] - colonnes[0] - 4;
    cible.texte(gauche, ligne, plat::Tr("NIVEAU"), *f.arialGras975, phosphoreVif, nom);
    for (int k = 0; k < 3; ++k)
        cible.texte(colonnes[k] - std::min(colonne, f.arialGras975->largeurTexte(noms[k])), ligne, noms[k],
                    *f.arialGras975, phosphoreVif, colonne);
    // TRANSLATORS: the records panel's heading of the column of the battles against friends (40 pixels).
    const char* amis = plat::Tr("Amis");
    cible.texte(colonneAmis - std::min(largeurAmis, f.arialGras975->largeurTexte(amis)), ligne, amis, *f.arialGras975,
                laitonClair, largeurAmis);
    ligne += interligne + 2;
    const auto rang = [&](const char* texte, auto valeur, const std::string& contreAmis = "") {
        cible.texte(gauche, ligne, texte, *f.arial975, phosphore, nom);
        for (int k = 0; k < 3; ++k) {
            const std::string v = valeur(ScoresDe(p, niveaux[k]));
            cible.texte(colonnes[k] - f.arialGras975->largeurTexte(v), ligne, v, *f.arialGras975, phosphoreVif);
        }
        if (!contreAmis.empty())
            cible.texte(colonneAmis - f.arialGras975->largeurTexte(contreAmis), ligne, contreAmis, *f.arialGras975,
                        laitonClair);
        ligne += interligne;
    };
    const auto nombre = [](uint32_t ScoresNiveau::*m) {
        return [m](const ScoresNiveau& s) { return std::to_string(s.*m); };
    };
    // TRANSLATORS: the records panel's rows (about 150 pixels before the first column of figures).
    rang(plat::Tr("Combats gagnés"), nombre(&ScoresNiveau::combatsGagnes), std::to_string(p.amisGagnes));
    rang(plat::Tr("Combats perdus"), nombre(&ScoresNiveau::combatsPerdus), std::to_string(p.amisPerdus));
    // None before the first combat won.
    rang(plat::Tr("Moins de tirs"), [](const ScoresNiveau& s) { return s.moinsDeTirs ? std::to_string(s.moinsDeTirs) : "—"; });
    ligne += 3;
    rang(plat::Tr("Campagnes gagnées"), nombre(&ScoresNiveau::campagnesGagnees));
    rang(plat::Tr("Campagnes perdues"), nombre(&ScoresNiveau::campagnesPerdues));
    rang(plat::Tr("Escadres battues"), nombre(&ScoresNiveau::escadresBattues));
    // Under the note, right-aligned: the campaign waiting to be resumed.
    if (enCours) {
        const std::string l = LigneCampagne(*enCours);
        cible.texte(droite - std::min(droite - gauche, f.bulles->largeurTexte(l)), ligne + 2 + interligne, l, *f.bulles,
                    phosphoreVif, droite - gauche);
    }
    cible.texte(gauche, ligne + 2, plat::Tr("Moins de tirs : vos coups dans un combat simple gagné."), *f.bulles,
                phosphoreTerne, droite - gauche);
    const std::string v = plat::Tr("Version ") + std::string(version);
    const zones::Zone& fente = zones::palmares::version;
    cible.texte(fente.x + fente.w / 2 - f.arialGras9->largeurTexte(v) / 2,
                fente.y + fente.h / 2 - f.arialGras9->hauteurLigne() / 2, v, *f.arialGras9, laitonClair);
}

}  // namespace vorn
