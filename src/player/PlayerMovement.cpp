#include "player/PlayerMovement.h"

#include "platform/objects/GameObject.h"
#include "shell/Vocabulary.h"

namespace game {

void PlayerMovement::start() {
    audioSource = gameObject().audio();
    rb = gameObject().body();
    anim = gameObject().animator();
    if (anim) look = GirlParameters::of(*anim);
    isWalking = false;
    hasJumped = false;
}

void PlayerMovement::fixedUpdate() {
    if (anim) look.show(*anim, isWalking, hasJumped, hasDucked);
    // Per step, not per second: physics steps stop with the time scale, so does the run.
    if (isWalking && !hasDucked) gameObject().translate({speed, 0});
}

// Switched off (the run is over, a prompt is open) she stands: the buttons do nothing.
void PlayerMovement::JumpPressed() {
    if (!enabled() || hasJumped || hasDucked) return;
    // A force, not an impulse: the body gains jumpSpeed x 50 x step / mass upwards.
    if (rb) rb->addForce({0, jumpSpeed * kJumpForcePerSpeed}, hp::ForceMode::Force);
    if (audioSource) audioSource->play(JumpSound);
    // Landing is never detected: the jump ends by time alone.
    startSequence(GroundInvoke());
    hasJumped = true;
}

hp::Sequence PlayerMovement::GroundInvoke() {
    co_await hp::wait(kJumpDuration);
    hasJumped = false;
}

void PlayerMovement::DuckPressed() {
    if (!enabled() || hasJumped || hasDucked) return;
    isWalking = false;
    hasDucked = true;
}

void PlayerMovement::onCollisionEnter(hp::GameObject& other) {
    if (!audioSource) return;
    if (other.compareTag(tag::Pickup)) audioSource->play(CoinSound);
    if (other.compareTag(tag::Enemy) || other.compareTag(tag::Obstacle))
        audioSource->play(HitSound);
}

void PlayerMovement::describe(hp::ClassBuilder<PlayerMovement>& c) {
    c.field("speed", &PlayerMovement::speed, hp::FieldRange{0, 1})
        .field("jumpSpeed", &PlayerMovement::jumpSpeed, hp::FieldRange{0, 100})
        .field("JumpSound", &PlayerMovement::JumpSound)
        .field("CoinSound", &PlayerMovement::CoinSound)
        .field("HitSound", &PlayerMovement::HitSound)
        .method("ForwardPressed", &PlayerMovement::ForwardPressed)
        .method("ForwardReleased", &PlayerMovement::ForwardReleased)
        .method("JumpPressed", &PlayerMovement::JumpPressed)
        .method("DuckPressed", &PlayerMovement::DuckPressed)
        .method("DuckReleased", &PlayerMovement::DuckReleased);
}

} // namespace game
