#include "game/Registration.h"

#include "platform/Registry.h"

namespace game {

void registerCreatures(hp::Registry& registry) {
    (void)registry;
}

} // namespace game
