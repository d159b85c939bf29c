// The command line as a table: what each form asks for, and the reason a wrong one is refused.
#include <gtest/gtest.h>

#include <vector>

#include "shell/ligneCommande.h"

namespace vorn {
namespace {

TEST(LigneCommande, ChaqueFormeDemandeSaPartieEtUneFormeFausseEstRefusee) {
    // Each row gives the arguments and what must come out: an empty erreur means accepted, and ami
    // stays empty when no network game is asked for.
    struct Cas {
        std::vector<std::string_view> args;
        std::optional<DemandeAmi> ami;
        bool aide = false;
        const char* erreur = "";
    };
    // Without a port, both forms use 62002. With --rejoindre, the port in the address also becomes
    // the second field: [::1]:7 gives 7 and the host without brackets. A non-number after
    // --attendre is read as a separate unknown option, not as a bad port, while 0 and 70000 fail
    // the 1 to 65535 range.
    const Cas cas[] = {
        {{}, std::nullopt},
        {{"--help"}, std::nullopt, true},
        {{"-h"}, std::nullopt, true},
        {{"--attendre"}, DemandeAmi{true, 62002, {}}},
        {{"--attendre", "4000"}, DemandeAmi{true, 4000, {}}},
        {{"--attendre=4000"}, DemandeAmi{true, 4000, {}}},
        {{"--rejoindre", "192.168.1.20"}, DemandeAmi{false, 62002, {"192.168.1.20", 62002}}},
        {{"--rejoindre=[::1]:7"}, DemandeAmi{false, 7, {"::1", 7}}},
        {{"--rejoindre", "pc-de-marie.local:5000"}, DemandeAmi{false, 5000, {"pc-de-marie.local", 5000}}},
        {{"--vite"}, std::nullopt, false, "option inconnue : « --vite »"},
        {{"partie"}, std::nullopt, false, "option inconnue : « partie »"},
        {{"--attendre", "0"}, std::nullopt, false, "port invalide : « 0 » (1 à 65535)"},
        {{"--attendre=70000"}, std::nullopt, false, "port invalide : « 70000 » (1 à 65535)"},
        {{"--attendre", "machine"}, std::nullopt, false, "option inconnue : « machine »"},
        {{"--rejoindre"}, std::nullopt, false, "--rejoindre demande une adresse"},
        {{"--rejoindre", "[::1"}, std::nullopt, false, "adresse invalide : « [::1 »"},
        {{"--rejoindre", "1.2.3.4:0"}, std::nullopt, false, "adresse invalide : « 1.2.3.4:0 »"},
        {{"--attendre", "--rejoindre", "1.2.3.4"},
         std::nullopt,
         false,
         "une seule partie en réseau à la fois : --attendre ou --rejoindre"},
        {{"--help=oui"}, std::nullopt, false, "--help ne prend pas de valeur"},
    };
    for (const Cas& c : cas) {
        std::string nom;
        // The trace joins the arguments with a blank after each, so a failing row shows its
        // command line.
        for (auto a : c.args) nom += std::string(a) + " ";
        SCOPED_TRACE(nom);
        const LigneCommande l = LitLigneCommande(c.args);
        EXPECT_EQ(l.erreur, c.erreur);
        EXPECT_EQ(l.ami, c.ami);
        EXPECT_EQ(l.aide, c.aide);
    }
    // The help text must show both forms with their optional and required parts.
    EXPECT_NE(TexteAide().find("--attendre [PORT]"), std::string::npos);
    EXPECT_NE(TexteAide().find("--rejoindre ADRESSE[:PORT]"), std::string::npos);
}

}  // namespace
}  // namespace vorn
