/*
 * Adds the player's behaviours to the given registry, each under a name written as a string, so
 * renaming a class here does not change the name it is registered by.
 */
#include "game/Registration.h"

#include "platform/objects/Registry.h"
#include "player/DuckCollider.h"
#include "player/Followers.h"
#include "player/PlayerHealth.h"
#include "player/PlayerMovement.h"
#include "player/PlayerMovement1.h"
#include "player/Shulo_Trigger.h"

namespace game {

void registerPlayer(hp::Registry& registry) {
    registry.add<PlayerMovement>("PlayerMovement");
    registry.add<PlayerMovement1>("PlayerMovement1");
    registry.add<DuckCollider>("DuckCollider");
    registry.add<PlayerHealth>("PlayerHealth");
    registry.add<CameraFollow>("CameraFollow");
    registry.add<PlayerFollow>("PlayerFollow");
    registry.add<Shulo_Trigger>("Shulo_Trigger");
}

} // namespace game
