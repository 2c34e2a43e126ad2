#include "game/Registration.h"

#include "platform/Registry.h"

namespace game {

void registerShell(hp::Registry& registry) {
    (void)registry;
}

} // namespace game
