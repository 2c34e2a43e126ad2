/*
 * Describes level 17 for the shared CollectDirector, with a honey counter and four spawn rows.
 */
#include "levels/GMLevel17.h"

#include "levels/CollectDirector.ipp"

namespace game {

using namespace levels;

template <> struct levels::Level<GMLevel17> {
    using L = GMLevel17;
    // The creature1 row leaves its single template empty and names the ObstaclePrefab list in its
    // last part instead, together with the index member z.
    static constexpr LevelSpec<L, decltype(L::HoneyCount)> spec{
        .number = 17,
        .counter = &L::HoneyCount,
        .itemText = {"honeyText", &L::honeyText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"heart", 15, 20, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
        {"creature1", 7, 7, {}, Where::Point, {"GroundPoint", &L::GroundPoint}, 0, {{"ObstaclePrefab", &L::ObstaclePrefab}, 3, {"z", &L::z}}},
        {"honeyspawn", 3, 3, {"HoneyFruitPrefab", &L::HoneyFruitPrefab}, Where::RandomPoint},
    };
    // clang-format on
};

template class levels::CollectDirector<GMLevel17>;

} // namespace game
