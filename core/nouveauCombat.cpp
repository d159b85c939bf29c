// The start of every battle: both grids wiped, the enemy fleet laid, the placement panel shown.
#include "core/flotteEnnemie.h"
#include "core/frmBase.h"
#include "shell/modVorn.h"
#include "platform/langue.h"

namespace vorn {

void FrmBase::NouveauCombat() {
    const plat::Sablier sablier;
    grilleEnnemi = {};
    grilleJoueur = {};
    for (int32_t k = 1; k <= 5; ++k) navirePose[k] = 0;
    // A level chosen during a game takes effect here, at the next battle; until the first salvo the player
    // may still choose this one's.
    niveauCombat = niveau;
    // A friend is this battle's opponent from the start.
    amiCombat = ami != nullptr;
    combatEnCours = ami != nullptr;
    journalEnnemi.Efface();
    AfficheNiveau();

    // One 40-pixel ship picture per enemy ship, whatever ships make up the fleet.
    pctBat.Move(pctBat.left(), pctBat.top(), 40 * forceEnnemie, pctBat.height());
    Sprite(zones::planche::panneauEnnemi(forceEnnemie), pctBat, 0, 0);
    JoueSon("data0002");
    pctBat.setVisible(true);
    pctBat.Refresh();

    // A friend lays its own fleet, which this game never sees.
    if (!ami) PlaceEnnemis();
    // In a campaign the quit control answers while the fleet is laid (etat is still 8): the quit wins.
    if (etat == Etat::Aucun) return;

    Fond(zones::fond::ecranD, pctEcranG, 0, 0);
    // A ship still held when the last game was abandoned must not come back as the cursor.
    imgBat.setVisible(false);
    // The keys start again from the first cell of the player's grid and the centre of the enemy's.
    CacheCurseursClavier();
    caseClavier = {0, 0};
    cibleClavier = {4, 4};
    AffichePanneau();
    pctEcranD.Refresh();
    pctEcranG.Refresh();
    AfficheTexte(plat::TrStatut("DISPOSEZ VOS NAVIRES"));
    navireChoisi = -1;
    sensNavire = 0;
    if (etat != Etat::Aucun) {
        etat = Etat::Placement;
        imgHasard.setVisible(true);
    }
}

void FrmBase::PlaceEnnemis() {
    ::vorn::PlaceEnnemis(grilleEnnemi, flotteEnnemie, forceEnnemie, strategieRecherche, plat::Rnd,
                         [] { plat::DoEvents(); });
}

}  // namespace vorn
