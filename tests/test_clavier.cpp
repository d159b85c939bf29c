// The keyboard: keys as the layout prints them, the window that takes them, and each key doing what its
// mouse counterpart does in the message dialog and the game window (the menu's keys: test_menu.cpp; the port
// dialog's: test_campagneCarte.cpp).
#include <SDL.h>

#include <algorithm>

#include "tests/harnais.h"

namespace vorn::test {
namespace {

using plat::Lettre;
using plat::Touche;

// A key event exactly as SDL gives it: the layout's key code and the key's place on the keyboard.
void PousseBrut(const plat::Forme& f, SDL_Keycode code, SDL_Scancode position, Uint16 mod = 0,
                bool repetition = false) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.windowID = f.idFenetre();
    ev.key.state = SDL_PRESSED;
    ev.key.repeat = repetition;
    ev.key.keysym.sym = code;
    ev.key.keysym.scancode = position;
    ev.key.keysym.mod = mod;
    SDL_PushEvent(&ev);
}

class Clavier : public ::testing::Test {
  protected:
    void SetUp() override {
        InitialiseSansEcran();
        plat::UtiliseHorlogeVirtuelle(100.0);
        plat::DefinitLimiteAttente(3600);
    }
    void TearDown() override { plat::DefinitJoueur({}); }
};

TEST_F(Clavier, LettersFollowThePrintedKeyDigitsTheirPlaceOnTheTopRowOrTheKeypad) {
    plat::Forme f(100, 100);
    std::vector<plat::AppuiTouche> recus;
    f.KeyDown = [&](const plat::AppuiTouche& t) { recus.push_back(t); };
    f.Show();
    plat::DoEvents();
    const struct {
        const char* nom;
        SDL_Keycode code;
        SDL_Scancode position;
        Uint16 mod;
        Touche attendue;
        int chiffre;
    } cas[] = {
        // AZERTY: A, Q and M where a US keyboard has Q, A and the semicolon.
        {"AZERTY a", SDLK_a, SDL_SCANCODE_Q, 0, Touche::A, -1},
        {"AZERTY q", SDLK_q, SDL_SCANCODE_A, 0, Touche::Q, -1},
        {"AZERTY m", SDLK_m, SDL_SCANCODE_SEMICOLON, 0, Touche::M, -1},
        {"AZERTY z", SDLK_z, SDL_SCANCODE_W, 0, Touche::Z, -1},
        // AZERTY's unshifted top row: & é " ' ( - è _ ç à.
        {"AZERTY &", SDLK_AMPERSAND, SDL_SCANCODE_1, 0, Touche::Chiffre1, 1},
        {"AZERTY é", 0xE9, SDL_SCANCODE_2, 0, Touche::Chiffre2, 2},
        {"AZERTY -", SDLK_MINUS, SDL_SCANCODE_6, 0, Touche::Chiffre6, 6},
        {"AZERTY _", SDLK_UNDERSCORE, SDL_SCANCODE_8, 0, Touche::Chiffre8, 8},
        {"AZERTY à", 0xE0, SDL_SCANCODE_0, 0, Touche::Chiffre0, 0},
        {"US 5", SDLK_5, SDL_SCANCODE_5, 0, Touche::Chiffre5, 5},
        // The keypad whatever NumLock: without it, its 7 names itself Home.
        {"pavé 7 sans verr. num.", SDLK_HOME, SDL_SCANCODE_KP_7, 0, Touche::Pave7, 7},
        {"pavé 3", SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NUM, Touche::Pave3, 3},
        {"pavé 0", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM, Touche::Pave0, 0},
        {"Entrée du pavé", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, Touche::PaveEntree, -1},
        {"Entrée", SDLK_RETURN, SDL_SCANCODE_RETURN, 0, Touche::Entree, -1},
        {"Échap", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, Touche::Echap, -1},
        {"flèche haut", SDLK_UP, SDL_SCANCODE_UP, 0, Touche::Haut, -1},
        {"F5", SDLK_F5, SDL_SCANCODE_F5, 0, Touche::F5, -1},
        // A layout without Latin letters: the US letter of the place.
        {"russe й", 0x439, SDL_SCANCODE_Q, 0, Touche::Q, -1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        recus.clear();
        PousseBrut(f, c.code, c.position, c.mod);
        plat::DoEvents();
        ASSERT_EQ(recus.size(), 1u);
        EXPECT_EQ(recus[0].touche, c.attendue);
        EXPECT_EQ(recus[0].chiffre(), c.chiffre);
        EXPECT_FALSE(recus[0].ctrl || recus[0].maj || recus[0].alt || recus[0].repetition);
    }
    // Keys the game has no use for reach nobody.
    recus.clear();
    PousseBrut(f, SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK);
    PousseBrut(f, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT);
    plat::DoEvents();
    EXPECT_TRUE(recus.empty());

    // Modifiers and repeats.
    PousseBrut(f, SDLK_q, SDL_SCANCODE_A, KMOD_RCTRL);
    PousseBrut(f, SDLK_q, SDL_SCANCODE_A, KMOD_LALT | KMOD_LCTRL);
    PousseBrut(f, SDLK_c, SDL_SCANCODE_C, KMOD_LSHIFT | KMOD_CAPS);
    PousseBrut(f, SDLK_DOWN, SDL_SCANCODE_DOWN, 0, true);
    plat::DoEvents();
    ASSERT_EQ(recus.size(), 4u);
    EXPECT_TRUE(recus[0].quitter());
    EXPECT_FALSE(recus[0].seule());
    EXPECT_FALSE(recus[1].quitter());
    EXPECT_TRUE(recus[2].maj && recus[2].seule());
    EXPECT_EQ(recus[2].touche, plat::Lettre('c'));
    EXPECT_TRUE(recus[3].repetition);
}

TEST_F(Clavier, ModalWindowTakesEveryKeyOtherwiseOnlyTheWindowNamed) {
    plat::Forme a(100, 100), b(100, 100), modale(50, 50);
    std::vector<std::pair<char, Touche>> recus;
    a.KeyDown = [&](const plat::AppuiTouche& t) { recus.emplace_back('a', t.touche); };
    b.KeyDown = [&](const plat::AppuiTouche& t) { recus.emplace_back('b', t.touche); };
    modale.KeyDown = [&](const plat::AppuiTouche& t) {
        recus.emplace_back('m', t.touche);
        if (t.echap()) modale.Hide();
    };
    a.Show();
    b.Show();
    plat::DoEvents();
    plat::PousseTouche(a, Touche::Espace);
    plat::PousseTouche(b, Touche::Entree);
    plat::DoEvents();
    b.Hide();
    plat::PousseTouche(b, Touche::Tab);  // a hidden window takes nothing
    plat::DoEvents();
    bool pousse = false;
    plat::DefinitJoueur([&] {
        if (pousse) return;
        pousse = true;
        plat::PousseTouche(a, Lettre('x'));  // named to the window below: the modal one takes it
        plat::PousseTouche(a, Touche::Echap);
    });
    modale.ShowModal();
    plat::PousseTouche(a, Touche::Haut);
    plat::DoEvents();
    const std::vector<std::pair<char, Touche>> attendus = {{'a', Touche::Espace},
                                                           {'b', Touche::Entree},
                                                           {'m', Touche::X},
                                                           {'m', Touche::Echap},
                                                           {'a', Touche::Haut}};
    EXPECT_EQ(recus, attendus);
}

// ---- The message dialog and the game window.

class PlateauClavier : public Plateau {
  protected:
    // Answers the dialog by a click on button 0 or 1 (or not at all); counts the dialogs shown.
    void Repond(int bouton) {
        vu_ = nullptr;
        plat::DefinitJoueur([this, bouton] {
            if (!MessOuvert() || frmMess == vu_) return;
            vu_ = frmMess;
            ++questions;
            if (bouton >= 0) plat::PousseClic(*frmMess, bouton == 0 ? 86 : 232, 115);
        });
    }
    int questions = 0;

  private:
    const FrmMess* vu_ = nullptr;
};

long Sons(const std::string& son) {
    return std::count_if(plat::SonsJoues().begin(), plat::SonsJoues().end(),
                         [&](const std::string& s) { return s.ends_with(son); });
}

TEST_F(PlateauClavier, MessageDialogEnterAnswersTheFirstButtonEscapeAndCtrlQTheLast) {
    base->Show();
    const struct {
        const char* nom;
        std::vector<std::pair<Touche, bool>> touches;  // key, Ctrl
        bool deuxBoutons;
        bool aLaBase;  // named to the game window below the dialog
        int32_t reponse;
    } cas[] = {
        {"Entrée", {{Touche::Entree, false}}, true, false, 0},
        {"Entrée du pavé", {{Touche::PaveEntree, false}}, true, false, 0},
        {"Échap", {{Touche::Echap, false}}, true, false, 1},
        {"Ctrl+Q", {{Touche::Q, true}}, true, false, 1},
        {"Échap nommée à la fenêtre de jeu", {{Touche::Echap, false}}, true, true, 1},
        {"Q seul ne répond pas", {{Touche::Q, false}, {Touche::Entree, false}}, true, false, 0},
        {"Ctrl+Entrée ne répond pas", {{Touche::Entree, true}, {Touche::Echap, false}}, true, false, 1},
        {"un bouton, Entrée", {{Touche::Entree, false}}, false, false, 0},
        {"un bouton, Échap", {{Touche::Echap, false}}, false, false, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        int vues = 0;
        plat::DefinitJoueur([&] {
            if (!MessOuvert() || vues++) return;
            for (const auto& [t, ctrl] : c.touches)
                plat::PousseTouche(c.aLaBase ? static_cast<plat::Forme&>(*base) : *frmMess, t, ctrl);
        });
        EXPECT_EQ(
            AfficheMess("Voulez-vous vraiment\r\nquitter la partie ?", "Oui", c.deuxBoutons ? "Non" : ""),
            c.reponse);
        EXPECT_EQ(vues, 1) << "Ctrl+Q must not stack a second question";
    }
    // A key held down answers once, by its press: its repeats answer nothing.
    int vues = 0;
    plat::DefinitJoueur([&] {
        if (!MessOuvert()) return;
        if (vues++ == 0)
            plat::PousseRepetition(*frmMess, Touche::Entree);
        else if (vues == 2)
            plat::PousseTouche(*frmMess, Touche::Echap);
    });
    EXPECT_EQ(AfficheMess("Voulez-vous vraiment\r\nquitter la partie ?", "Oui", "Non"), 1);
}

TEST_F(PlateauClavier, EscapeAndCtrlQDoWhatTheQuitControlDoesInEveryState) {
    base->Show();
    struct Issue {
        int32_t etat;
        long sons;
        int questions;
        bool operator==(const Issue&) const = default;
    };
    const auto joue = [&](int32_t etat, int reponse, const std::function<void()>& geste) {
        base->etat = etat;
        plat::SonsJoues().clear();
        questions = 0;
        Repond(reponse);
        geste();
        Attend(0.5);
        return Issue{base->etat, Sons("data0005"), questions};
    };
    const struct {
        const char* nom;
        int32_t etat;
        int reponse;
    } cas[] = {
        {"plateau remis à neuf", Etat::Preparation, 0},
        {"texte en cours", Etat::Occupe, 0},
        {"combat gagné", Etat::Victoire, 0},
        {"flotte perdue", Etat::Defaite, 0},
        {"placement, « Non »", Etat::Placement, 1},
        {"tour du joueur, « Oui »", Etat::TourJoueur, 0},
        {"carte, « Oui »", Etat::Carte, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Issue souris = joue(c.etat, c.reponse, [] { ClicBase(792, 9); });
        EXPECT_EQ(joue(c.etat, c.reponse, [&] { plat::PousseTouche(*base, Touche::Echap); }), souris)
            << "Échap";
        EXPECT_EQ(joue(c.etat, c.reponse, [&] { plat::PousseTouche(*base, Lettre('q'), true); }), souris)
            << "Ctrl+Q";
        // Neither Q alone nor a repeat of Escape (the key still held after the answer) asks anything.
        EXPECT_EQ(joue(c.etat, c.reponse,
                       [&] {
                           plat::PousseTouche(*base, Lettre('q'));
                           plat::PousseRepetition(*base, Touche::Echap);
                       }),
                  (Issue{c.etat, 0, 0}));
    }
}

}  // namespace
}  // namespace vorn::test
