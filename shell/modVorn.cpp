// Start-up and the routines every part of the game shares.
#include "shell/modVorn.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "board/zones.h"
#include "campaign/sauvegarde.h"
#include "core/frmBase.h"
#include "platform/affichage.h"
#include "platform/ecritures.h"
#include "platform/fichiers.h"
#include "platform/hasard.h"
#include "platform/horloge.h"
#include "platform/langue.h"
#include "platform/pompe.h"
#include "platform/systeme.h"
#include "shell/frmIntro.h"
#include "shell/lecteurReglage.h"
#include "shell/palmares.h"
#include "shell/polices.h"
#include "shell/preferences.h"

namespace vorn {

std::string cheminAppli;
std::string cheminDonnees;
int16_t sonCoupe = 0;
int16_t premierPlan = 0;
int32_t twipsParPixel = 15;
int32_t strategieRecherche = 0;
std::string typePartie;
std::array<int16_t, 8> offrePort{};

const char* const lienIntro[2] = {"https://zefscore.fr/quelvorn/", "https://zefscore.fr/quelvorn/nouvelles.htm"};

namespace {
std::unique_ptr<Polices> lesPolices;
}

const Polices& polices() {
    if (!lesPolices) {
        auto p = std::make_unique<Polices>();
        // Arial 9.75 pt on a 96 dpi screen is 13 pixels; 9 pt is 12.
        p->arial975 = std::make_shared<plat::Police>(cheminDonnees + "police", 13);
        p->arialGras975 = std::make_shared<plat::Police>(cheminDonnees + "policegras", 13);
        p->arialGras9 = std::make_shared<plat::Police>(cheminDonnees + "policegras", 12);
        p->bulles = std::make_shared<plat::Police>(cheminDonnees + "police", 12);
        lesPolices = std::move(p);
    }
    return *lesPolices;
}

void OubliePolices() { lesPolices.reset(); }

void FixeChemins(const std::string& dossier) {
    cheminAppli = dossier;
    if (cheminAppli.empty() || cheminAppli.back() != '/') cheminAppli += '/';
    cheminDonnees = cheminAppli + "VornData/";
    // A picture of another size than the regions cut from it is a damaged installation, said as such.
    zones::PourChaqueZone([](const zones::Source& s, const zones::Zone&) {
        plat::AttendTailleImage(s.nom, s.largeur, s.hauteur);
    });
}

void VerifieDonnees() {
    std::vector<std::string> fichiers, images;
    for (int i = 0; i <= 10; ++i) fichiers.push_back(i < 10 ? "data000" + std::to_string(i) : "data0010");
    for (int n = 1; n <= 5; ++n) {
        images.push_back("data01" + std::to_string(n) + "0");
        fichiers.push_back("data01" + std::to_string(n) + "1");
    }
    for (int i = 0; i <= 6; ++i) images.push_back("data020" + std::to_string(i));
    for (int k = 0; k <= 4; ++k)
        for (int d = 0; d <= 1; ++d) images.push_back("data03" + std::to_string(k) + std::to_string(d));
    for (const char* n : {"data0400", "data0401", "menu", "intro", "mess", "bouton0", "bouton1", "ferme", "heure",
                          "radar", "pointeur", "palmares", "niveaux"})
        images.emplace_back(n);
    for (const char* n : {"police", "policegras"}) fichiers.emplace_back(n);
    for (const std::string& n : fichiers) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(cheminDonnees + n, ec))
            throw plat::ErreurDonnees(cheminDonnees + n, plat::Tr("fichier de données absent"));
    }
    // Headers only, at the display's scale too: a wrong picture is named now, not when a game first shows it.
    for (const std::string& n : images) plat::VerifieImage(cheminDonnees + n);
}

void JoueSon(const std::string& nom) {
    if (sonCoupe) return;
    if (!frmBase) return;
    frmBase->zefUt.setPropriete1(7);
    plat::DoEvents();
    frmBase->zefUt.setPropriete5(cheminDonnees + nom);
    frmBase->zefUt.setPropriete1(6);
}

std::string PageAide() {
    const std::string traduite = cheminAppli + "aidequelvorn/" + plat::Langue() + "/aide.htm";
    std::error_code ec;
    if (plat::Langue() != plat::kLangueSource && std::filesystem::is_regular_file(traduite, ec)) return traduite;
    return cheminAppli + "aidequelvorn/aide.htm";
}

bool OuvreAide(const std::string& cible) {
    const auto debut = cible.find_first_not_of(' ');
    if (debut == std::string::npos) return false;
    // The help page must exist for anything to open: the desktop's opener is found through it.
    const auto programme = plat::TrouveOuvreur(cheminAppli + "aidequelvorn/aide.htm");
    if (!programme) return false;
    const auto fin = cible.find_last_not_of(' ');
    // An opener with nothing to open with fails within a few milliseconds; one starting a browser may run as
    // long as the browser does.
    return plat::LanceProgramme(*programme, cible.substr(debut, fin - debut + 1), 0.5);
}

void Attend(double secondes) {
    const double fin = plat::Timer() + secondes;
    for (;;) {
        plat::DoEvents();
        if (plat::Timer() > fin) return;
        plat::Bloque(fin + 1e-4);
    }
}

namespace {

// What the player asked to keep is on the disk before the process ends; a write that still waits for
// another process's lock then is given up, in one line.
void FinitFichiers() {
    for (const auto& f : plat::FinitEcritures())
        std::fprintf(stderr, plat::Tr("QuelVorn : %s non enregistré : son verrou reste tenu par un autre processus\n"),
                     f.c_str());
}

// The catalogues beside the program in the build tree, or where the install put them.
void PrendLangue() {
#ifndef VORN_LOCALE_RELATIF
#define VORN_LOCALE_RELATIF "../../share/locale"
#endif
    const std::string dossier = plat::DossierExecutable();
    plat::ChoisitLangue({dossier + "locale", dossier + VORN_LOCALE_RELATIF});
}
}  // namespace

int Main() {
    // Before any text: the messages of the lock are the player's language too.
    PrendLangue();
    plat::PrendNotificationDemarrage();
    // Ready for a second copy's request before the lock tells it where we are.
    plat::AccepteReveil();
    plat::VerrouInstance verrou(plat::FichierVerrou());
    if (verrou.etat() == plat::VerrouInstance::Etat::TenuAilleurs) {
        // A second copy shows nothing: it brings the running game to the front and ends.
        if (verrou.ReveilleDetenteur()) {
            plat::FinNotificationDemarrage();
            return 0;
        }
        // Whatever holds the lock is not a copy we could reach: it may be a copy just ending.
        if (!verrou.Attend(1.0))
            std::fputs(plat::Tr("QuelVorn : verrou d'instance tenu par un programme qui n'est pas le jeu, le jeu "
                                "démarre sans\n"),
                       stderr);
    } else if (verrou.etat() == plat::VerrouInstance::Etat::Indisponible) {
        // Only another copy may stop the game; a lock we cannot take is not one.
        std::fprintf(stderr, plat::Tr("QuelVorn : verrou d'instance impossible (%s), le jeu démarre sans\n"),
                     verrou.raison().c_str());
    }
    // What a write ended by a signal or a power cut left behind.
    for (const auto& fichier : {FichierPalmares(), FichierPreferences(), FichierCampagne()})
        if (fichier) plat::BalaieTemporaires(*fichier);
    try {
        FixeChemins(plat::DossierExecutable());
        // The board is the largest window: the display scale must let it fit.
        plat::Initialise(800, 600);
        VerifieDonnees();
        const double debut = plat::Timer();
        twipsParPixel = 15;
        if (const char* g = std::getenv("QUELVORN_GRAINE"); g && *g)
            plat::Randomize(std::strtoull(g, nullptr, 10));
        else
            plat::Randomize();
        // For the real-window tests, like the seed.
        if (const char* j = std::getenv("QUELVORN_JOURNAL"); j && *j == '1') journalSortie = true;
        {
            auto intro = std::make_unique<FrmIntro>();
            intro->Show();
            // The window system takes the icon's six sizes from the window shown: they cost the intro nothing.
            plat::DefinitIcone(cheminDonnees + "icone");
            // Needed only once the pointer moves over the intro: loaded while it is already on screen.
            plat::DefinitPoliceBulles(polices().bulles);
            plat::ChargePointeurJeu(cheminDonnees + "pointeur", 0, 0);
            // Without a folder of the player's, nothing is kept and the first value is 0, as when the file
            // cannot be created.
            strategieRecherche = 0;
            if (const auto base = plat::DossierConfiguration()) {
                int erreur = 0;
                plat::CreeDossiers(*base, erreur);
                strategieRecherche = LitReglage(*base, [] { return plat::Rnd(); });
            }
            while (plat::Timer() - debut <= 3.0) {
                plat::DoEvents();
                if (plat::Timer() - debut > 3.0) break;
                plat::Bloque(debut + 3.0 + 1e-4);
            }
        }
        {
            auto base = std::make_unique<FrmBase>();
            base->Form_Load();
        }
        // No window left: a launch from now on is a new game, not one to bring forward while the writes end.
        verrou.Relache();
        FinitFichiers();
        OubliePolices();
        plat::Termine();
        return 0;
    } catch (const plat::ErreurDonnees& e) {
        // TRANSLATORS: an error box; the file and what is wrong with it come between the two lines.
        plat::AfficheErreur(std::string(plat::Tr("Fichier de données inutilisable :\n")) + e.what() +
                            plat::Tr("\nL'installation du jeu est incomplète ou abîmée."));
    } catch (const std::exception& e) {
        plat::AfficheErreur(std::string(plat::Tr("Erreur : ")) + e.what());
    }
    // Ended before any window of ours showed: the launcher need not wait any longer.
    plat::FinNotificationDemarrage();
    verrou.Relache();
    FinitFichiers();
    OubliePolices();
    plat::Termine();
    return 1;
}

}  // namespace vorn
