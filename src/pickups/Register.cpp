#include "game/Registration.h"

#include "platform/Registry.h"

namespace game {

void registerPickups(hp::Registry& registry) {
    (void)registry;
}

} // namespace game
