/*
 * Makes the level behaviours known to the registry under fixed names. Builder looks classes up by
 * such names when it binds button calls, so a name must stay in step with the data that uses it.
 * The directors of levels 2 to 18 come in through LevelDirectors.h; those of levels 1 and 19 have
 * their own includes.
 */
#include "game/Registration.h"

#include "levels/CountEvents.h"
#include "levels/GMLevel1.h"
#include "levels/GMLevel19.h"
#include "levels/GorillaEncountered.h"
#include "levels/Level17Triggering.h"
#include "levels/LevelDirectors.h"
#include "levels/LevelEnder.h"

#include "platform/objects/Registry.h"

namespace game {

// Each string equals its C++ class name. Renaming a class therefore leaves its registered name as
// it was, unless the string is changed too.
void registerLevels(hp::Registry& registry) {
    registry.add<GMLevel1>("GMLevel1");
    registry.add<GMLevel2>("GMLevel2");
    registry.add<GMLevel3>("GMLevel3");
    registry.add<GMLevel4>("GMLevel4");
    registry.add<GMLevel5>("GMLevel5");
    registry.add<GMLevel6>("GMLevel6");
    registry.add<GMLevel7>("GMLevel7");
    registry.add<GMLevel8>("GMLevel8");
    registry.add<GMLevel9>("GMLevel9");
    registry.add<GMLevel10>("GMLevel10");
    registry.add<GMLevel11>("GMLevel11");
    registry.add<GMLevel12>("GMLevel12");
    registry.add<GMLevel13>("GMLevel13");
    registry.add<GMLevel14>("GMLevel14");
    registry.add<GMLevel15>("GMLevel15");
    registry.add<GMLevel16>("GMLevel16");
    registry.add<GMLevel17>("GMLevel17");
    registry.add<GMLevel18>("GMLevel18");
    registry.add<GMLevel19>("GMLevel19");
    registry.add<CountEventCow>("CountEventCow");
    registry.add<CountEventScript>("CountEventScript");
    registry.add<CowLevel>("CowLevel");
    registry.add<HorseLevel>("HorseLevel");
    registry.add<GorillaEncountered>("GorillaEncountered");
    registry.add<Level17Triggering>("Level17Triggering");
    registry.add<LevelEnder>("LevelEnder");
    registry.add<PortalMove>("PortalMove");
}

} // namespace game
