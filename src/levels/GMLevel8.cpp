/*
 * Describes level 8 as constant data and instantiates its director from the shared template. The
 * two numbers of a row need not match or rise: Bird has 6 and 5, OrangeMonster 12 and 5.
 */
#include "levels/GMLevel8.h"

#include "levels/CollectDirector.ipp"

namespace game {

using namespace levels;

// A full specialisation takes nothing from the primary template, so whatever the director reads
// from Level must be declared in here.
template <> struct levels::Level<GMLevel8> {
    using L = GMLevel8;
    static constexpr LevelSpec<L, decltype(L::eggCount)> spec{
        .number = 8,
        .counter = &L::eggCount,
        .itemText = {"eggText", &L::eggText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"Egg", 5, 5, {"eggPrefab", &L::eggPrefab}, Where::RandomPoint},
        {"heart", 15, 15, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
        {"Bird", 6, 5, {"birdPrefab", &L::birdPrefab}, Where::Point, {"beePoint", &L::beePoint}},
        {"earthworm", 5, 5, {"earthWormPrefab", &L::earthWormPrefab}, Where::Point, {"groundPoint", &L::groundPoint}},
        {"OrangeMonster", 12, 5, {"orangeMonsterPrefab", &L::orangeMonsterPrefab}, Where::Point, {"groundPoint", &L::groundPoint}},
    };
    // clang-format on
};

template class levels::CollectDirector<GMLevel8>;

} // namespace game
