#include "shell/Menu.h"

#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "shell/Vocabulary.h"

namespace game {

void Menu::start() {
    escape_ = engine().input().key("Escape");
    escapes_ = engine().input().pressCount(escape_);
}

void Menu::update() {
    // Held, not pressed: the panel comes back every frame the key stays down, and only
    // the panel's own controls hide it again. A tap let go before this frame counts too.
    const unsigned escapes = engine().input().pressCount(escape_);
    const bool tapped = escapes != escapes_;
    escapes_ = escapes;
    if (engine().input().keyHeld(escape_) || tapped)
        if (hp::GameObject* panel = ExitPanel.get()) panel->setActive(true);
}

void Menu::OnPlay() {
    loadScene(scene::Loading);
}
void Menu::OnHelp() {
    loadScene(scene::Help);
}
void Menu::OnCredit() {
    loadScene(scene::Credits);
}
void Menu::OnInfo() {
    loadScene(scene::Info);
}
void Menu::OnLoadLevel() {
    loadScene(scene::LevelSelect);
}
void Menu::OnExit() {
    services().app().quit();
}

// The address is a setting, and the application only hands https:// addresses to the
// browser, so nothing the player types can reach a shell.
void Menu::OnMoreGames() {
    services().app().openWebAddress(settings().storePage);
}

void Menu::describe(hp::ClassBuilder<Menu>& c) {
    c.field("ExitPanel", &Menu::ExitPanel)
        .method("OnPlay", &Menu::OnPlay)
        .method("OnHelp", &Menu::OnHelp)
        .method("OnCredit", &Menu::OnCredit)
        .method("OnInfo", &Menu::OnInfo)
        .method("OnLoadLevel", &Menu::OnLoadLevel)
        .method("OnExit", &Menu::OnExit)
        .method("OnMoreGames", &Menu::OnMoreGames);
}

// Opening a scene puts the time scale back to 1 in the engine, so these need not.
void GoToMainMenu::GotoMainMenu() {
    loadScene(scene::MainMenu);
}

void GoToMainMenu::describe(hp::ClassBuilder<GoToMainMenu>& c) {
    c.method("GotoMainMenu", &GoToMainMenu::GotoMainMenu);
}

void GOTOMM::GoToMainmenu() {
    loadScene(scene::MainMenu);
}

void GOTOMM::describe(hp::ClassBuilder<GOTOMM>& c) {
    c.method("GoToMainmenu", &GOTOMM::GoToMainmenu);
}

} // namespace game
