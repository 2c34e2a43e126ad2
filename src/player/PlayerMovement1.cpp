/*
 * Turns control state into animator parameters, a jump impulse and sounds, and does not itself
 * move the object forward. IsWalking, HasJumped and HasDucked belong to the class, not to an
 * instance, so a new instance finds them as the last one left them. Each update copies IsWalking
 * from its Inspector field, but derives the other two Inspector fields from the shared flags.
 */
#include "player/PlayerMovement1.h"

#include "platform/objects/GameObject.h"
#include "shell/Vocabulary.h"

namespace game {

void PlayerMovement1::start() {
    Rb = gameObject().body();
    aud = gameObject().audio();
    Anim = gameObject().animator();
    if (Anim) look = GirlParameters::of(*Anim);
    HasJumped = false;
    IsWalking = false;
    // HasDucked is left as it is: a duck held through a scene change is still held.
}

void PlayerMovement1::update() {
    IsWalking = InspectorIsWalking;
    // Each state masks the other: a jump begun during a duck has both flags set, so both
    // parameters are shown as false until one flag clears.
    InspectorHasJumped = HasJumped && !HasDucked;
    InspectorHasDucked = HasDucked && !HasJumped;
    if (Anim) look.show(*Anim, IsWalking, InspectorHasJumped, InspectorHasDucked);
}

void PlayerMovement1::JumpPressed() {
    // Ducking does not block a jump here.
    if (HasJumped) return;
    if (Rb) Rb->addForce({0, kJumpImpulse}, hp::ForceMode::Impulse);
    if (aud) aud->play(JumpSound);
    // Set even without a body or audio source; further presses are ignored until it is cleared.
    HasJumped = true;
}

void PlayerMovement1::onTriggerEnter(hp::GameObject& other) {
    if (!aud) return;
    if (other.compareTag(tag::Pickup)) aud->play(CoinSound);
    if (other.compareTag(tag::Enemy) || other.compareTag(tag::Obstacle)) aud->play(HitSound);
}

void PlayerMovement1::describe(hp::ClassBuilder<PlayerMovement1>& c) {
    c.field("InspectorIsWalking", &PlayerMovement1::InspectorIsWalking)
        .field("InspectorHasJumped", &PlayerMovement1::InspectorHasJumped)
        .field("InspectorHasDucked", &PlayerMovement1::InspectorHasDucked)
        .field("JumpSound", &PlayerMovement1::JumpSound)
        .field("CoinSound", &PlayerMovement1::CoinSound)
        .field("HitSound", &PlayerMovement1::HitSound)
        .method("ForwardPressed", &PlayerMovement1::ForwardPressed)
        .method("ForwardReleased", &PlayerMovement1::ForwardReleased)
        .method("JumpPressed", &PlayerMovement1::JumpPressed)
        .method("DuckPressed", &PlayerMovement1::DuckPressed)
        .method("DuckReleased", &PlayerMovement1::DuckReleased)
        .classState([] {
            // Creating an instance does not reset static flags, so they are cleared here,
            // including the duck that start keeps.
            IsWalking = false;
            HasJumped = false;
            HasDucked = false;
        });
}

} // namespace game
