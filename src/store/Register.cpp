/*
 * Registers the store behaviour under the name "Store".
 */
#include "game/Registration.h"

#include "platform/objects/Registry.h"
#include "store/Store.h"

namespace game {

void registerStore(hp::Registry& registry) {
    registry.add<Store>("Store");
}

} // namespace game
