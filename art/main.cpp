// quelvorn-art <sortie> <donnees> [polices] [--icones <dossier>]
// Draws every picture, synthesises every sound and copies the maps and fonts of VornData; with --icones,
// also writes the desktop's PNG icons there.
// The same inputs always give the same files.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "art.h"
#include "police.h"

#ifndef QUELVORN_POLICES
#define QUELVORN_POLICES "/usr/share/fonts/truetype/liberation2"
#endif

namespace fs = std::filesystem;
using namespace art;

namespace {

std::string sortie;

[[noreturn]] void echec(const std::string& quoi) {
    std::fprintf(stderr, "quelvorn-art: %s\n", quoi.c_str());
    std::exit(1);
}

void enregistre(const Toile& t, const std::string& nom, bool avecAlpha = false) {
    if (!t.enregistre(sortie + "/" + nom, avecAlpha)) echec("ecriture impossible de " + nom + " (" + SDL_GetError() + ")");
}

std::string lit(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    if (!f) echec("lecture impossible de " + p.string());
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// 81 integers separated by commas, blanks or line ends, as the game reads them.
Carte litCarte(const std::string& texte, const std::string& nom) {
    Carte c{};
    size_t n = 0, i = 0;
    while (n < c.size() && i < texte.size()) {
        if ((texte[i] >= '0' && texte[i] <= '9') || texte[i] == '-') {
            size_t fin = 0;
            c[n++] = std::stoi(texte.substr(i), &fin);
            i += fin;
        } else {
            ++i;
        }
    }
    if (n < c.size()) echec(nom + " : moins de 81 nombres");
    for (int v : c)
        if (v != 0 && v != 1 && v != 5) echec(nom + " : code de case inconnu " + std::to_string(v));
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::string icones;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--icones" && i + 1 < argc)
            icones = argv[++i];
        else
            args.emplace_back(argv[i]);
    }
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr,
                     "usage: quelvorn-art <dossier de sortie> <dossier data> [dossier des polices] "
                     "[--icones <dossier>]\n");
        return 2;
    }
    sortie = args[0];
    fs::path donnees = args[1];
    std::string polices = args.size() > 2 ? args[2] : QUELVORN_POLICES;
    std::error_code ec;
    fs::create_directories(sortie, ec);
    if (ec) echec("dossier de sortie impossible : " + sortie);
    if (!ouvrePolices(polices)) echec("SDL_ttf ne demarre pas");

    for (int n = 1; n <= 5; ++n) {
        std::string nomTexte = "carte" + std::to_string(n) + ".txt";
        std::string texte = lit(donnees / nomTexte);
        Carte c = litCarte(texte, nomTexte);
        fs::copy_file(donnees / nomTexte, fs::path(sortie) / ("data01" + std::to_string(n) + "1"),
                      fs::copy_options::overwrite_existing, ec);
        if (ec) echec("copie impossible de " + nomTexte);
        enregistre(carte(c, n), "data01" + std::to_string(n) + "0");
    }

    Toile p = planche();
    enregistre(p, "data0200");
    enregistre(fond(p), "data0201");
    enregistre(panneauPlacement(), "data0202");
    enregistre(rapportFlotte(), "data0203");
    enregistre(banniere(true), "data0204");
    enregistre(banniere(false), "data0205");
    enregistre(escale(), "data0206");
    for (int k = 0; k < 5; ++k)
        for (int d = 0; d < 2; ++d)
            enregistre(curseurNavire(k, d), "data03" + std::to_string(k) + std::to_string(d));
    enregistre(animRadar(), "data0400");
    enregistre(animSonar(), "data0401");

    enregistre(menu(), "menu");
    enregistre(intro(), "intro");
    enregistre(message(), "mess");
    enregistre(bouton(0), "bouton0");
    enregistre(bouton(1), "bouton1");
    enregistre(ferme(), "ferme");
    enregistre(palmares(), "palmares");
    enregistre(heure(), "heure");
    enregistre(barreRadar(), "radar");
    enregistre(pointeur(), "pointeur", true);
    enregistre(niveaux(), "niveaux");  // hot spot (0, 0), the tip of the arrow
    for (int taille : {256, 128, 48}) {
        const Toile t = icone(taille);
        const std::string nom = taille == 256 ? "icone" : "icone" + std::to_string(taille);
        enregistre(t, nom, true);
        if (icones.empty()) continue;
        fs::create_directories(icones, ec);
        const std::string png = icones + "/icone" + std::to_string(taille) + ".png";
        if (!t.enregistrePNG(png)) echec("ecriture impossible de " + png + " (" + SDL_GetError() + ")");
    }

    if (!ecritSons(sortie)) echec("ecriture des sons impossible");

    const std::pair<Police, const char*> copies[] = {{Police::Sans, "police"}, {Police::SansGras, "policegras"}};
    for (auto& [pol, nom] : copies) {
        fs::copy_file(fichierPolice(polices, pol), fs::path(sortie) / nom, fs::copy_options::overwrite_existing, ec);
        if (ec) echec(std::string("copie impossible de la police vers ") + nom);
    }
    fermePolices();
    return 0;
}
