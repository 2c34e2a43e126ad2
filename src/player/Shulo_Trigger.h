#pragma once

#include "platform/objects/Registry.h"

namespace game {

class PlayerHealth;

// The player's contact handler: what the player's trigger contacts do, by the tag of the
// object touched. Damage makes the sprite flash red; hearts refill; coins are counted and
// banked; the level end shows the level-end panel.
class Shulo_Trigger final : public hp::Behaviour {
  public:
    int i = 1; // contacts count only while this is 1; level data turns the handler off
    hp::TemplateRef particleSystem; // the coin effect, spawned where the player is

    static constexpr float kFlashSeconds = 0.2f;

    void start() override;
    void onTriggerEnter(hp::GameObject& other) override;

    // Since the scene opened: hits that cost health, and coins banked.
    int hitsTaken() const { return hits_; }
    int coinsTaken() const { return coins_; }

    static void describe(hp::ClassBuilder<Shulo_Trigger>& c);

  private:
    void Damage(float amount);
    hp::Sequence RedChanged();

    PlayerHealth* PHealth = nullptr;
    hp::ObjectRef canvas; // found once; a level without one has no level end here
    hp::Sprite* spriteRenderer = nullptr;
    int hits_ = 0, coins_ = 0;
};

} // namespace game
