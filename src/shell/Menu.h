#pragma once

#include "platform/Refs.h"
#include "platform/Registry.h"

namespace game {

// The main menu's buttons, and the back key that offers to leave the game.
class Menu final : public hp::Behaviour {
  public:
    hp::ObjectRef ExitPanel;

    void start() override;
    void update() override;

    void OnPlay();
    void OnHelp();
    void OnCredit();
    void OnInfo();
    void OnLoadLevel();
    void OnExit();
    void OnMoreGames();

    static void describe(hp::ClassBuilder<Menu>& c);

  private:
    int escape_ = -1;      // Input's id for Escape
    unsigned escapes_ = 0; // Escape presses seen by the last update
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
