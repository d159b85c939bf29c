// The campaign map: its set-up, the fleet's moves, port calls, the map's return after a battle, the radar.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <variant>

#include "campaign/frmPort.h"
#include "campaign/lecteurCarte.h"
#include "campaign/placementCarte.h"
#include "core/frmBase.h"
#include "shell/modVorn.h"
#include "platform/langue.h"

namespace vorn {

namespace {

constexpr int32_t zoneInterdite = 0;
constexpr int32_t merLibre = 1;
constexpr int32_t port = 5;
constexpr int32_t amiral = 8;

// Int(v), clamped to the map: a click on the frame takes the nearest edge square.
int32_t CaseSous(int pixel, int origine) {
    const int32_t c = static_cast<int32_t>(std::floor((pixel - origine) / 32.0));
    return std::clamp(c, 0, 8);
}

// The 81 codes of a map file, refused whole if the set-up could not use them.
Carte LitFichierCarte(const std::string& chemin) {
    std::ifstream fichier(chemin, std::ios::binary);
    if (!fichier) throw plat::ErreurDonnees(chemin);
    const auto lu = LitCarte(fichier);
    if (const auto* erreur = std::get_if<ErreurCarte>(&lu))
        throw plat::ErreurDonnees(chemin, plat::Tr("carte illisible : ") + erreur->raison);
    const Carte carte = std::get<Carte>(lu);
    if (const auto erreur = VerifieCarte(carte))
        throw plat::ErreurDonnees(chemin, plat::Tr("carte inutilisable : ") + erreur->raison);
    return carte;
}

}  // namespace

void FrmBase::PrepareCarte() {
    {
        const plat::Sablier sablier;
        Sprite(zones::planche::boutonVue(2, false), pctBH, 375, 0);
        Sprite(zones::planche::boutonVue(3, false), pctBH, 475, 0);
        Sprite(zones::planche::boutonVue(1, true), pctBH, 275, 0);
        pctBH.Refresh();

        const int32_t n = std::clamp(static_cast<int32_t>(std::floor(plat::Rnd() * 5)), 0, 4) + 1;
        const std::string nom = cheminDonnees + "data01" + std::to_string(n);
        pctEcranD.LoadPicture(nom + "0");
        carte = LitFichierCarte(nom + "1");
        numeroCarte = n;
        quittees = {};

        const PlacementCarte place = PlaceElementsCarte(carte, [] { return plat::Rnd(); });
        for (int32_t y = 0; y <= 8; ++y) {
            for (int32_t x = 0; x <= 8; ++x) {
                // Only the fleet's own square gets its marker, even if the file held other start squares.
                if (x == place.flotteX && y == place.flotteY) {
                    Sprite(zones::planche::flotte, pctEcranD, 9 + 32 * x, 4 + 32 * y);
                } else if (carte[x][y] == amiral) {
                    Sprite(zones::planche::amiral, pctEcranD, 9 + 32 * x, 4 + 32 * y);
                } else if (carte[x][y] == port) {
                    Sprite(zones::planche::masquePort, pctEcranD, 9 + 32 * x, 4 + 32 * y, plat::Rop::Et);
                    Sprite(zones::planche::port, pctEcranD, 9 + 32 * x, 4 + 32 * y, plat::Rop::Ou);
                }
            }
        }
        flotteX = place.flotteX;
        flotteY = place.flotteY;

        pctEcranD.Refresh();
        plat::Blt(pctEcranD.pic(), 8, 3, 288, 288, pctBase.pic(), zones::planche::brouillonCarte.x,
                  zones::planche::brouillonCarte.y);
    }
    AfficheTexte(plat::TrStatut("DEPLACEZ VOTRE FLOTTE"));
    etat = Etat::Carte;
}

void FrmBase::mouvementCarte(int px, int py) {
    etat = Etat::Occupe;
    const int32_t x = CaseSous(px, 8);
    const int32_t y = CaseSous(py, 3);
    if (std::abs(x - flotteX) > 1 || std::abs(y - flotteY) > 1 || (x == flotteX && y == flotteY)) {
        etat = Etat::Carte;
        return;
    }
    const int32_t code = carte[x][y];
    if (code == zoneInterdite) {
        AfficheTexte(plat::TrStatut("ZONE INTERDITE"));
        AfficheTexte("");
    } else if (code == port && portOuvert) {
        AfficheTexte(plat::TrStatut("ARRIVEE AU PORT"));
        EscalePort();
        pctEcranD.Refresh();
        SauveCampagne(false);
    } else if (code == port) {
        AfficheTexte(plat::TrStatut("PORT FERME"));
        AfficheTexte("");
    } else if (code == merLibre || (code >= 2 && code <= 4) || code == amiral) {
        Sprite(zones::planche::eauCarte, pctEcranD, 8 + 32 * flotteX, 3 + 32 * flotteY);
        Sprite(zones::planche::flotte, pctEcranD, 9 + 32 * x, 4 + 32 * y);
        pctEcranD.Refresh();
        quittees[flotteX][flotteY] = 1;
        if (code == merLibre) {
            AfficheTexte(plat::TrStatut("OK  "));
            AfficheTexte("");
            flotteX = x;
            flotteY = y;
            SauveCampagne(false);
        } else {
            AfficheTexte(plat::TrStatut("ENNEMI DETECTE"));
            AfficheTexte("");
            flotteX = x;
            flotteY = y;
            // Kept with the fleet as it is before the battle: leaving the battle never escapes it.
            SauveCampagne(true);
            plat::Blt(pctEcranD.pic(), 8, 3, 288, 288, pctBase.pic(), zones::planche::brouillonCarte.x,
                      zones::planche::brouillonCarte.y);
            FacesCommandes(false);
            pctBH.Refresh();
            etat = Etat::Contact;
            return;
        }
    }
    etat = Etat::Carte;
}

void FrmBase::EscalePort() {
    for (int k = 1; k <= 5; ++k) offrePort[k - 1] = navireAFlot[k] ? Faux : Vrai;
    offrePort[5] = armesDispo[1] ? Faux : Vrai;
    offrePort[6] = armesDispo[2] ? Faux : Vrai;
    offrePort[7] = armesDispo[0] ? Faux : Vrai;

    int32_t choix = -1;
    {
        auto dialogue = std::make_unique<FrmPort>();
        // The dialog must come in front of a window kept on top.
        if (premierPlan) setToujoursDessus(false);
        dialogue->ShowModal();
        if (premierPlan) setToujoursDessus(true);
        choix = ChoixLu(dialogue->Tag);
    }
    if (choix == -1) return;
    portOuvert = Faux;
    const auto rendNavire = [this](int k, int32_t cases) {
        navireAFlot[k] = Vrai;
        navireIntacts[k] = cases;
    };
    const auto donneArme = [this](int a, int xMarque) {
        armesDispo[a] = Vrai;
        marquesArmes[a] = 1;
        Sprite(zones::planche::armeDisponible, pctBH, xMarque, 40);
    };
    switch (choix) {
        case 0:
            rendNavire(1, 5);
            break;
        case 1:
            rendNavire(2, 4);
            break;
        case 2:
            rendNavire(3, 3);
            break;
        // Two patrol boats share one box: ship 4 comes back first.
        case 3:
            if (navireAFlot[4])
                rendNavire(5, 2);
            else
                rendNavire(4, 2);
            break;
        case 5:
            donneArme(1, 39);
            break;
        case 6:
            donneArme(2, 70);
            break;
        case 7:
            donneArme(0, 8);
            break;
        default:
            break;
    }
    pctBH.Refresh();
}

void FrmBase::RestaureCarte() {
    radar.setEnabled(false);
    imgRadar.setVisible(false);
    imgCurseurD.setVisible(false);
    Sprite(zones::planche::brouillonCarte, pctEcranD, 8, 3);
    pctEcranD.Refresh();
    FacesCommandes(true);
    pctBH.Refresh();
}

EtatCampagne FrmBase::CampagneActuelle(bool combat) const {
    EtatCampagne e;
    ChampsCampagne([](std::string_view, const auto&, const auto& partie, auto&& garde) { garde = partie; },
                   *this, e);
    e.niveau = niveau;
    // Any other text is a passing one, cleared at once on the map.
    // The file keeps the game's own French line, whatever the language it shows in: it resumes in any.
    e.ligne = LigneSource(texteAffiche);
    e.combat = combat;
    return e;
}

void FrmBase::SauveCampagne(bool combat) {
    // The step shows at once; the writer keeps it whoever holds the file's lock.
    if (campagneGardee) EcritCampagneEnFond(CampagneActuelle(combat));
}

void FrmBase::ReprendCampagne(const EtatCampagne& e) {
    {
        const plat::Sablier sablier;
        // The panel: the view buttons, and what earlier battles and port calls left on it.
        Sprite(zones::planche::boutonVue(2, false), pctBH, 375, 0);
        Sprite(zones::planche::boutonVue(3, false), pctBH, 475, 0);
        Sprite(zones::planche::boutonVue(1, true), pctBH, 275, 0);
        if (e.escadresBattues > 0) {
            // As a won battle leaves them: the enemy's panel gone, the alert and the switches off.
            pctBat.setVisible(false);
            Sprite(zones::planche::alerteEteinte, pctBH, 206, 1);
            for (int k = 0; k <= 2; ++k) Sprite(zones::planche::interrupteurEteint, pctBH, 31 * k, 10);
        }
        const int xMarque[3] = {8, 39, 70};
        for (int i = 0; i < 3; ++i) {
            if (e.marquesArmes[i] == 1) Sprite(zones::planche::armeDisponible, pctBH, xMarque[i], 40);
            if (e.marquesArmes[i] == 2) Sprite(zones::planche::armeEpuisee, pctBH, xMarque[i], 40);
        }
        if (e.numeroTir > 1) AfficheCompteur(e.numeroTir - 1);
        pctBH.Refresh();

        ChampsCampagne(
            [](std::string_view, const auto&, auto&& partie, const auto& garde) { partie = garde; }, *this,
            e);
        // The campaign goes on at its own level, lit on the selector, until it is left.
        if (e.niveau) FixeNiveau(*e.niveau);

        // The map drawn as the moves drew it: the set-up's markers, open water on every square left, the
        // fleet last.
        pctEcranD.LoadPicture(cheminDonnees + "data01" + std::to_string(numeroCarte) + "0");
        for (int32_t y = 0; y <= 8; ++y) {
            for (int32_t x = 0; x <= 8; ++x) {
                if (carte[x][y] == amiral) {
                    Sprite(zones::planche::amiral, pctEcranD, 9 + 32 * x, 4 + 32 * y);
                } else if (carte[x][y] == port) {
                    Sprite(zones::planche::masquePort, pctEcranD, 9 + 32 * x, 4 + 32 * y, plat::Rop::Et);
                    Sprite(zones::planche::port, pctEcranD, 9 + 32 * x, 4 + 32 * y, plat::Rop::Ou);
                }
            }
        }
        for (int32_t y = 0; y <= 8; ++y)
            for (int32_t x = 0; x <= 8; ++x)
                if (quittees[x][y]) Sprite(zones::planche::eauCarte, pctEcranD, 8 + 32 * x, 3 + 32 * y);
        Sprite(zones::planche::flotte, pctEcranD, 9 + 32 * flotteX, 4 + 32 * flotteY);
        pctEcranD.Refresh();
        plat::Blt(pctEcranD.pic(), 8, 3, 288, 288, pctBase.pic(), zones::planche::brouillonCarte.x,
                  zones::planche::brouillonCarte.y);
    }
    AfficheTexte(plat::Tr(e.ligne.c_str()));
    if (e.combat) {
        FacesCommandes(false);
        pctBH.Refresh();
        etat = Etat::Contact;
    } else {
        etat = Etat::Carte;
    }
}

void FrmBase::radar_Timer() {
    radarPos = radarPos + 2;
    if (radarPos > 297) radarPos = 4;
    imgRadar.Move(radarPos, 3);
    const int32_t f = CaseSous(radarPos, 24);
    const bool sousSatellite = f >= colSatellite - 1 && f <= colSatellite + 1;
    if (!sousSatellite && etat != Etat::Defaite) return;
    for (int32_t y = 0; y <= 8; ++y)
        if (grilleEnnemi[f][y] > 0) Sprite(zones::planche::contactRadar, pctEcranD, 8 + 32 * f, 3 + 32 * y);
    pctEcranD.Refresh();
}

}  // namespace vorn
