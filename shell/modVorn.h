// Application-wide values and the shared routines: start-up, sound, help, pause, message dialog.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vorn {

extern std::string cheminAppli;    // the executable's folder, ending with "/"
extern std::string cheminDonnees;  // cheminAppli + "VornData/"
extern int16_t sonCoupe;
extern int16_t premierPlan;
extern int32_t twipsParPixel;
extern int32_t strategieRecherche;
extern std::string typePartie;
extern std::array<int16_t, 8> offrePort;

// The program: single instance, folders, intro, settings, game window. Returns the exit status.
int Main();
// Sets the folders from the executable's (or the given) folder.
void FixeChemins(const std::string& dossier);
// Every data file the game loads, checked before anything shows, pictures by their headers at the display's
// scale (call it once the platform has chosen the scale); throws plat::ErreurDonnees.
void VerifieDonnees();

void JoueSon(const std::string& nom);
// Opens the page or address with the desktop's opener; false when no opener is there, it could not start
// or it failed at once.
bool OuvreAide(const std::string& cible);
// The help page in the player's language (aidequelvorn/<langue>/aide.htm), the French one where it has none.
std::string PageAide();
// Pauses, running window events, without spinning.
void Attend(double secondes);
// Modal question; the index of the button clicked (0 or 1).
int32_t AfficheMess(const std::string& texte, const std::string& bouton1, const std::string& bouton2);
// The same question, where Escape, Ctrl+Q and the window system's close answer neither button: -1.
int32_t DemandeMess(const std::string& texte, const std::string& bouton1, const std::string& bouton2);

// Web pages of the intro window's two links.
extern const char* const lienIntro[2];

}  // namespace vorn
