/*
 * Supplies what the shared collect-level code needs for level 4: a spec, a spawn schedule and the
 * built director. The pickups in LevelItems.h raise the same static mashroomCount that the spec
 * points to. The bee and creature rows share beePoint, so moving that object moves both.
 */
#include "levels/GMLevel4.h"

#include "levels/CollectDirector.ipp"

namespace game {

using namespace levels;

template <> struct levels::Level<GMLevel4> {
    using L = GMLevel4;
    static constexpr LevelSpec<L, decltype(L::mashroomCount)> spec{
        .number = 4,
        .counter = &L::mashroomCount,
        .randomPoints = 2,
        .portal = {"portalPrefab", &L::portalPrefab},
        .itemText = {"mashroomText", &L::mashroomText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"mashroom", 5, 5, {"mashroomPrefab", &L::mashroomPrefab}, Where::RandomPoint},
        {"heart", 15, 20, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
        {"snake", 4, 4, {"snakePrefab", &L::snakePrefab}, Where::Point, {"snakePoint", &L::snakePoint}},
        {"bee", 6, 6, {"beePrefab", &L::beePrefab}, Where::Point, {"beePoint", &L::beePoint}},
        {"creature", 8, 8, {"flyingCreaturePrefab", &L::flyingCreaturePrefab}, Where::Point, {"beePoint", &L::beePoint}},
    };
    // clang-format on
};

// Has to follow the Level specialisation, because a template cannot be specialised after a use has
// instantiated it.
template class levels::CollectDirector<GMLevel4>;

} // namespace game
