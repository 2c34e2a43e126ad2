#pragma once

#include "platform/objects/Registry.h"
#include "player/GirlParameters.h"

namespace game {

// The standing player's controls: the player never moves sideways, forward only tells
// the creatures to hurry; a jump is an impulse that lasts until a platform is touched.
// Its flags are class-wide and outlive the scene.
class PlayerMovement1 final : public hp::Behaviour {
  public:
    static inline bool IsWalking = false;
    static inline bool HasJumped = false; // cleared by a platform contact
    static inline bool HasDucked = false;

    bool InspectorIsWalking = false; // follows the forward button
    bool InspectorHasJumped = false; // jumping and not ducking, every frame
    bool InspectorHasDucked = false; // ducking and not jumping, every frame
    hp::SoundRef JumpSound;
    hp::SoundRef CoinSound;
    hp::SoundRef HitSound;

    static constexpr float kJumpImpulse = 20;

    void ForwardPressed() { InspectorIsWalking = true; }
    void ForwardReleased() { InspectorIsWalking = false; }
    void JumpPressed();
    void DuckPressed() { HasDucked = true; }
    void DuckReleased() { HasDucked = false; }

    void start() override;
    void update() override;
    void onTriggerEnter(hp::GameObject& other) override;

    static void describe(hp::ClassBuilder<PlayerMovement1>& c);

  private:
    hp::RigidBody* Rb = nullptr;
    hp::Animator* Anim = nullptr;
    GirlParameters look;
    hp::AudioSource* aud = nullptr;
};

} // namespace game
