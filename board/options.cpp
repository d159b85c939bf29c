// The option bar, the special-weapon switches and the two quit controls.
#include "core/frmBase.h"
#include "shell/modVorn.h"
#include "shell/preferences.h"
#include "platform/langue.h"

namespace vorn {

// Restores the saved options at start-up. Each flag set in the preferences is stored as -1 and its
// effect applied: the window kept on top, or tooltips cleared. The saved level fills the chosen,
// preferred and battle levels at once.
void FrmBase::ReprendOptions() {
    const Preferences p = LitPreferences();
    if (p.premierPlan) {
        premierPlan = -1;
        setToujoursDessus(true);
    }
    if (p.sonCoupe) sonCoupe = -1;
    if (p.aideMasquee) {
        aideMasquee = -1;
        EffaceTooltips();
    }
    niveauPrefere = niveau = niveauCombat = p.niveau;
    // Tooltips are put back only while help is shown.
    if (!aideMasquee) RemetTooltips();
}

// Index 0 keeps the window on top, 1 mutes sound and 2 hides help. Each click flips its flag
// between 0 and -1 and redraws its lamp on the option bar. Any other index returns before the
// refresh and the preference write.
void FrmBase::imgDivers_Click(int index) {
    JoueSon("data0005");
    switch (index) {
        case 0:
            if (premierPlan) {
                setToujoursDessus(false);
                Sprite(zones::planche::premierPlanEteint, pctBV, 4, 4);
                premierPlan = 0;
            } else {
                setToujoursDessus(true);
                Sprite(zones::planche::premierPlanAllume, pctBV, 4, 4);
                premierPlan = -1;
            }
            break;
        case 1:
            if (sonCoupe) {
                Sprite(zones::planche::sonAllume, pctBV, 4, 42);
                sonCoupe = 0;
            } else {
                Sprite(zones::planche::sonEteint, pctBV, 4, 42);
                sonCoupe = -1;
            }
            break;
        case 2:
            if (aideMasquee) {
                Sprite(zones::planche::aideAllumee, pctBV, 6, 156);
                aideMasquee = 0;
                RemetTooltips();
            } else {
                Sprite(zones::planche::aideEteinte, pctBV, 6, 156);
                aideMasquee = -1;
                EffaceTooltips();
            }
            break;
        default:
            return;
    }
    pctBV.Refresh();
    // Kept for the next run as soon as it changes.
    EcritPreferencesEnFond({premierPlan != 0, sonCoupe != 0, aideMasquee != 0, niveau});
}

// Weapon switches 0 to 2, drawn 31 pixels apart on the horizontal bar.
void FrmBase::imgInter_Click(int index) {
    const int i = index;
    // In a single battle a switch that was lit goes off at once, and one that lights goes off
    // after half a second. Either way it ends at 0 and nothing is spent.
    if (typePartie == "combat") {
        // In a single battle the switches only light for half a second.
        JoueSon("data0010");
        if (interCombat[i]) {
            interCombat[i] = 0;
            Sprite(zones::planche::interrupteurEteint, pctBH, 31 * i, 10);
        } else {
            interCombat[i] = -1;
            Sprite(zones::planche::interrupteurAllume, pctBH, 31 * i, 10);
        }
        pctBH.Refresh();
        if (interCombat[i]) {
            Attend(0.5);
            JoueSon("data0010");
            interCombat[i] = 0;
            Sprite(zones::planche::interrupteurEteint, pctBH, 31 * i, 10);
            pctBH.Refresh();
        }
        return;
    }
    // In a mission a weapon is spent only on the player's turn and only while it is available. Its
    // mark becomes 2, the spent one.
    if (typePartie == "mission" && etat == Etat::MTourJoueur && armesDispo[i]) {
        JoueSon("data0010");
        Sprite(zones::planche::interrupteurAllume, pctBH, 31 * i, 10);
        armesDispo[i] = 0;
        marquesArmes[i] = 2;
        switch (i) {
            case 0: superTir = -1; break;
            // With Rnd in [0, 1) this gives columns 1 to 7; the radar looks one column either
            // side, so 7 covers columns 6 to 8.
            case 1: colSatellite = int32_t(plat::Rnd() * 7) + 1; break;
            case 2: chercheur = -1; break;
        }
        // The same mark positions the port uses when it gives a weapon back.
        const int xMarque[3] = {8, 39, 70};
        Sprite(zones::planche::armeEpuisee, pctBH, xMarque[i], 40);
        pctBH.Refresh();
    }
}

void FrmBase::imgQuitte_Click(int) {
    // After victory or defeat the click just ends the game, without asking.
    if (etat == Etat::Preparation || etat == Etat::Occupe) return;
    JoueSon("data0005");
    if (etat == Etat::Victoire || etat == Etat::Defaite) {
        etat = Etat::Aucun;
        return;
    }
    // Only an answer of 0 from the message box ends the game; any other leaves the state
    // unchanged.
    if (AfficheMess(plat::TrLignes("Voulez-vous vraiment\nquitter la partie ?"), plat::TrBouton("Oui"), plat::TrBouton("Non")) == 0)
        etat = Etat::Aucun;
}

}  // namespace vorn
