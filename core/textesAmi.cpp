// What the player is told of a game with a friend: every text of the network in one place.
#include <initializer_list>
#include <string>

#include "core/ami.h"
#include "platform/langue.h"
#include "shell/palmares.h"

namespace vorn {

namespace {}  // namespace

// Fills each "%s" in turn with the next value; extra values are dropped and any "%s" left over
// stays as it is, so "port %s" with {"4000"} gives "port 4000".
std::string TexteAvec(std::string modele, std::initializer_list<std::string> valeurs) {
    size_t depuis = 0;
    for (const std::string& v : valeurs) {
        const size_t p = modele.find("%s", depuis);
        if (p == std::string::npos) break;
        modele.replace(p, 2, v);
        // The search resumes after the inserted text, so a value that itself holds "%s" is never
        // filled in.
        depuis = p + v.size();
    }
    return modele;
}

namespace {

// Column letter from x, row number from y counted from 1: a cell at x 2, y 4 is named "C5".
std::string NomCase(Cellule c) {
    // Appended: GCC 12 at -O3 warns (-Wrestrict) on a string + a temporary string.
    std::string nom(1, char('A' + c.x));
    nom += std::to_string(c.y + 1);
    return nom;
}

// Several reading faults share one sentence, as do the two faults that stop a resume;
// Faute::aucune and any value outside the cases fall through to the plain "link is cut" text.
std::string TexteFaute(Faute f) {
    switch (f) {
        case Faute::ligneTropLongue:
            return plat::TrLignes("La liaison est coupée :\nvotre ami a envoyé\nun message trop long.");
        case Faute::octetInterdit:
        case Faute::ligneMalFormee:
        case Faute::messageInconnu:
        case Faute::champsInvalides:
            return plat::TrLignes("La liaison est coupée :\nvotre ami a envoyé\nun message illisible.");
        case Faute::horsGrille:
            return plat::TrLignes("La liaison est coupée :\nvotre ami a tiré\nhors de la grille.");
        case Faute::horsTour:
            return plat::TrLignes("La liaison est coupée :\nvotre ami a joué\nhors de son tour.");
        case Faute::repete:
            return plat::TrLignes("La liaison est coupée :\nvotre ami a répété un coup.");
        case Faute::reponseIncoherente:
            return plat::TrLignes("La liaison est coupée :\nvotre ami a répondu de travers.");
        case Faute::tirageFausse:
            return plat::TrLignes("Votre ami a tenté de fausser\nle tirage du premier joueur.");
        case Faute::repriseImpossible:
        case Faute::codeInconnu:
            return plat::TrLignes("La partie ne peut pas reprendre :\nvotre ami ne l'a plus.");
        case Faute::aucune:
            break;
    }
    return plat::TrLignes("La liaison avec votre ami\nest coupée.");
}

// The quoted answer the friend gave, filling the first answer slot of the cheating text; empty for
// a value outside the three issues.
const char* Reponse(Issue i) {
    switch (i) {
        case Issue::eau:
            return plat::Tr("« à l'eau »");
        case Issue::touche:
            return plat::Tr("« touché »");
        case Issue::fin:
            return plat::Tr("« flotte détruite »");
    }
    return "";
}

// What the revealed fleet shows at that cell, filling the "alors que" slot of the cheating text.
const char* Verite(Issue i) {
    switch (i) {
        case Issue::eau:
            return plat::Tr("c'était l'eau");
        case Issue::touche:
            return plat::Tr("un navire y était");
        case Issue::fin:
            return plat::Tr("c'était sa dernière case");
    }
    return "";
}

}  // namespace

// An empty string means there is nothing to tell the player: no end yet, or one the player chose
// to cancel.
std::string TexteFinAmi(const Ami& a) {
    switch (a.fin()) {
        case FinAmi::aucune:
        case FinAmi::annulee:
            return "";
        case FinAmi::personne:
            return plat::TrLignes("Personne n'attend\nà cette adresse.");
        case FinAmi::injoignable:
            return plat::TrLignes(
                "Cette adresse ne répond pas :\npas de réseau, ou pas de chemin\njusqu'à elle.");
        case FinAmi::ecouteImpossible:
            return TexteAvec(plat::TrLignes("Impossible d'attendre\nsur le port %s :\nil est déjà pris."),
                             {std::to_string(a.port())});
        case FinAmi::refusEnCours:
            return plat::TrLignes("Une partie est déjà en cours\nà cette adresse.");
        case FinAmi::refusVersion:
            // The four values fill the slots in order: the friend's version, its protocol, our
            // version, our protocol.
            return TexteAvec(
                plat::TrLignes(
                    "Votre ami a la version %s du jeu\n(protocole %s), vous la version %s\n(protocole %s)."),
                {a.versionAmi(), std::to_string(a.protocoleAmi()), std::string(VersionJeu()),
                 std::to_string(versionProtocole)});
        case FinAmi::faute:
            return TexteFaute(a.faute());
        case FinAmi::engorgee:
            return plat::TrLignes("La liaison est coupée :\nvotre ami ne lit plus rien.");
        case FinAmi::amiParti:
            return plat::TrLignes("Votre ami a quitté la partie");
        case FinAmi::pasRevenu:
            return plat::TrLignes("Votre ami n'est pas revenu :\nla partie est abandonnée.");
        case FinAmi::cryptoIndisponible:
            return plat::TrLignes("Jeu en réseau impossible :\nla bibliothèque libsodium manque.");
    }
    return "";
}

// Empty for an honest reveal; otherwise the sentence naming the kind of cheating.
std::string TexteTriche(const Verdict& v) {
    switch (v.type) {
        case Verdict::Type::honnete:
            return "";
        case Verdict::Type::flotteImpossible:
            return plat::TrLignes("Votre ami a triché :\nla flotte qu'il montre\nest impossible.");
        case Verdict::Type::engagementFaux:
            return plat::TrLignes("Votre ami a triché :\nce n'est pas la flotte\nqu'il avait engagée.");
        case Verdict::Type::reponseFausse:
            // For rang 3 at x 1, y 6, given eau but truly touche, this reads "à votre tir n° 3
            // (B7), il a répondu « à l'eau » alors que un navire y était".
            return TexteAvec(
                plat::TrLignes(
                    "Votre ami a triché :\nà votre tir n° %s (%s),\nil a répondu %s\nalors que %s."),
                {std::to_string(v.rang), NomCase(v.c), Reponse(v.donnee), Verite(v.vraie)});
    }
    // Reached only for a verdict type outside the listed cases, which is then shown as no
    // cheating.
    return "";
}

}  // namespace vorn
