// The window that finds a friend over the network.
#include "shell/frmAmi.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "core/frmBase.h"
#include "platform/langue.h"
#include "platform/reseau.h"
#include "shell/modVorn.h"
#include "shell/polices.h"

namespace vorn {

// Set by the constructor; the destructor clears it only while it still points at that window.
FrmAmi* frmAmi = nullptr;

namespace {

constexpr plat::Couleur couleurTexte{0x21, 0x4D, 0x4B};
constexpr plat::Couleur couleurChoix{0xC4, 0xD8, 0xD4};
constexpr plat::Couleur couleurChamp{0xFF, 0xFF, 0xFF};
constexpr int largeurFenetre = 360, hauteurFenetre = 280;
// Row i sits at y = 54 + 20 * i; the rows are 360 - 2 * 24 = 312 pixels wide.
constexpr int xLignes = 24, yLignes = 54, hauteurLigne = 20, largeurLignes = largeurFenetre - 2 * xLignes;
// An address is a few dozen characters; a paste of a whole page is not one.
constexpr size_t longueurChampMax = 255;

// Printable ASCII only: addresses and host names are nothing else.
std::string Propre(std::string_view s) {
    std::string r;
    for (const char c : s) {
        if (c == '\n' || c == '\r') break;
        if (c > ' ' && c < 127) r += c;
    }
    return r;
}

}  // namespace

// The variable must be all digits and at most 65535; "70000", "12a", "-1" or "+5" fall back to
// portParDefaut.
uint16_t PortAttente() {
    if (const char* p = std::getenv("QUELVORN_PORT"); p && *p) {
        unsigned v = 0;
        const std::string_view s(p);
        const auto [fin, err] = std::from_chars(s.data(), s.data() + s.size(), v);
        // 0: any free port, which the window shows.
        if (err == std::errc{} && fin == s.data() + s.size() && v <= 65535) return uint16_t(v);
    }
    return portParDefaut;
}

// Controls and handlers are set up first; Passe(depart) then builds the rows and, for waiting or
// joining, starts the network work.
FrmAmi::FrmAmi(Mode depart, std::string adresseDepart)
    : plat::Forme(largeurFenetre, hauteurFenetre), adresse(Propre(adresseDepart)) {
    frmAmi = this;
    setFond({255, 255, 255});
    LoadPicture(cheminDonnees + "ami");
    if (frmBase)
        centreSur(*frmBase);
    else
        centreEcran();
    const Polices& p = polices();
    // pctChoix is the bar behind the row with focus, 6 pixels wider on each side; pctChamp is the
    // white field; pctChampChoisi marks the address as selected and gets its width in Dessine.
    pctChoix.Move(xLignes - 6, 0, largeurLignes + 12, hauteurLigne);
    pctChoix.faitSurface(couleurChoix);
    pctChoix.recoitSouris = false;
    pctChoix.ajouteA(*this);
    pctChamp.Move(xLignes - 2, 0, largeurLignes + 4, hauteurLigne - 2);
    pctChamp.faitSurface(couleurChamp);
    pctChamp.recoitSouris = false;
    pctChamp.ajouteA(*this);
    pctChampChoisi.Move(xLignes + 1, 0, 0, hauteurLigne - 6);
    pctChampChoisi.faitSurface(couleurChoix);
    pctChampChoisi.recoitSouris = false;
    pctChampChoisi.ajouteA(*this);
    lbTitre.Move(xLignes, 28, largeurLignes, 20);
    lbTitre.faitEtiquette(p.arialGras975, couleurTexte, true);
    lbTitre.ajouteA(*this);
    for (int i = 0; i < lignesMax; ++i) {
        lbLignes[size_t(i)].Move(xLignes, yLignes + hauteurLigne * i + 2, largeurLignes, hauteurLigne - 2);
        lbLignes[size_t(i)].faitEtiquette(p.arial975, couleurTexte, false);
        lbLignes[size_t(i)].ajouteA(*this);
        // Rows past lignes_ and plain text rows ignore clicks; a field row only takes the focus,
        // an action row also runs its action after the redraw.
        lbLignes[size_t(i)].Click = [this, i] {
            if (i >= int(lignes_.size()) || (!lignes_[size_t(i)].action && !lignes_[size_t(i)].champ)) return;
            focus_ = i;
            Dessine();
            if (lignes_[size_t(i)].action) lignes_[size_t(i)].action();
        };
    }
    for (int i = 0; i < 2; ++i) {
        auto& img = imgBout[size_t(i)];
        img.setPicture(plat::Image::Charge(cheminDonnees + "bouton" + std::to_string(i)));
        // Buttons sit at x 50 and 198; Construit centres the first one when it is shown alone.
        img.Move(i == 0 ? 50 : 198, hauteurFenetre - 46, 112, 38);
        img.ajouteA(*this);
        img.pointeur = plat::Pointeur::Jeu;
        img.Click = [this, i] { Bout_Click(i); };
        auto& lb = lbBout[size_t(i)];
        lb.Move(img.left() + 2, img.top() + 7, 101, 18);
        lb.faitEtiquette(p.arialGras9, couleurTexte, true);
        lb.ajouteA(*this);
        lb.pointeur = plat::Pointeur::Jeu;
        lb.Click = [this, i] { Bout_Click(i); };
    }
    // The window system's close is a cancel, whatever the window shows.
    surFermeture = [this] { Ferme(Issue::annulee); };
    KeyDown = [this](const plat::AppuiTouche& t) { Touche(t); };
    SaisieTexte = [this](const std::string& t) { Tape(t); };
    Passe(depart);
}

// Detaching the callback keeps the connection from calling Suit on a destroyed window.
FrmAmi::~FrmAmi() {
    if (ami) ami->surChangement = nullptr;
    if (frmAmi == this) frmAmi = nullptr;
}

// Only a cancel ends and drops the connection; for the other issues ami stays in place.
void FrmAmi::Ferme(Issue i) {
    issue = i;
    // Cancelled: nothing listens, nothing joins once the window is closed.
    if (i == Issue::annulee && ami) {
        ami->surChangement = nullptr;
        ami->Quitte();
        ami.reset();
    }
    recherche_.reset();
    Hide();
}

void FrmAmi::Passe(Mode m) {
    // Going back to the choice or to joining abandons a wait or a join in progress.
    if (ami && (m == Mode::choix || m == Mode::rejoindre)) {
        ami->surChangement = nullptr;
        ami->Quitte();
        ami.reset();
    }
    mode_ = m;
    if (m != Mode::rejoindre) recherche_.reset();
    if (m == Mode::attente) {
        ami = Ami::Attend(PortAttente());
        // A connection that is already resumed or no longer waiting goes straight to Suit, which
        // closes the window, so no rows are built.
        if (ami->reprise() || ami->etat() != Ami::Etat::attente) return Suit();
        ami->surChangement = [this] { Suit(); };
        // What a terminal (and a test) reads of it, as with --attendre.
        std::string liste;
        for (const std::string& ad : ami->Adresses()) liste += (liste.empty() ? "" : ", ") + ad;
        std::printf(plat::Tr("QuelVorn : en attente d'un ami sur le port %u, code %s ; adresses : %s\n"),
                    unsigned(ami->port()), ami->code().c_str(),
                    liste.empty() ? plat::Tr("aucune") : liste.c_str());
        std::fflush(stdout);
    } else if (m == Mode::rejoindre && !recherche_) {
        champChoisi_ = !adresse.empty();
        annoncees_.clear();
        recherche_ = plat::RechercheJeux();
        recherche_->surChangement = [this] {
            // At most four announced games are shown.
            annoncees_ = recherche_->parties();
            if (annoncees_.size() > 4) annoncees_.resize(4);
            // Read before Construit, which moves the focus.
            const bool auChamp =
                focus_ >= 0 && size_t(focus_) < lignes_.size() && lignes_[size_t(focus_)].champ;
            Construit();
            // The field keeps the keyboard while the list changes above it.
            if (auChamp) focus_ = int(lignes_.size()) - 1;
            Dessine();
        };
    }
    Construit();
    Dessine();
    if (m == Mode::choix)
        TraceAmi(plat::Tr("fenêtre de l'ami : attendre ou rejoindre"));
    else if (m == Mode::rejoindre)
        TraceAmi(plat::Tr("fenêtre de l'ami : rejoindre"));
}

void FrmAmi::Construit() {
    // Rows and buttons are rebuilt from mode_ alone; a row with neither action nor champ is plain
    // text.
    lignes_.clear();
    boutons_ = {};
    std::string titre;
    const auto fermer = [this] { Ferme(Issue::annulee); };
    const auto retour = [this] { Passe(Mode::choix); };
    switch (mode_) {
        case Mode::choix:
            titre = plat::Tr("Jouer contre un ami en réseau");
            lignes_.push_back({plat::Tr("Attendre un ami"), [this] { Passe(Mode::attente); }});
            lignes_.push_back({plat::Tr("Rejoindre un ami"), [this] { Passe(Mode::rejoindre); }});
            boutons_ = {fermer, nullptr};
            break;
        case Mode::attente: {
            titre = plat::Tr("Attente de votre ami");
            const auto adresses = ami ? ami->Adresses() : std::vector<std::string>{};
            const uint16_t port = ami ? ami->port() : 0;
            lignes_.push_back({adresses.empty() ? plat::Tr("Cette machine n'a pas d'adresse réseau.")
                                                : plat::Tr("Votre ami rejoint l'une de ces adresses :")});
            // At most four addresses are listed, each with the port.
            for (size_t i = 0; i < adresses.size() && i < 4; ++i)
                lignes_.push_back({"   " + plat::TexteAdresse({adresses[i], port})});
            lignes_.push_back({TexteAvec(plat::Tr("Port : %s"), {std::to_string(port)})});
            lignes_.push_back({TexteAvec(plat::Tr("Code de la partie : %s"), {ami ? ami->code() : ""})});
            boutons_ = {retour, nullptr};
            break;
        }
        case Mode::rejoindre:
            titre = plat::Tr("Rejoindre un ami");
            if (!annoncees_.empty()) lignes_.push_back({plat::Tr("Parties annoncées sur ce réseau :")});
            for (const plat::PartieAnnoncee& a : annoncees_)
                lignes_.push_back({"   " + a.nom + "  " + a.adresse, [this, a] {
                                       adresse = a.adresse;
                                       Rejoins(adresse);
                                   }});
            lignes_.push_back({plat::Tr("Adresse de votre ami (adresse:port) :")});
            lignes_.push_back({"", nullptr, true});
            boutons_ = {[this] { Rejoins(adresse); }, retour};
            break;
        case Mode::connexion:
            titre = plat::Tr("Connexion à votre ami");
            lignes_.push_back({adresse});
            boutons_ = {retour, nullptr};
            break;
    }
    // Rows beyond lignesMax are dropped.
    if (lignes_.size() > size_t(lignesMax)) lignes_.resize(size_t(lignesMax));
    lbTitre.setCaption(titre);
    // The focus goes to the first row that has an action or is the field, or -1 when there is
    // none.
    focus_ = -1;
    for (size_t i = 0; i < lignes_.size(); ++i)
        if (lignes_[i].action || lignes_[i].champ) {
            focus_ = int(i);
            break;
        }
    // Joining: the field first, where an address is typed; the games announced are above it.
    if (mode_ == Mode::rejoindre) focus_ = int(lignes_.size()) - 1;
    // A second button is shown only when boutons_[1] holds an action; only the join view fills it.
    const bool deux = boutons_[1] != nullptr;
    const char* noms[2] = {nullptr, nullptr};
    if (mode_ == Mode::rejoindre) {
        noms[0] = plat::TrBouton("Rejoindre");
        noms[1] = plat::TrBouton("Retour");
    } else {
        noms[0] = mode_ == Mode::choix ? plat::TrBouton("Annuler") : plat::TrBouton("Retour");
    }
    for (int i = 0; i < 2; ++i) {
        const bool montre = i == 0 || deux;
        imgBout[size_t(i)].setVisible(montre);
        lbBout[size_t(i)].setVisible(montre);
        if (noms[i]) lbBout[size_t(i)].setCaption(noms[i]);
    }
    // Alone, the first button is centred: (360 - 112) / 2 = 124.
    const int x0 = deux ? 50 : (largeurFenetre - 112) / 2;
    imgBout[0].Move(x0, imgBout[0].top());
    lbBout[0].Move(x0 + 2, lbBout[0].top());
}

void FrmAmi::Dessine() {
    // Labels past the last row are blanked so that no text from an earlier view stays.
    for (int i = 0; i < lignesMax; ++i) {
        plat::Controle& lb = lbLignes[size_t(i)];
        if (i >= int(lignes_.size())) {
            lb.setCaption("");
            lb.pointeur = plat::Pointeur::Defaut;
            continue;
        }
        const Ligne& l = lignes_[size_t(i)];
        lb.pointeur = l.action || l.champ ? plat::Pointeur::Jeu : plat::Pointeur::Defaut;
        // The field shows where the next character goes while it has the keyboard.
        lb.setCaption(l.champ ? " " + adresse + (i == focus_ ? "_" : "") : l.texte);
        if (l.champ) {
            pctChamp.Move(pctChamp.left(), yLignes + hauteurLigne * i + 1);
            // The selection mark covers the text plus 2 pixels, at most 310 wide.
            const int largeur =
                std::min(largeurLignes - 2, polices().arial975->largeurTexte(" " + adresse) + 2);
            pctChampChoisi.Move(pctChampChoisi.left(), yLignes + hauteurLigne * i + 3, largeur,
                                pctChampChoisi.height());
        }
    }
    const bool champ = mode_ == Mode::rejoindre;
    pctChamp.setVisible(champ);
    // The mark shows only while the address is selected as a whole and is not empty.
    pctChampChoisi.setVisible(champ && champChoisi_ && !adresse.empty());
    pctChoix.setVisible(focus_ >= 0);
    if (focus_ >= 0) pctChoix.Move(pctChoix.left(), yLignes + hauteurLigne * focus_);
    salit();
}

// Moves to the next row with an action or the field, wrapping round; if no other row qualifies, k
// reaches n and the focus stays where it was.
void FrmAmi::Deplace(int pas) {
    if (focus_ < 0) return;
    const int n = int(lignes_.size());
    for (int k = 1; k <= n; ++k) {
        // The double modulo keeps the index positive, as % of a negative number is negative in
        // C++. Example: n = 5, focus 0, pas -1: ((0 - 1) % 5 + 5) % 5 = 4.
        const int i = ((focus_ + pas * k) % n + n) % n;
        if (lignes_[size_t(i)].action || lignes_[size_t(i)].champ) {
            focus_ = i;
            break;
        }
    }
    Dessine();
}

// Enter runs the focused row's action, or joins the typed address from the field; with no such row
// it runs the first button.
void FrmAmi::Active() {
    if (focus_ >= 0 && size_t(focus_) < lignes_.size()) {
        const Ligne& l = lignes_[size_t(focus_)];
        if (l.action) return l.action();
        if (l.champ) return Rejoins(adresse);
    }
    if (boutons_[0]) boutons_[0]();
}

void FrmAmi::Bout_Click(int index) {
    if (index < 0 || index > 1 || !boutons_[size_t(index)]) return;
    // Copy: the handler rebuilds the buttons.
    const auto action = boutons_[size_t(index)];
    action();
}

void FrmAmi::Touche(const plat::AppuiTouche& t) {
    using plat::Touche;
    // Quit and Escape are handled before everything else, whatever the focus.
    if (t.quitter()) return Ferme(Issue::annulee);
    if (t.echap()) {
        // Back to the choice, and from it out of the window.
        if (mode_ == Mode::choix) return Ferme(Issue::annulee);
        return Passe(Mode::choix);
    }
    const bool auChamp = focus_ >= 0 && size_t(focus_) < lignes_.size() && lignes_[size_t(focus_)].champ;
    if (t.entree() && t.seule()) return Active();
    if (t.touche == Touche::Haut || (t.touche == Touche::Tab && t.maj)) return Deplace(-1);
    if (t.touche == Touche::Bas || t.touche == Touche::Tab) return Deplace(1);
    if (mode_ != Mode::rejoindre) return;
    // Ctrl+V works from any row of the join view, because Tape moves the focus to the field.
    if (t.touche == Touche::V && t.ctrl && !t.alt) return Tape(plat::PressePapiers());
    if (!auChamp) return;
    // While the address is selected, Backspace or Delete clears all of it; an arrow drops the
    // selection and keeps the text; Ctrl+U clears it at any time.
    if (champChoisi_ && (t.touche == Touche::Retour || t.touche == Touche::Suppr)) {
        champChoisi_ = false;
        adresse.clear();
        Dessine();
    } else if (t.touche == Touche::Gauche || t.touche == Touche::Droite) {
        champChoisi_ = false;
        Dessine();
    } else if (t.touche == Touche::Retour && !adresse.empty()) {
        adresse.pop_back();
        Dessine();
    } else if (t.touche == Touche::Suppr || (t.touche == Touche::U && t.ctrl)) {
        adresse.clear();
        Dessine();
    }
}

void FrmAmi::Tape(const std::string& texte) {
    if (mode_ != Mode::rejoindre) return;
    // Typing goes to the field wherever the focus was.
    focus_ = int(lignes_.size()) - 1;
    const std::string ajout = Propre(texte);
    if (ajout.empty()) return;
    // Selected text is replaced by the first thing typed, then the selection is gone.
    if (std::exchange(champChoisi_, false)) adresse.clear();
    adresse += ajout;
    // Example: 250 characters plus a pasted 10 keeps the first 255.
    if (adresse.size() > longueurChampMax) adresse.resize(longueurChampMax);
    Dessine();
}

void FrmAmi::Rejoins(const std::string& texte) {
    // An address that does not read closes the window with invalide and keeps the text in
    // adresseRefusee.
    const auto a = plat::LitAdresse(texte, portParDefaut);
    if (!a) {
        adresseRefusee = texte;
        return Ferme(Issue::invalide);
    }
    adresse = texte;
    // The search for announced games stops once a join starts.
    recherche_.reset();
    TraceAmi(TexteAvec(plat::Tr("connexion à %s"), {plat::TexteAdresse(*a)}));
    ami = Ami::Rejoint(*a);
    mode_ = Mode::connexion;
    // As with waiting, a join that is already settled goes straight to Suit.
    if (ami->reprise() || ami->etat() != Ami::Etat::attente) return Suit();
    ami->surChangement = [this] { Suit(); };
    Construit();
    Dessine();
}

// Closes on a live or resumed connection (ami) or a finished one (echec); while still waiting the
// window stays open. The callback is detached first so no further change reaches the window.
void FrmAmi::Suit() {
    if (!ami) return;
    if (ami->reprise() || ami->etat() == Ami::Etat::enLigne) {
        ami->surChangement = nullptr;
        Ferme(Issue::ami);
    } else if (ami->etat() == Ami::Etat::finie) {
        ami->surChangement = nullptr;
        Ferme(Issue::echec);
    }
}

}  // namespace vorn
