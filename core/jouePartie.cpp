// The game controller: the menu, the two kinds of game, the shot counter.
#include <memory>
#include <string>
#include <vector>

#include "core/frmBase.h"
#include "shell/frmMenu.h"
#include "shell/modVorn.h"
#include "shell/palmares.h"

namespace vorn {

void FrmBase::AttendEtat(std::initializer_list<int32_t> valeurs) {
    // What the controller waits for, should the wait never end.
    const plat::Attente attente([this, attendus = std::vector<int32_t>(valeurs)] {
        std::string s = "le contrôleur attend etat =";
        for (size_t i = 0; i < attendus.size(); ++i) s += (i ? " ou " : " ") + std::to_string(attendus[i]);
        return s + " (etat vaut " + std::to_string(etat) + ")";
    });
    for (;;) {
        plat::DoEvents();
        for (int32_t v : valeurs)
            if (etat == v) return;
        plat::Bloque();
    }
}

void FrmBase::JouePartie() {
    Show();
    for (;;) {
        std::string choix;
        {
            auto menu = std::make_unique<FrmMenu>();
            // The menu must be able to come in front of a window kept on top.
            if (premierPlan) setToujoursDessus(false);
            menu->ShowModal();
            choix = menu->Tag;
        }
        if (premierPlan) setToujoursDessus(true);
        if (choix == "quitter") {
            Hide();
            return;
        }
        etat = Etat::Preparation;
        ChargeImages();
        if (choix == "combat") PartieCombat();
        else if (choix == "mission") PartieMission();
        RemiseFinPartie();
    }
}

void FrmBase::PartieCombat() {
    typePartie = "combat";
    modeTir = 0;
    forceEnnemie = 5;
    colSatellite = -10;
    RemetFlotte();
    NouveauCombat();
    AttendEtat({Etat::Aucun, Etat::TirEnnemi});
    if (etat == Etat::Aucun) return;
    int32_t n = 1;
    EchangeSalves(false, n);
    // The counter showed twice the player's shots at the winning one.
    if (etat == Etat::Victoire || etat == Etat::Defaite)
        EnregistreCombat(etat == Etat::Victoire, uint32_t(n - 1) / 2, niveauCombat);
    colSatellite = -10;
    // A won or lost battle stays on the board until the quit control.
    AttendEtat({Etat::Aucun});
}

void FrmBase::PartieMission() {
    typePartie = "mission";
    modeTir = 0;
    armesDispo = {0, 0, 0};
    superTir = 0;
    chercheur = 0;
    colSatellite = -10;
    RemetFlotte();
    PrepareCarte();
    int32_t n = 1;
    // Counted in the records only when the campaign ends won or lost, not when it is abandoned.
    uint32_t escadres = 0;
    for (;;) {
        portOuvert = -1;
        AttendEtat({Etat::Aucun, Etat::Contact});
        if (etat == Etat::Aucun) return;
        forceEnnemie = carte[flotteX][flotteY];
        if (forceEnnemie == 8) forceEnnemie = 5;
        modeTir = 0;
        colSatellite = -10;
        NouveauCombat();
        AttendEtat({Etat::Aucun, Etat::TirEnnemi});
        if (etat == Etat::Aucun) return;
        etat = Etat::MTirEnnemi;
        EchangeSalves(true, n);
        if (etat == Etat::Aucun) return;
        if (etat == Etat::MVictoire) ++escadres;
        if (etat == Etat::Defaite || carte[flotteX][flotteY] == 8) {
            EnregistreCampagne(etat != Etat::Defaite, escadres, niveauCombat);
            colSatellite = -10;
            AttendEtat({Etat::Aucun});
            return;
        }
        // The squadron is beaten and the campaign goes on.
        FinCombat();
        carte[flotteX][flotteY] = 1;
        Fond(zones::fond::ecranD, pctEcranG, 0, 0);
        Sprite(zones::planche::alerteEteinte, pctBH, 206, 1);
        pctBH.Refresh();
        pctEcranG.Refresh();
        RestaureCarte();
        AfficheTexte("DEPLACEZ VOTRE FLOTTE");
        for (int k = 0; k <= 2; ++k) Sprite(zones::planche::interrupteurEteint, pctBH, 31 * k, 10);
        pctBH.Refresh();
        navireAFlot[1] = -1;
        navireIntacts[1] = 5;
        const int32_t plein[6] = {0, 5, 4, 3, 2, 2};
        for (int k = 2; k <= 5; ++k)
            if (navireAFlot[k]) navireIntacts[k] = plein[k];
        etat = Etat::Carte;
    }
}

void FrmBase::RemetFlotte() {
    for (int k = 1; k <= 5; ++k) {
        navireAFlot[k] = -1;
        navirePose[k] = 0;
    }
    navireIntacts = {0, 5, 4, 3, 2, 2};
}

void FrmBase::EchangeSalves(bool mission, int32_t& n) {
    // The enemy always fires first; its salvoes take the odd numbers.
    const int32_t aLui = mission ? Etat::MTirEnnemi : Etat::TirEnnemi;
    const int32_t gagne = mission ? Etat::MVictoire : Etat::Victoire;
    for (;;) {
        JoueSon("data0007");
        AfficheTexte("TIR ADVERSE");
        if (mission) TirEnnemiMission();
        else TirEnnemiCombat();
        AfficheCompteur(n);
        n = n + 1;
        if (etat == Etat::Aucun || etat == Etat::Defaite) return;
        AttendEtat({aLui, Etat::Aucun, gagne});
        AfficheCompteur(n);
        n = n + 1;
        if (etat == Etat::Aucun || etat == gagne) return;
    }
}

void FrmBase::RemiseFinPartie() {
    CacheCurseursClavier();
    imgHasard.setVisible(false);
    FinCombat();
    pctTir.setVisible(false);
    pctTir.Move(295, 17, 212, 35);
    pctBat.setVisible(false);
    imgRadar.setVisible(false);
    radar.setEnabled(false);
}

void FrmBase::FinCombat() {
    // A level chosen during the battle is now the one in effect.
    combatEnCours = false;
    niveauCombat = niveau;
    AfficheNiveau();
}

void FrmBase::AfficheCompteur(int32_t n) {
    // Four digits and more show their last three.
    const int32_t h = (n / 100) % 10, t = (n % 100) / 10, u = n % 10;
    Sprite(zones::planche::chiffre(h), pctBH, 123, 17);
    Sprite(zones::planche::chiffre(t), pctBH, 139, 17);
    Sprite(zones::planche::chiffre(u), pctBH, 155, 17);
    pctBH.Refresh();
}

}  // namespace vorn
