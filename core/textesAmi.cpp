// What the player is told of a game with a friend: every text of the network in one place.
#include <string>

#include "core/ami.h"
#include "shell/palmares.h"

namespace vorn {

namespace {

std::string NomCase(Cellule c) {
    return std::string(1, char('A' + c.x)) + std::to_string(c.y + 1);
}

const char* TexteFaute(Faute f) {
    switch (f) {
        case Faute::ligneTropLongue:
            return "La liaison est coupée : votre ami a envoyé un message trop long.";
        case Faute::octetInterdit:
        case Faute::ligneMalFormee:
        case Faute::messageInconnu:
        case Faute::champsInvalides:
            return "La liaison est coupée : votre ami a envoyé un message illisible.";
        case Faute::horsGrille:
            return "La liaison est coupée : votre ami a tiré hors de la grille.";
        case Faute::horsTour:
            return "La liaison est coupée : votre ami a joué hors de son tour.";
        case Faute::repete:
            return "La liaison est coupée : votre ami a répété un coup.";
        case Faute::reponseIncoherente:
            return "La liaison est coupée : votre ami a répondu de travers.";
        case Faute::tirageFausse:
            return "Votre ami a tenté de fausser le tirage du premier joueur.";
        case Faute::repriseImpossible:
        case Faute::codeInconnu:
            return "La partie ne peut pas reprendre : votre ami ne l'a plus.";
        case Faute::aucune:
            break;
    }
    return "La liaison avec votre ami est coupée.";
}

const char* Reponse(Issue i) {
    switch (i) {
        case Issue::eau:
            return "« à l'eau »";
        case Issue::touche:
            return "« touché »";
        case Issue::fin:
            return "« flotte détruite »";
    }
    return "";
}

const char* Verite(Issue i) {
    switch (i) {
        case Issue::eau:
            return "c'était l'eau";
        case Issue::touche:
            return "un navire y était";
        case Issue::fin:
            return "c'était sa dernière case";
    }
    return "";
}

}  // namespace

std::string TexteFinAmi(const Ami& a) {
    switch (a.fin()) {
        case FinAmi::aucune:
        case FinAmi::annulee:
            return "";
        case FinAmi::personne:
            return "Personne n'attend à cette adresse.";
        case FinAmi::injoignable:
            return "Cette adresse ne répond pas : pas de réseau, ou pas de chemin jusqu'à elle.";
        case FinAmi::ecouteImpossible:
            return "Impossible d'attendre sur le port " + std::to_string(a.port()) + " : il est déjà pris.";
        case FinAmi::refusEnCours:
            return "Une partie est déjà en cours à cette adresse.";
        case FinAmi::refusVersion:
            return "Votre ami a la version " + a.versionAmi() + " du jeu (protocole " +
                   std::to_string(a.protocoleAmi()) + "), vous la version " + std::string(VersionJeu()) +
                   " (protocole " + std::to_string(versionProtocole) + ").";
        case FinAmi::faute:
            return TexteFaute(a.faute());
        case FinAmi::engorgee:
            return "La liaison est coupée : votre ami ne lit plus rien.";
        case FinAmi::amiParti:
            return "Votre ami a quitté la partie";
        case FinAmi::pasRevenu:
            return "Votre ami n'est pas revenu : la partie est abandonnée.";
        case FinAmi::cryptoIndisponible:
            return "Jeu en réseau impossible : la bibliothèque libsodium manque.";
    }
    return "";
}

std::string TexteTriche(const Verdict& v) {
    const std::string debut = "Votre ami a triché : ";
    switch (v.type) {
        case Verdict::Type::honnete:
            return "";
        case Verdict::Type::flotteImpossible:
            return debut + "la flotte qu'il montre est impossible.";
        case Verdict::Type::engagementFaux:
            return debut + "ce n'est pas la flotte qu'il avait engagée.";
        case Verdict::Type::reponseFausse:
            return debut + "à votre tir n° " + std::to_string(v.rang) + " (" + NomCase(v.c) +
                   "), il a répondu " + Reponse(v.donnee) + " alors que " + Verite(v.vraie) + ".";
    }
    return "";
}

}  // namespace vorn
