/*
 * Describes level 3 for the shared CollectDirector, with water fruit as the counted item and four
 * spawn rows.
 */
#include "levels/GMLevel3.h"

#include "levels/CollectDirector.ipp"

namespace game {

using namespace levels;

template <> struct levels::Level<GMLevel3> {
    using L = GMLevel3;
    // Points, portal and portalPoint are given explicitly because this class calls those members
    // coin, portalPrefab and levelEnd. Designated initializers must keep the declaration order of
    // LevelSpec's fields.
    static constexpr LevelSpec<L, decltype(L::waterFruitCount)> spec{
        .number = 3,
        .counter = &L::waterFruitCount,
        .points = {"coin", &L::coin},
        .portal = {"portalPrefab", &L::portalPrefab},
        .portalPoint = {"levelEnd", &L::levelEnd},
        .itemText = {"waterFruitText", &L::waterFruitText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"Coins", 1, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"WaterFruit", 2, 5, {"waterFruitPrefab", &L::waterFruitPrefab}, Where::RandomPoint},
        {"Bee", 3, 3, {"beePrefab", &L::beePrefab}, Where::Point, {"beePoint", &L::beePoint}},
        {"Heart", 20, 30, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
    };
    // clang-format on
};

template class levels::CollectDirector<GMLevel3>;

} // namespace game
