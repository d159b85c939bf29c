// quelvorn-art <sortie> <donnees> [polices] [--icones <dossier>] [--po <dossier> [--pseudo <langue> <fichier>]]
// Draws every picture, synthesises every sound and copies the maps and fonts of VornData; with --icones,
// also writes the desktop's PNG icons there.
// The same inputs always give the same files.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <filesystem>
#include <fstream>
#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "art.h"
#include "langue.h"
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

void enregistre(const Toile& t, const std::string& chemin, bool avecAlpha = false) {
    if (!t.enregistre(chemin, avecAlpha)) echec("ecriture impossible de " + chemin + " (" + SDL_GetError() + ")");
}

// A picture's drawing, to tell whether a language changed it.
uint64_t Empreinte(const Toile& t) {
    uint64_t h = 1469598103934665603ull;
    const auto* o = reinterpret_cast<const unsigned char*>(t.px.data());
    for (size_t i = 0; i < t.px.size() * sizeof(t.px[0]); ++i) h = (h ^ o[i]) * 1099511628211ull;
    return h;
}

// The pictures of the data folder, drawn at the current scale into one folder. A new picture is added here:
// it is then drawn at every scale, and its labels go in etiquettes.h. In a language's folder, only the pictures
// its labels change (francaises: the French ones' drawings, by name).
void dessineImages(const std::string& dossier, const std::array<Carte, 5>& cartes,
                   std::map<std::string, uint64_t>& francaises) {
    const bool traduction = !LangueDessin().empty();
    // The table of labels: one line per text in a picture, tab-separated: picture, ink box (physical x, y, w,
    // h), ink as RRGGBB, least cap height at scale 1, text, its region (physical x, y, w, h) and margin.
    std::ofstream table(dossier + "/etiquettes");
    if (!table) echec("ecriture impossible de " + dossier + "/etiquettes");
    auto ecrit = [&](const Toile& t, const std::string& nom, bool avecAlpha = false) {
        if (traduction) {
            if (francaises.count(nom) && francaises[nom] == Empreinte(t)) return;
        } else {
            francaises[nom] = Empreinte(t);
        }
        enregistre(t, dossier + "/" + nom, avecAlpha);
        for (const Etiquette& et : t.etiquettes) {
            char encre[8];
            std::snprintf(encre, sizeof encre, "%02X%02X%02X", static_cast<int>(std::lround(et.encre.r * 255)),
                          static_cast<int>(std::lround(et.encre.g * 255)), static_cast<int>(std::lround(et.encre.b * 255)));
            // After the text, its region (physical x, y, w, h: the picture's own area when it has none) and the
            // margin it keeps from the region's edges.
            const bool cadre = et.cW > 0;
            table << nom << '\t' << et.i << '\t' << et.j << '\t' << et.W << '\t' << et.H << '\t' << encre << '\t'
                  << et.hauteur << '\t' << et.texte << '\t' << (cadre ? et.ci : 0) << '\t' << (cadre ? et.cj : 0)
                  << '\t' << (cadre ? et.cW : t.W) << '\t' << (cadre ? et.cH : t.H) << '\t' << et.marge << '\n';
        }
    };
    // The maps and the ship cursors hold no text.
    if (!traduction) {
        for (int n = 1; n <= 5; ++n) ecrit(carte(cartes[n - 1], n), "data01" + std::to_string(n) + "0");
        for (int k = 0; k < 5; ++k)
            for (int d = 0; d < 2; ++d) ecrit(curseurNavire(k, d), "data03" + std::to_string(k) + std::to_string(d));
    }
    Toile p = planche();
    ecrit(p, "data0200");
    ecrit(fond(p), "data0201");
    ecrit(panneauPlacement(), "data0202");
    ecrit(rapportFlotte(), "data0203");
    ecrit(banniere(true), "data0204");
    ecrit(banniere(false), "data0205");
    ecrit(escale(), "data0206");
    ecrit(animRadar(), "data0400");
    ecrit(animSonar(), "data0401");
    ecrit(menu(), "menu");
    ecrit(intro(), "intro");
    ecrit(message(320, 140), "mess");
    // The window that finds a friend over the network: the message dialog's look, taller.
    ecrit(message(360, 280), "ami");
    ecrit(bouton(0), "bouton0");
    ecrit(bouton(1), "bouton1");
    ecrit(ferme(), "ferme");
    ecrit(palmares(), "palmares");
    ecrit(heure(), "heure");
    ecrit(barreRadar(), "radar");
    ecrit(pointeur(), "pointeur", true);  // hot spot (0, 0), the tip of the arrow
    ecrit(niveaux(), "niveaux");
    if (!table.flush()) echec("ecriture impossible de " + dossier + "/etiquettes");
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
    std::string icones, dossierPo, langueFactice, poFactice;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--icones" && i + 1 < argc)
            icones = argv[++i];
        else if (std::string(argv[i]) == "--po" && i + 1 < argc)
            dossierPo = argv[++i];
        else if (std::string(argv[i]) == "--pseudo" && i + 2 < argc) {
            langueFactice = argv[++i];
            poFactice = argv[++i];
        } else
            args.emplace_back(argv[i]);
    }
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr,
                     "usage: quelvorn-art <dossier de sortie> <dossier data> [dossier des polices] "
                     "[--icones <dossier>] [--po <dossier des catalogues> [--pseudo <langue> <fichier .po>]]\n");
        return 2;
    }
    sortie = args[0];
    fs::path donnees = args[1];
    std::string polices = args.size() > 2 ? args[2] : QUELVORN_POLICES;
    std::error_code ec;
    fs::create_directories(sortie, ec);
    if (ec) echec("dossier de sortie impossible : " + sortie);
    if (!ouvrePolices(polices)) echec("SDL_ttf ne demarre pas");

    // Every catalogue of po/, by language; the pseudo-language's written from the English one (or the first).
    std::vector<std::pair<std::string, std::vector<EntreePo>>> langues;
    if (!dossierPo.empty()) {
        std::vector<fs::path> fichiers;
        for (const auto& f : fs::directory_iterator(dossierPo, ec))
            if (f.path().extension() == ".po") fichiers.push_back(f.path());
        std::sort(fichiers.begin(), fichiers.end());
        for (const fs::path& f : fichiers) {
            std::string erreur;
            auto cat = LitPo(f.string(), &erreur);
            if (!cat) echec(f.string() + " : " + erreur);
            langues.emplace_back(f.stem().string(), std::move(*cat));
        }
        if (!langueFactice.empty()) {
            if (langues.empty()) echec("aucun catalogue pour la pseudo-langue");
            auto base = std::find_if(langues.begin(), langues.end(), [](const auto& l) { return l.first == "en"; });
            const auto& source = base == langues.end() ? langues.front().second : base->second;
            if (!EcritPoFactice(source, langueFactice, poFactice)) echec("ecriture impossible de " + poFactice);
            auto cat = LitPo(poFactice);
            if (!cat) echec("pseudo-langue illisible : " + poFactice);
            langues.emplace_back(langueFactice, std::move(*cat));
        }
    }

    std::array<Carte, 5> cartes{};
    for (int n = 1; n <= 5; ++n) {
        std::string nomTexte = "carte" + std::to_string(n) + ".txt";
        std::string texte = lit(donnees / nomTexte);
        cartes[n - 1] = litCarte(texte, nomTexte);
        fs::copy_file(donnees / nomTexte, fs::path(sortie) / ("data01" + std::to_string(n) + "1"),
                      fs::copy_options::overwrite_existing, ec);
        if (ec) echec("copie impossible de " + nomTexte);
    }
    // Every picture once per scale, the scale-2 ones drawn again at twice the resolution in their own folder;
    // then, in each language's folder, those its labels change.
    std::map<std::string, uint64_t> francaises[std::size(kEchelles)];
    for (size_t l = 0; l <= langues.size(); ++l) {
        const std::string racine = l == 0 ? sortie : sortie + "/" + langues[l - 1].first;
        FixeLangueDessin(l == 0 ? "" : langues[l - 1].first, l == 0 ? nullptr : &langues[l - 1].second,
                         l > 0 && langues[l - 1].first == langueFactice);
        if (l > 0) fs::remove_all(racine, ec);
        for (size_t k = 0; k < std::size(kEchelles); ++k) {
            const Echelle& e = kEchelles[k];
            const AEchelle garde(e.facteur);
            const std::string dossier = e.dossier.empty() ? racine : racine + "/" + e.dossier;
            fs::create_directories(dossier, ec);
            if (ec) echec("dossier de sortie impossible : " + dossier);
            dessineImages(dossier, cartes, francaises[k]);
        }
    }
    FixeLangueDessin("", nullptr);
    for (int taille : kTaillesIcone) {
        const Toile t = icone(taille);
        const std::string nom = taille == 256 ? "icone" : "icone" + std::to_string(taille);
        enregistre(t, sortie + "/" + nom, true);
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
