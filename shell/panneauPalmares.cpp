// The records and the version, on a panel over the intro picture of the information window.
#include "shell/panneauPalmares.h"

#include <string>

#include "board/zones.h"
#include "shell/modVorn.h"
#include "shell/polices.h"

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
    const std::string n = std::to_string(e.escadres);
    return "en cours : carte " + std::to_string(e.numeroCarte) + ", " + n +
           (e.escadres > 1 ? " escadres battues" : " escadre battue");
}

void DessinePalmares(plat::Image& cible, const Palmares& p, std::string_view version,
                     const EtatCampagne* enCours) {
    const Polices& f = polices();
    int ligne = haut;
    auto titre = [&](const char* texte) {
        cible.texte(gauche, ligne, texte, *f.arialGras975, phosphoreVif);
        ligne += interligne;
    };
    auto rang = [&](const char* nom, const std::string& valeur) {
        cible.texte(gauche + 14, ligne, nom, *f.arial975, phosphore);
        cible.texte(droite - f.arialGras975->largeurTexte(valeur), ligne, valeur, *f.arialGras975,
                    phosphoreVif);
        ligne += interligne;
    };
    titre("COMBAT SIMPLE");
    rang("Victoires", std::to_string(p.combatsGagnes));
    rang("Défaites", std::to_string(p.combatsPerdus));
    // None before the first combat won.
    const std::string tirs = std::to_string(p.moinsDeTirs) + (p.moinsDeTirs == 1 ? " tir" : " tirs");
    rang("Victoire avec le moins de tirs", p.moinsDeTirs ? tirs : "—");
    ligne += 4;
    // On the title's line, right-aligned: the glass has no room for one more.
    if (enCours) {
        const std::string l = LigneCampagne(*enCours);
        cible.texte(droite - f.bulles->largeurTexte(l), ligne + 1, l, *f.bulles, phosphoreVif);
    }
    titre("MISSION");
    rang("Campagnes gagnées", std::to_string(p.campagnesGagnees));
    rang("Campagnes perdues", std::to_string(p.campagnesPerdues));
    rang("Escadres battues", std::to_string(p.escadresBattues));
    cible.texte(gauche, ligne + 2, "Tirs : vos coups dans un combat simple gagné.", *f.bulles,
                phosphoreTerne);
    const std::string v = "Version " + std::string(version);
    const zones::Zone& fente = zones::palmares::version;
    cible.texte(fente.x + fente.w / 2 - f.arialGras9->largeurTexte(v) / 2,
                fente.y + fente.h / 2 - f.arialGras9->hauteurLigne() / 2, v, *f.arialGras9, laitonClair);
}

}  // namespace vorn
