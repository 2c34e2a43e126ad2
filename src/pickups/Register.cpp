/*
 * Registers the coin and heart behaviours and the level items under the names that look them up.
 * Drift itself is not registered, only its two final subclasses.
 */
#include "game/Registration.h"

#include "pickups/CoinTriggerScript.h"
#include "pickups/Drift.h"
#include "pickups/LevelItems.h"
#include "platform/objects/Registry.h"

namespace game {

void registerPickups(hp::Registry& registry) {
    registry.add<CoinMover>("CoinMover");
    registry.add<HeartMover>("HeartMover");
    registry.add<CoinTriggerScript>("CoinTriggerScript");

    // These names are aliases of the LevelItem template, one per table row. Since the row is a
    // template argument, each alias is a distinct type, although all share one body; a new item
    // needs a row, an alias and a line here.
    registry.add<MangoCollisionScript>("MangoCollisionScript");
    registry.add<WaterFruitCollisionScript>("WaterFruitCollisionScript");
    registry.add<MashroomCollisionScript>("MashroomCollisionScript");
    registry.add<MusterdCollisionScript>("MusterdCollisionScript");
    registry.add<PumpkinCollisionDetect>("PumpkinCollisionDetect");
    registry.add<TeaLeafCollisionScript>("TeaLeafCollisionScript");
    registry.add<EggCollisionScript>("EggCollisionScript");
    registry.add<FireFruitCollision>("FireFruitCollision");
    registry.add<SoapCollision>("SoapCollision");
    registry.add<HoneyFruitCollisionScript>("HoneyFruitCollisionScript");
    registry.add<SandeshCollisionScript>("SandeshCollisionScript");
    registry.add<GrassCollisionScript>("GrassCollisionScript");
    registry.add<NutTriggerScript>("NutTriggerScript");
    registry.add<BananaCollisionScript>("BananaCollisionScript");
    registry.add<ShovelTriggerScript>("ShovelTriggerScript");
}

} // namespace game
