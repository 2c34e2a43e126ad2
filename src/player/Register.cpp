#include "game/Registration.h"

#include "platform/Registry.h"

namespace game {

void registerPlayer(hp::Registry& registry) {
    (void)registry;
}

} // namespace game
