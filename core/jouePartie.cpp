// The game controller: the menu, the two kinds of game, the shot counter.
#include <memory>
#include <string>
#include <vector>

#include "core/frmBase.h"
#include "shell/frmMenu.h"
#include "shell/modVorn.h"
#include "shell/palmares.h"
#include "platform/langue.h"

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
        CampagneLue attente;
        if (choix == "mission") {
            attente = LitCampagne();
            if (attente.etat == CampagneLue::Etat::prete) {
                const int32_t r = DemandeMess(plat::TrLignes("Reprendre la campagne\nen cours ?"), plat::TrBouton("Oui"),
                                              plat::TrBouton("Non"));
                // Escape, Ctrl+Q or the window system's close: back to the menu, the campaign kept.
                if (r < 0) continue;
                if (r == 1) attente.etat = CampagneLue::Etat::aucune;
            }
        }
        etat = Etat::Preparation;
        ChargeImages();
        if (choix == "combat") {
            PartieCombat();
        } else if (choix == "mission") {
            // A file we could not read nor set aside is never written over.
            campagneGardee = attente.etat != CampagneLue::Etat::intouchable;
            PartieMission(attente.etat == CampagneLue::Etat::prete ? &attente.campagne : nullptr);
            campagneGardee = false;
        }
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
        EnregistreCombatEnFond(etat == Etat::Victoire, uint32_t(n - 1) / 2, niveauCombat);
    colSatellite = -10;
    // A won or lost battle stays on the board until the quit control.
    AttendEtat({Etat::Aucun});
}

void FrmBase::PartieMission(const EtatCampagne* reprise) {
    typePartie = "mission";
    modeTir = 0;
    superTir = 0;
    chercheur = 0;
    colSatellite = -10;
    RemetFlotte();
    if (reprise) {
        ReprendCampagne(*reprise);
    } else {
        armesDispo = {0, 0, 0};
        marquesArmes = {0, 0, 0};
        PrepareCarte();
        numeroTir = 1;
        // Counted in the records only when the campaign ends won or lost, also after a quit and a resume.
        escadresBattues = 0;
    }
    bool repris = reprise != nullptr;
    for (;;) {
        // A resumed leg keeps its port as it was.
        if (!repris) {
            portOuvert = -1;
            SauveCampagne(false);
        }
        repris = false;
        // A resumed battle begun is met again at once (etat 8) and starts again from its set-up.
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
        EchangeSalves(true, numeroTir);
        if (etat == Etat::Aucun) return;
        if (etat == Etat::MVictoire) ++escadresBattues;
        if (etat == Etat::Defaite || carte[flotteX][flotteY] == 8) {
            // Counted once: the file goes only after the records are written, and stays if they cannot be.
            FinitCampagneEnFond(etat != Etat::Defaite, uint32_t(escadresBattues), niveauCombat,
                                campagneGardee);
            campagneGardee = false;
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
        AfficheTexte(plat::TrStatut("DEPLACEZ VOTRE FLOTTE"));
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
    // The battle's opponent is fixed from its first salvo on.
    combatEnCours = true;
    for (;;) {
        JoueSon("data0007");
        AfficheTexte(plat::TrStatut("TIR ADVERSE"));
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
    pctTir.setVisible(false);
    pctTir.Move(295, 17, 212, 35);
    pctBat.setVisible(false);
    imgRadar.setVisible(false);
    radar.setEnabled(false);
    // A resumed campaign's level ends with it: the next game starts from the options' own.
    niveau = niveauPrefere;
    FinCombat();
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
