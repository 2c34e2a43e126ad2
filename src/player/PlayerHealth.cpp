#include "player/PlayerHealth.h"

#include "platform/objects/GameObject.h"
#include "player/PlayerMovement.h"
#include "shell/PauseMenu.h"
#include "shell/Vocabulary.h"

#include <algorithm>

namespace game {

void PlayerHealth::start() {
    if (!gameover) {
        if (hp::GameObject* panel = findWithTag(tag::GameOver)) gameover = panel->ref();
    }
    // The bar as authored sets the starting health.
    if (hp::UiElement* bar = HealthBar.get()) HealthAmount = bar->fillAmount;
    playerMove = gameObject().getBehaviour<PlayerMovement>();
    if (hp::GameObject* root = findWithTag(tag::Canvas)) canvas = root->ref();
}

void PlayerHealth::update() {
    const float fill = std::clamp(HealthAmount, 0.0f, 1.0f);
    if (hp::UiElement* bar = HealthBar.get()) bar->fillAmount = fill;
    // Once the level end has shown, the game-over panel would cover its way on.
    if (fill > 0 || PauseMenu::finishedOn(canvas)) return;
    // The run is over; nothing here ever leaves this state, so it is simply repeated.
    if (playerMove) playerMove->setEnabled(false);
    if (hp::GameObject* panel = gameover.get()) panel->setActive(true);
}

void PlayerHealth::describe(hp::ClassBuilder<PlayerHealth>& c) {
    c.field("HealthBar", &PlayerHealth::HealthBar)
        .field("gameover", &PlayerHealth::gameover)
        .field("obstacleDamageAmount", &PlayerHealth::obstacleDamageAmount)
        .field("enemyDamageAmount", &PlayerHealth::enemyDamageAmount)
        .method("Take_Damage_From_Level1_Obstacle", &PlayerHealth::Take_Damage_From_Level1_Obstacle)
        .method("Take_Damage_From_Level1_Enemy", &PlayerHealth::Take_Damage_From_Level1_Enemy)
        .method("Take_Damage_From_Level1_KillPlatform",
                &PlayerHealth::Take_Damage_From_Level1_KillPlatform)
        .method("Take_Damage_From_Level2_Obstacle", &PlayerHealth::Take_Damage_From_Level2_Obstacle)
        .method("Take_Damage_From_Level2_Enemy", &PlayerHealth::Take_Damage_From_Level2_Enemy)
        .method("RefilHealth", &PlayerHealth::RefilHealth)
        .validate([](const PlayerHealth& h, hp::FieldContext& ctx) {
            // Only an image draws a fill; any other element would hide the player's health.
            const hp::UiElement* bar = h.HealthBar.get();
            // An unset bar passes, and the null test must come first because the message reads the
            // bar's object.
            if (bar && bar->kind != hp::UiKind::Image)
                ctx.error("HealthBar: '" + h.HealthBar.object()->path() +
                          "' is not an image, so it cannot show the health as its fill");
        });
}

} // namespace game
