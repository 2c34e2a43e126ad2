#include "shell/Menu.h"

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Services.h"
#include "platform/objects/Components.h"
#include "platform/objects/GameObject.h"
#include "shell/Vocabulary.h"

namespace game {

void Menu::start() {
    escape_ = engine().input().key("Escape");
    escapes_ = engine().input().pressCount(escape_);
    // A button that leads nowhere is worse than none.
    if (settings().storePage.empty())
        if (hp::GameObject* button = moreGamesButton.get()) button->setActive(false);
    HideMoreGamesNote();
}

void Menu::update() {
    // Held, not pressed: the panel comes back every frame the key stays down, and only
    // the panel's own controls hide it again. A tap let go before this frame counts too.
    const unsigned escapes = engine().input().pressCount(escape_);
    const bool tapped = escapes != escapes_;
    escapes_ = escapes;
    if (engine().input().keyHeld(escape_) || tapped)
        if (hp::GameObject* panel = ExitPanel.get()) panel->setActive(true);
    if (listening_ && services().app().browserFailed()) showNoBrowser();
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
// browser, so nothing the player types can reach a shell. A press that opens nothing says
// so on the screen: a child pressing again and again sees why nothing happens.
void Menu::OnMoreGames() {
    const std::string& page = settings().storePage;
    if (page.empty()) return;
    // The launcher may still give up after it has started: listen for a while.
    listening_ = services().app().openWebAddress(page);
    if (!listening_) showNoBrowser();
}

void Menu::showNoBrowser() {
    listening_ = false;
    hp::UiElement* note = moreGamesNote.get();
    if (!note) return;
    hp::setPhrase(*note, noBrowserNote, {settings().storePage});
    note->visible = true;
    invoke("HideMoreGamesNote", noteSeconds);
}

void Menu::HideMoreGamesNote() {
    if (hp::UiElement* note = moreGamesNote.get()) note->visible = false;
}

void Menu::describe(hp::ClassBuilder<Menu>& c) {
    c.field("ExitPanel", &Menu::ExitPanel)
        .field("moreGamesButton", &Menu::moreGamesButton)
        .field("moreGamesNote", &Menu::moreGamesNote)
        .field("noteSeconds", &Menu::noteSeconds, hp::FieldRange{0, 60})
        .field("noBrowserNote", &Menu::noBrowserNote)
        .method("OnPlay", &Menu::OnPlay)
        .method("OnHelp", &Menu::OnHelp)
        .method("OnCredit", &Menu::OnCredit)
        .method("OnInfo", &Menu::OnInfo)
        .method("OnLoadLevel", &Menu::OnLoadLevel)
        .method("OnExit", &Menu::OnExit)
        .method("OnMoreGames", &Menu::OnMoreGames)
        .method("HideMoreGamesNote", &Menu::HideMoreGamesNote);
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
