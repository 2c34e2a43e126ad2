#pragma once

#include "platform/objects/Registry.h"
#include "player/GirlParameters.h"

namespace game {

// The running player's controls: a fixed step right per physics step while forward is
// held, a one-step upward push for a jump that counts as over 1.2 s later by time alone,
// and a duck that stops the run. isWalking is the game's "the player advances" signal.
class PlayerMovement final : public hp::Behaviour {
  public:
    float speed = 0;     // world units per physics step
    float jumpSpeed = 0; // the jump pushes with jumpSpeed x 50 for one step
    hp::SoundRef JumpSound;
    hp::SoundRef CoinSound;
    hp::SoundRef HitSound;

    bool isWalking = false;
    bool hasJumped = false;
    bool hasDucked = false;

    // How long a jump blocks the next one, in seconds of scaled time.
    static constexpr float kJumpDuration = 1.2f;
    static constexpr float kJumpForcePerSpeed = 50;

    void ForwardPressed() { isWalking = true; }
    void ForwardReleased() { isWalking = false; }
    void JumpPressed();
    void DuckPressed();
    void DuckReleased() { hasDucked = false; }

    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(hp::GameObject& other) override;

    static void describe(hp::ClassBuilder<PlayerMovement>& c);

  private:
    hp::Sequence GroundInvoke();

    hp::RigidBody* rb = nullptr;
    hp::Animator* anim = nullptr;
    GirlParameters look;
    hp::AudioSource* audioSource = nullptr;
};

} // namespace game
