#pragma once

#include "platform/base/Refs.h"
#include "platform/content/Translations.h"
#include "platform/objects/Registry.h"

namespace game {

// The main menu's buttons, and the back key that offers to leave the game.
class Menu final : public hp::Behaviour {
  public:
    hp::ObjectRef ExitPanel;
    // The More games button, hidden while no page is set; and a label that says so when
    // no browser could open the page, with its address to type in.
    hp::ObjectRef moreGamesButton;
    hp::ComponentRef<hp::UiElement> moreGamesNote;
    float noteSeconds = 6;
    // TRANSLATORS: %s is the game's web address.
    std::string noBrowserNote = hp::N_("No web browser could be opened here. Our page is at %s");

    void start() override;
    void update() override;

    void OnPlay();
    void OnHelp();
    void OnCredit();
    void OnInfo();
    void OnLoadLevel();
    void OnExit();
    void OnMoreGames();
    void HideMoreGamesNote();

    static void describe(hp::ClassBuilder<Menu>& c);

  private:
    void showNoBrowser();

    bool listening_ = false; // a page was handed to the browser: did it open?
    int escape_ = -1;        // Input's id for Escape
    unsigned escapes_ = 0;   // Escape presses seen by the last update
};

// Two behaviours with the same effect; the help, credits and info screens use either.
class GoToMainMenu final : public hp::Behaviour {
  public:
    void GotoMainMenu();
    static void describe(hp::ClassBuilder<GoToMainMenu>& c);
};

class GOTOMM final : public hp::Behaviour {
  public:
    void GoToMainmenu();
    static void describe(hp::ClassBuilder<GOTOMM>& c);
};

} // namespace game
