#include "game/Registration.h"

#include "platform/Registry.h"

namespace game {

void registerScenery(hp::Registry& registry) {
    (void)registry;
}

} // namespace game
