#include "game/Registration.h"

#include "platform/Registry.h"

namespace game {

void registerLevels(hp::Registry& registry) {
    (void)registry;
}

} // namespace game
