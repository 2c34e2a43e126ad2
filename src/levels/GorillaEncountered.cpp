/*
 * Runs the gorilla's toll: entering the trigger stops the player and shows the prompt, and the two
 * button methods settle it. Yes takes one coin and gives movement back; No, or Yes without a coin,
 * shows the game-over panel. The flag once keeps the prompt from opening again until update has
 * counted the guard time.
 */
#include "levels/GorillaEncountered.h"

#include "levels/GMLevel1.h"
#include "levels/Panels.h"
#include "player/PlayerMovement.h"
#include "shell/PauseMenu.h"
#include "shell/Vocabulary.h"

#include "platform/objects/GameObject.h"

namespace game {

namespace {
constexpr float kPromptGuardSeconds = 10;

void setMovement(hp::GameObject& player, bool on) {
    if (auto* movement = player.getBehaviour<PlayerMovement>()) movement->setEnabled(on);
}
} // namespace

// The name, not the tag: only the object named "Player" meets the gorilla.
void GorillaEncountered::onTriggerEnter(hp::GameObject& other) {
    if (once) return;
    if (other.name() != kPlayerName) return;
    // Past the level end she has won: no toll may cover the panel's way on.
    if (PauseMenu::finishedOn(findWithTag(tag::Canvas))) return;
    setMovement(other, false);
    levels::setShown(GorillaCanvas, true);
    once = true;
}

void GorillaEncountered::update() {
    // The guard runs from the showing of the prompt, not from the answer; the timer returns to 0
    // on the first update after it ends.
    if (once) {
        timmer += deltaTime();
        if (timmer > kPromptGuardSeconds) once = false;
    } else {
        timmer = 0;
    }
}

void GorillaEncountered::YesPressed() {
    // With 1 coin the toll is paid and 0 remain; with 0 the answer counts as No.
    if (GMLevel1::coinCounter < 1) {
        NoPressed();
        return;
    }
    GMLevel1::coinCounter -= 1;
    levels::setShown(GorillaCanvas, false);
    player = hp::ObjectRef(find(kPlayerName));
    if (hp::GameObject* p = player.get()) setMovement(*p, true);
}

void GorillaEncountered::NoPressed() {
    levels::setShown(GorillaCanvas, false);
    levels::setShown(GameOverPanel, true);
}

void GorillaEncountered::describe(hp::ClassBuilder<GorillaEncountered>& c) {
    c.field("GorillaCanvas", &GorillaEncountered::GorillaCanvas)
        .field("GameOverPanel", &GorillaEncountered::GameOverPanel)
        .method("YesPressed", &GorillaEncountered::YesPressed)
        .method("NoPressed", &GorillaEncountered::NoPressed);
}

} // namespace game
