#include "game/Registration.h"

#include "platform/Registry.h"

namespace game {

void registerInterface(hp::Registry& registry) {
    (void)registry;
}

} // namespace game
