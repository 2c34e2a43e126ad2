/*
 * Describes level 16 for the shared CollectDirector: a shovel counter and seven spawn rows spread
 * over random and fixed points.
 */
#include "levels/GMLevel16.h"

#include "levels/CollectDirector.ipp"

namespace game {

using namespace levels;

template <> struct levels::Level<GMLevel16> {
    using L = GMLevel16;
    // creature3 and Obstacle share BeePoint1, whereas creature1 uses BeePoint and creature2 uses
    // GroundPoint. Shovel, heart, creature1 and Obstacle have two unequal timing numbers, so
    // swapping a pair changes the schedule.
    static constexpr LevelSpec<L, decltype(L::ShovelCount)> spec{
        .number = 16,
        .counter = &L::ShovelCount,
        .itemText = {"fireText", &L::fireText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"Shovel", 6, 5, {"ShovelPrefab", &L::ShovelPrefab}, Where::RandomPoint},
        {"heart", 10, 12, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
        {"creature1", 3, 7, {"creature1Prefab", &L::creature1Prefab}, Where::Point, {"BeePoint", &L::BeePoint}},
        {"creature2", 5, 5, {"creature2Prefab", &L::creature2Prefab}, Where::Point, {"GroundPoint", &L::GroundPoint}},
        {"creature3", 7, 7, {"creature3Prefab", &L::creature3Prefab}, Where::Point, {"BeePoint1", &L::BeePoint1}},
        {"Obstacle", 4, 5, {"ObstaclePrefab", &L::ObstaclePrefab}, Where::Point, {"BeePoint1", &L::BeePoint1}},
    };
    // clang-format on
};

template class levels::CollectDirector<GMLevel16>;

} // namespace game
