/*
 * Clears a static flag of PlayerMovement1 when the touching object carries the player's tag.
 */
#include "creatures/PlatformScript.h"

#include "player/PlayerMovement1.h"
#include "shell/Vocabulary.h"

namespace game {

void PlatformScript::allowJump(const hp::GameObject& other) {
    if (other.compareTag(tag::Player)) PlayerMovement1::HasJumped = false;
}

} // namespace game
