/*
 * Fills one registry by running each subsystem's list in turn; a new subsystem's list must be
 * called here too.
 */
#include "game/Registration.h"

#include "platform/objects/Registry.h"

namespace game {

void registerAll(hp::Registry& registry) {
    registerShell(registry);
    registerPlayer(registry);
    registerLevels(registry);
    registerCreatures(registry);
    registerPickups(registry);
    registerScenery(registry);
    registerStore(registry);
    registerInterface(registry);
}

} // namespace game
