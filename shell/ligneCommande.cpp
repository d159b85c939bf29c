// The command line: --attendre [PORT], --rejoindre ADDRESS[:PORT], --help.
#include "shell/ligneCommande.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "platform/langue.h"
#include "shell/modVorn.h"

namespace vorn {

namespace {

// Only one to five digits with no leading zero, from 1 to 65535: "0", "080", "+80" and "65536" are
// all refused.
std::optional<uint16_t> Port(std::string_view p) {
    unsigned v = 0;
    if (p.empty() || p.size() > 5 || p[0] == '0') return std::nullopt;
    const auto [fin, err] = std::from_chars(p.data(), p.data() + p.size(), v);
    if (err != std::errc{} || fin != p.data() + p.size() || v < 1 || v > 65535) return std::nullopt;
    return uint16_t(v);
}

// Decides whether the argument after --attendre is its port: "4000" is taken, and so is "0", which
// Port then refuses.
bool Chiffres(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

// Both %s take the default port: the one --attendre uses without PORT, and the one shown in the
// IPv6 example.
std::string TexteAide() {
    const std::string port = std::to_string(portParDefaut);
    return TexteAvec(
        plat::Tr(
            "Usage : quelvorn [--attendre [PORT] | --rejoindre ADRESSE[:PORT]]\n"
            "\n"
            "Bataille navale contre l'ordinateur, ou contre un ami en réseau.\n"
            "\n"
            "  --attendre [PORT]           attend un ami sur ce port (%s sans PORT)\n"
            "  --rejoindre ADRESSE[:PORT]  rejoint un ami qui attend : adresse IPv4, IPv6 entre crochets\n"
            "                              ([::1]:%s) ou nom de machine\n"
            "  --help                      affiche cette aide\n"),
        {port, port});
}

// Options are read in order and the first wrong one ends the reading. --help only sets a flag, so
// it can sit beside a friend's battle, while a second --attendre or --rejoindre is refused.
LigneCommande LitLigneCommande(std::span<const std::string_view> a) {
    LigneCommande l;
    // A refused line asks for nothing. A fresh one: GCC 12 at -O3 takes a copy of the emptied optional for a
    // read of uninitialised bytes.
    const auto refuse = [](std::string raison) {
        LigneCommande r;
        r.erreur = std::move(raison);
        return r;
    };
    for (size_t i = 0; i < a.size(); ++i) {
        std::string_view o = a[i];
        std::optional<std::string_view> valeur;
        // --option=valeur as well as --option valeur.
        if (const auto egal = o.find('='); o.starts_with("--") && egal != std::string_view::npos) {
            valeur = o.substr(egal + 1);
            o = o.substr(0, egal);
        }
        if (o == "--help" || o == "-h") {
            if (valeur) return refuse(plat::Tr("--help ne prend pas de valeur"));
            l.aide = true;
        } else if (o == "--attendre" || o == "--rejoindre") {
            if (l.ami)
                return refuse(plat::Tr("une seule partie en réseau à la fois : --attendre ou --rejoindre"));
            const bool attendre = o == "--attendre";
            // The port of --attendre is optional: a next argument that is a number is taken for it.
            if (!valeur && i + 1 < a.size() && (!attendre || Chiffres(a[i + 1]))) valeur = a[++i];
            DemandeAmi d;
            d.attendre = attendre;
            if (attendre) {
                if (valeur) {
                    const auto p = Port(*valeur);
                    if (!p)
                        return refuse(TexteAvec(plat::Tr("port invalide : « %s » (1 à 65535)"),
                                                {std::string(*valeur)}));
                    d.port = *p;
                }
            } else {
                if (!valeur) return refuse(plat::Tr("--rejoindre demande une adresse"));
                // An address given without a port gets the default one, and the port kept is the
                // one LitAdresse returns.
                const auto ad = plat::LitAdresse(*valeur, portParDefaut);
                if (!ad)
                    return refuse(TexteAvec(plat::Tr("adresse invalide : « %s »"), {std::string(*valeur)}));
                d.adresse = *ad;
                d.port = ad->port;
            }
            l.ami = d;
        } else {
            return refuse(TexteAvec(plat::Tr("option inconnue : « %s »"), {std::string(a[i])}));
        }
    }
    return l;
}

int MainLigne(int argc, char** argv) {
    // The language is chosen before anything is printed, so the errors and the help are in the
    // player's language.
    PrendLangue();
    std::vector<std::string_view> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    const LigneCommande l = LitLigneCommande(arguments);
    if (!l.erreur.empty()) {
        // The reason, a blank line, then the whole help, all on stderr; the help asked for goes to
        // stdout with status 0.
        std::fprintf(stderr, "quelvorn : %s\n\n%s", l.erreur.c_str(), TexteAide().c_str());
        return 2;
    }
    if (l.aide) {
        std::fputs(TexteAide().c_str(), stdout);
        return 0;
    }
    demandeAmiDepart = l.ami;
    return Main(true);
}

}  // namespace vorn
