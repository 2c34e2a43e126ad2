/*
 * Describes level 9 as constant data and instantiates its director from the shared template. The
 * firefruit row carries one more value than the others; its empty braces hold the place of the
 * fixed point, so that 90 lands in the member after it. The fire-fruit pickup raises
 * firefruitCount and also level 17's HoneyCount.
 */
#include "levels/GMLevel9.h"

#include "levels/CollectDirector.ipp"

namespace game {

using namespace levels;

template <> struct levels::Level<GMLevel9> {
    using L = GMLevel9;
    static constexpr LevelSpec<L, decltype(L::firefruitCount)> spec{
        .number = 9,
        .counter = &L::firefruitCount,
        .itemText = {"fireText", &L::fireText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"firefruit", 5, 5, {"fireFruitPrefab", &L::fireFruitPrefab}, Where::RandomPoint, {}, 90},
        {"heart", 15, 20, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
        {"bird", 7, 7, {"birdPrefab", &L::birdPrefab}, Where::Point, {"beePoint", &L::beePoint}},
        {"monster", 5, 5, {"cartoonMonsterPrefab", &L::cartoonMonsterPrefab}, Where::Point, {"groundPoint", &L::groundPoint}},
        {"creature", 12, 12, {"creature2Prefab", &L::creature2Prefab}, Where::Point, {"beePoint", &L::beePoint}},
    };
    // clang-format on
};

template class levels::CollectDirector<GMLevel9>;

} // namespace game
