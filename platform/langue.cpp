// The language chosen from the environment and the gettext catalogue behind Tr.
#include "platform/langue.h"

#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>

// glibc's counter of loaded catalogues: raising it empties gettext's cache.
extern "C" int _nl_msg_cat_cntr;

namespace plat {

namespace {

std::string langue = kLangueSource;
bool catalogue = false;
std::optional<std::string> languageAvant;
bool languageChange = false;

bool Francais(const std::string& nom) {
    return nom == "C" || nom == "POSIX" || nom.rfind("C.", 0) == 0 || nom.rfind("POSIX.", 0) == 0 ||
           nom == kLangueSource || nom.rfind(std::string(kLangueSource) + "_", 0) == 0 ||
           nom.rfind(std::string(kLangueSource) + "@", 0) == 0 || nom.rfind(std::string(kLangueSource) + ".", 0) == 0;
}

// gettext's variants of a locale name, the most precise first, the codeset never kept (catalogues are named
// by language, country and modifier).
std::vector<std::string> Variantes(const std::string& nom) {
    const size_t arobase = nom.find('@');
    const std::string modificateur = arobase == std::string::npos ? "" : nom.substr(arobase);
    std::string base = nom.substr(0, arobase);
    base = base.substr(0, base.find('.'));
    const std::string ll = base.substr(0, base.find('_'));
    std::vector<std::string> v;
    auto ajoute = [&v](const std::string& s) {
        if (!s.empty() && (v.empty() || v.back() != s)) v.push_back(s);
    };
    if (!modificateur.empty()) {
        ajoute(base + modificateur);
        ajoute(ll + modificateur);
    }
    ajoute(base);
    ajoute(ll);
    return v;
}

// One name: French, a catalogue, or nothing (the next name is tried).
std::optional<std::string> Essaie(const std::string& nom, const std::function<bool(const std::string&)>& existe) {
    if (nom.empty()) return std::nullopt;
    if (Francais(nom)) return std::string(kLangueSource);
    for (const std::string& v : Variantes(nom))
        if (v.find('/') == std::string::npos && v != "." && v != ".." && existe(v)) return v;
    return std::nullopt;
}

void Active(const std::string& choisie, const std::string& dossier) {
    langue = choisie;
    catalogue = false;
    if (choisie == kLangueSource) return;
    // glibc's gettext translates nothing while LC_MESSAGES is "C", and reads the language from LANGUAGE
    // first: C.UTF-8 comes with the C library itself (Debian's libc-bin), where the player's own locale may not
    // be generated. Only the messages' category changes: numbers, and every file the game reads or writes,
    // stay in C.
    const char* locales[] = {"C.UTF-8", "C.utf8", ""};
    bool pose = false;
    for (const char* l : locales) {
        const char* r = std::setlocale(LC_MESSAGES, l);
        if (r && std::strcmp(r, "C") != 0 && std::strcmp(r, "POSIX") != 0) {
            pose = true;
            break;
        }
    }
    if (!pose) {
        langue = kLangueSource;
        return;
    }
    ::setenv("LANGUAGE", choisie.c_str(), 1);
    languageChange = true;
    // gettext keeps the texts it found: a language changed after the first text must be looked up afresh.
    ++_nl_msg_cat_cntr;
    bindtextdomain(kDomaine, dossier.c_str());
    // UTF-8 whatever the character type of the locale: SDL2_ttf draws UTF-8.
    bind_textdomain_codeset(kDomaine, "UTF-8");
    catalogue = true;
}

}  // namespace

std::string FichierCatalogue(const std::string& dossier, const std::string& l) {
    return dossier + "/" + l + "/LC_MESSAGES/" + kDomaine + ".mo";
}

std::string LangueDemandee(const std::function<const char*(const char*)>& variable,
                           const std::function<bool(const std::string&)>& existe) {
    if (const char* liste = variable("LANGUAGE"); liste && *liste) {
        const std::string l = liste;
        size_t debut = 0;
        while (debut <= l.size()) {
            const size_t fin = std::min(l.find(':', debut), l.size());
            if (auto trouvee = Essaie(l.substr(debut, fin - debut), existe)) return *trouvee;
            debut = fin + 1;
        }
        // gettext tries LANGUAGE's list only: none of its languages, the texts stay the game's own.
        return kLangueSource;
    }
    for (const char* nom : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = variable(nom); v && *v) return Essaie(v, existe).value_or(kLangueSource);
    return kLangueSource;
}

void ChoisitLangue(const std::vector<std::string>& dossiers) {
    languageAvant.reset();
    if (const char* l = std::getenv("LANGUAGE")) languageAvant = l;
    std::string dossier;
    const auto existe = [&dossiers, &dossier](const std::string& l) {
        for (const std::string& d : dossiers)
            if (::access(FichierCatalogue(d, l).c_str(), R_OK) == 0) {
                dossier = d;
                return true;
            }
        return false;
    };
    const std::string choisie = LangueDemandee([](const char* n) { return std::getenv(n); }, existe);
    Active(choisie, dossier);
}

void FixeLangue(const std::string& l, const std::string& dossier) {
    Active(l, dossier);
}

const std::string& Langue() {
    return langue;
}

const char* LanguageDuJoueur() {
    return languageAvant ? languageAvant->c_str() : nullptr;
}

bool LanguageChange() {
    return languageChange;
}

const char* Tr(const char* francais) {
    // gettext's key "" is the catalogue's header.
    return catalogue && *francais ? dgettext(kDomaine, francais) : francais;
}

const char* TrStatut(const char* francais) {
    return Tr(francais);
}
const char* TrBulle(const char* francais) {
    return Tr(francais);
}
const char* TrBouton(const char* francais) {
    return Tr(francais);
}

const char* TrC(const char* contexte, const char* francais) {
    if (!catalogue) return francais;
    // gettext's key for a text with a context: the context, EOT, the text.
    std::string cle = contexte;
    cle += '\004';
    cle += francais;
    const char* t = dgettext(kDomaine, cle.c_str());
    // Not in the catalogue: gettext hands back its own argument, which dies with this function.
    return t == cle.c_str() ? francais : t;
}

const char* TrN(const char* un, const char* plusieurs, unsigned long n) {
    if (!catalogue) return n > 1 ? plusieurs : un;
    return dngettext(kDomaine, un, plusieurs, n);
}

std::string TrLignes(const char* francais) {
    std::string s;
    for (const char* c = Tr(francais); *c; ++c) {
        if (*c == '\n') s += '\r';
        s += *c;
    }
    return s;
}

}  // namespace plat
