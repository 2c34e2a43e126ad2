#include "game/Registration.h"

#include "platform/Registry.h"

namespace game {

void registerStore(hp::Registry& registry) {
    (void)registry;
}

} // namespace game
