/*
 * Adds the scenery behaviours to the given registry by name, including the three from CleanUp.h;
 * Nothing is registered as well, though it overrides no event.
 */
#include "game/Registration.h"

#include "platform/objects/Registry.h"
#include "scenery/BGLooper.h"
#include "scenery/BackgroundScroller.h"
#include "scenery/CleanUp.h"
#include "scenery/Level3GroundLooper.h"

namespace game {

void registerScenery(hp::Registry& registry) {
    registry.add<BGLooper>("BGLooper");
    registry.add<BackgroundScroller>("BackgroundScroller");
    registry.add<Level3GroundLooper>("Level3GroundLooper");
    registry.add<AutoDestruct>("AutoDestruct");
    registry.add<Destroyer>("Destroyer");
    registry.add<Nothing>("Nothing");
}

} // namespace game
