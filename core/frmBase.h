// The game window: the board's controls and the whole game state, and every routine of a game.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/zones.h"
#include "campaign/sauvegarde.h"
#include "core/ciblage.h"
#include "core/cibleEnnemi.h"
#include "core/niveau.h"
#include "core/types.h"
#include "platform/forme.h"
#include "platform/hasard.h"
#include "platform/horloge.h"
#include "platform/pompe.h"
#include "platform/systeme.h"
#include "shell/ctlAnim.h"

namespace vorn {

// The game window's actions that have a letter key, the letter being the player's language's.
enum class ActionClavier {
    aucune,
    superTir,
    satellite,
    chercheur,
    premierPlan,
    effetsSonores,
    bulles,
    niveau,
    hasard,
    alerte,
    tourne
};
plat::Touche ToucheJeu(ActionClavier a);

class FrmBase : public plat::Forme {
public:
    FrmBase();
    ~FrmBase() override;

    // ---- Game state, in the game's own declaration order.
    std::array<int16_t, 3> interCombat{};
    int32_t etat = 0;
    Grille grilleEnnemi{};
    Grille grilleJoueur{};
    std::array<int16_t, 6> navireAFlot{};
    std::array<int32_t, 6> navireIntacts{};
    int32_t navireChoisi = -1;
    std::array<int16_t, 6> navirePose{};
    int32_t sensNavire = 0;
    std::array<int32_t, 6> flotteEnnemie{};
    int32_t modeTir = 0;
    int32_t forceEnnemie = 5;
    int32_t colSatellite = -10;
    Carte carte{};
    int32_t flotteX = 0, flotteY = 0;
    std::array<int16_t, 3> armesDispo{};
    int16_t superTir = 0;
    int16_t chercheur = 0;
    int16_t portOuvert = 0;
    // The opponent the player chose, for the battles to come (a resumed campaign's own while it lasts).
    Niveau niveau = Niveau::normal;
    // The opponent in force: the battle's, fixed at its first salvo, and what it has seen; before that, the
    // level it will use. The selector's lit letter shows it, always.
    Niveau niveauCombat = Niveau::normal;
    JournalTirs journalEnnemi;
    // The salvoes of a battle have begun: a level chosen now is for the next one.
    bool combatEnCours = false;
    // The level kept in the options: every game starts from it, a resumed campaign aside, and comes back to
    // it.
    Niveau niveauPrefere = Niveau::normal;

    // ---- The campaign as it is kept between runs, beside the state above.
    int32_t numeroCarte = 1;     // the map picture drawn, 1..5
    Carte quittees{};            // 1 on every square the fleet has left (open water is drawn there)
    std::array<int8_t, 3> marquesArmes{};  // under each weapon switch: 0 no mark, 1 in stock, 2 spent
    int32_t numeroTir = 1;       // the next shot's number; runs on across a campaign's battles
    int32_t escadresBattues = 0;  // in this campaign, counted in the records when it ends
    std::string texteAffiche;    // what the status line shows
    bool campagneGardee = false;  // each step of the campaign running now is written to its file

    // Values that event routines keep between calls, for the life of the window.
    MemoireTir tirCombatStatic, tirMissionStatic;
    int16_t aideMasquee = 0;
    int32_t radarPos = 0;
    int32_t compteTimer1 = 0;
    // The cell of the keyboard cursor: on the player's grid while no ship is held, and the target on the
    // enemy's grid (the last shot's cell, whether clicked or keyed).
    Cellule caseClavier{0, 0};
    Cellule cibleClavier{4, 4};

    // ---- Controls.
    plat::Controle pctEcranG, pctEcranD, pctBH, pctBV, pctTir, pctBat, pctDisplay, pctHeure, pctBase;
    std::array<plat::Controle, 4> imgBTG;
    std::array<plat::Controle, 3> imgInter;
    std::array<plat::Controle, 3> imgDivers;
    std::array<plat::Controle, 2> imgQuitte;
    plat::Controle imgBat, imgRadar, imgMove;
    // The keyboard cursor of each screen: a frame around the cell the keys act on, over the screen's picture.
    plat::Controle imgCurseurG, imgCurseurD;
    // The level selector's click area on the option bar, and the random-placement button beside the panel.
    plat::Controle imgNiveau, imgHasard;
    plat::Image picNiveaux;  // the picture "niveaux", loaded with the others
    CtlAnim ctlAnim1, ctlAnim2;
    plat::Zefutil zefUt;
    plat::Minuterie Timer1, radar;
    std::shared_ptr<plat::Police> policeEcran;  // Arial 9.75 of the right screen

    // ---- Board window.
    void Form_Load();
    void FormeFenetre();
    void ChargeImages();
    void AfficheHeure();
    void Timer1_Timer();

    // ---- Controller.
    void JouePartie();
    void PartieCombat();
    // A new campaign, or the one given taken up where it was left.
    void PartieMission(const EtatCampagne* reprise = nullptr);
    void RemiseFinPartie();
    // Every ship afloat, unplaced, at full strength.
    void RemetFlotte();
    // Salvoes until the battle is won, lost or abandoned; n numbers the shots and runs on.
    void EchangeSalves(bool mission, int32_t& n);
    void AfficheCompteur(int32_t n);
    // Waits, running events, until etat takes one of the values.
    void AttendEtat(std::initializer_list<int32_t> valeurs);

    // ---- Status line.
    void AfficheTexte(const std::string& texte);

    // ---- Battle.
    void NouveauCombat();
    void PlaceEnnemis();
    void TirJoueurCombat(int32_t x, int32_t y);
    void TirJoueurMission(int32_t x, int32_t y);
    void TirEnnemiCombat();
    void TirEnnemiMission();
    void imgBTG_Click(int index);

    // ---- Fleet placement.
    void pctEcranG_MouseMove(int bouton, int x, int y);
    void pctEcranG_MouseDown(int bouton, int x, int y);
    void imgBat_MouseMove(int bouton, int x, int y);
    void imgBat_MouseDown(int bouton, int x, int y);
    void PoseNavire(int32_t x, int32_t y);
    void ReprendNavire(int32_t x, int32_t y);
    // The panel picture with the bands of placed and lost ships blanked.
    void AffichePanneau();
    // Every afloat ship lies on the grid: the alert is lit.
    bool FlottePosee() const;

    // ---- Campaign.
    void pctEcranD_MouseDown(int bouton, int x, int y);
    void PrepareCarte();
    void RestaureCarte();
    void EscalePort();
    void radar_Timer();
    // The campaign as it stands, with a battle begun against the squadron on the fleet's square or not.
    EtatCampagne CampagneActuelle(bool combat) const;
    // Writes it when the running campaign is kept.
    void SauveCampagne(bool combat);
    // The board and the state back as they were when the campaign was saved; etat 6, or 8 to start again
    // the battle that had begun.
    void ReprendCampagne(const EtatCampagne& e);

    // ---- Option bar, weapon switches, quit.
    void imgDivers_Click(int index);
    void imgInter_Click(int index);
    void imgQuitte_Click(int index);
    // The options kept from an earlier run, over the defaults the window loads with.
    void ReprendOptions();
    // ---- The computer's level and the fleet laid at random.
    // The battle is over: the chosen level becomes the one in effect.
    void FinCombat();
    // The level chosen is n, and the one in force too until a battle's first salvo; the selector shows both.
    void FixeNiveau(Niveau n);
    // Draws the selector on the option bar: the lever at niveau, the letter of niveauCombat lit.
    void AfficheNiveau();
    // Facile, Normal, Difficile in turn; kept with the options; once a battle's salvoes have begun, for the
    // next battle.
    void imgNiveau_Click(int index);
    // The level's tooltip, which names it.
    std::string BulleNiveau() const;
    void imgHasard_Click(int index);
    // The random-placement button's picture, raised or pressed.
    void FaceHasard(bool enfonce);
    // Lays every ship still on the panel (the one held included) at a random free place, each as a drop by hand.
    void DispositionHasard();
    // ---- Keys of the game window.
    void Form_KeyDown(const plat::AppuiTouche& touche);
    // Hides the keyboard cursors; the next new battle puts them back on their first cells.
    void CacheCurseursClavier();

    // ---- Helpers shared by several routines.
    // Source copy of a region of the sprite sheet.
    void Sprite(const zones::Zone& z, plat::Controle& cible, int dx, int dy,
                plat::Rop rop = plat::Rop::Copie);
    // Copy of a region of the window's own background picture.
    void Fond(const zones::Zone& z, plat::Controle& cible, int dx, int dy);
    // Faces of the three view buttons for the map or the battle phase.
    void FacesCommandes(bool phaseCarte);
    // Gives the board's controls their tooltips (each names its key), or takes them all away.
    void RemetTooltips();
    void EffaceTooltips();

    // Panel pick during placement, and a move on the map (the right screen's other two uses).
    void placementPanneau(int x, int y);
    void mouvementCarte(int x, int y);

private:
    void cableControles();
    void clavierPlacement(const plat::AppuiTouche& touche);
    void clavierBataille(const plat::AppuiTouche& touche);
    void clavierCarte(const plat::AppuiTouche& touche);
    // A shot of the player is being drawn: etat 5 or 15 alone does not tell it from the report.
    bool tirEnCours = false;
    // A status text is being typed; a key pressed meanwhile has asked for the rest of it at once.
    bool texteEnFrappe = false;
    bool textePresse = false;
};

// The one game window, while it exists.
extern FrmBase* frmBase;
// When set, every status text is recorded here as it is shown (tests read the order of texts).
extern std::vector<std::string>* journalTextes;
// When true, every status text is also written on standard error as it starts to show ("texte : " and the text):
// the real-window tests read the game's own trace rather than hope to catch a text on a screenshot.
extern bool journalSortie;

}  // namespace vorn
