#pragma once

#include "platform/objects/Components.h"
#include "platform/objects/Registry.h"

namespace game {

class PlayerMovement;

// The player's health between 0 and 1, drawn as the fill of a bar; an empty bar ends the
// run. Contacts reach it through Shulo_Trigger, which applies the amounts held here.
class PlayerHealth final : public hp::Behaviour {
  public:
    hp::ComponentRef<hp::UiElement> HealthBar;
    // Not clamped: the bar shows the clamped value. Without a bar the run starts full.
    float HealthAmount = kFull;
    hp::ObjectRef gameover; // looked up by its tag at start when not set
    float obstacleDamageAmount = 0.05f;
    float enemyDamageAmount = 0.1f;

    static constexpr float kFull = 1.0f;
    // Deadly ground empties a full bar at once.
    static constexpr float kKillPlatformDamage = 1.0f;

    void Take_Damage_From_Level1_Obstacle() { HealthAmount -= obstacleDamageAmount; }
    void Take_Damage_From_Level1_Enemy() { HealthAmount -= enemyDamageAmount; }
    void Take_Damage_From_Level1_KillPlatform() { HealthAmount -= kKillPlatformDamage; }
    void Take_Damage_From_Level2_Obstacle() { HealthAmount -= obstacleDamageAmount; }
    void Take_Damage_From_Level2_Enemy() { HealthAmount -= enemyDamageAmount; }
    void RefilHealth() { HealthAmount = kFull; }

    void start() override;
    void update() override;

    static void describe(hp::ClassBuilder<PlayerHealth>& c);

  private:
    PlayerMovement* playerMove = nullptr; // on our own object; none with the standing controls
    hp::ObjectRef canvas;                 // its pause menu knows when the level is won
};

} // namespace game
