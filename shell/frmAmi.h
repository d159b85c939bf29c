// The window that finds a friend over the network, opened by COMBAT with the selector on "Un ami, en réseau":
// wait for one (this machine's addresses, the port, the game's code) or join one (an address typed or pasted,
// or a game announced on the local network). The message dialog's look, owned by the board, modal, and every
// action by keys as well as by clicks.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ami.h"
#include "platform/dnssd.h"
#include "platform/forme.h"

namespace vorn {

class FrmAmi : public plat::Forme {
  public:
    enum class Mode { choix, attente, rejoindre, connexion };
    // How the window closed: cancelled; a friend greeted (or a battle taken up from the disk) in ami; the
    // wait or the attempt failed (ami says why); an address the field cannot take (adresseRefusee).
    enum class Issue { annulee, ami, echec, invalide };

    // The field starts with the last address typed.
    FrmAmi(Mode depart, std::string adresse);
    ~FrmAmi() override;

    Mode mode() const { return mode_; }
    Issue issue = Issue::annulee;
    std::unique_ptr<Ami> ami;
    std::string adresse;
    std::string adresseRefusee;

    // Rows of text, the one with the keyboard's focus framed; the field is a row of its own.
    static constexpr int lignesMax = 9;
    plat::Controle lbTitre, pctChoix, pctChamp, pctChampChoisi;
    // The field's text is selected, as a field's is when it takes the keyboard: what is typed replaces it.
    bool champChoisi() const { return champChoisi_; }
    std::array<plat::Controle, lignesMax> lbLignes;
    std::array<plat::Controle, 2> imgBout, lbBout;
    // The row with the focus (-1: none can take it).
    int focus() const { return focus_; }
    // The games announced on the local network, as listed.
    const std::vector<plat::PartieAnnoncee>& annoncees() const { return annoncees_; }

    void Passe(Mode m);
    void Bout_Click(int index);

  private:
    struct Ligne {
        std::string texte;
        std::function<void()> action{};  // none: a row of text only
        bool champ = false;
    };
    void Construit();
    void Dessine();
    void Deplace(int pas);
    void Active();
    void Touche(const plat::AppuiTouche& t);
    void Tape(const std::string& texte);
    void Rejoins(const std::string& texte);
    void Suit();
    void Ferme(Issue i);

    Mode mode_ = Mode::choix;
    bool champChoisi_ = false;
    std::vector<Ligne> lignes_;
    int focus_ = -1;
    std::vector<plat::PartieAnnoncee> annoncees_;
    std::unique_ptr<plat::Recherche> recherche_;
    std::array<std::function<void()>, 2> boutons_;
};

extern FrmAmi* frmAmi;

// The port "Attendre un ami" listens on: the default one, or QUELVORN_PORT's when it is a valid port (a
// machine where the default one is taken; 0, any free port, for the tests).
uint16_t PortAttente();

}  // namespace vorn
