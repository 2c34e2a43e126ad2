/*
 * Describes level 13 for the shared CollectDirector: a grass counter and six spawn rows, all of
 * them using random points.
 */
#include "levels/GMLevel13.h"

#include "levels/CollectDirector.ipp"

namespace game {

using namespace levels;

template <> struct levels::Level<GMLevel13> {
    using L = GMLevel13;
    // No row names a fixed point, so the class declares no creature points. The grass count's
    // label is the member called fireText.
    static constexpr LevelSpec<L, decltype(L::GrassCount)> spec{
        .number = 13,
        .counter = &L::GrassCount,
        .itemText = {"fireText", &L::fireText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"grass", 5, 5, {"GrassPrefab", &L::GrassPrefab}, Where::RandomPoint},
        {"heart", 10, 15, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
        {"creature1", 7, 7, {"creature1Prefab", &L::creature1Prefab}, Where::RandomPoint},
        {"creature2", 7, 7, {"creature2Prefab", &L::creature2Prefab}, Where::RandomPoint},
        {"creature3", 7, 7, {"creature3Prefab", &L::creature3Prefab}, Where::RandomPoint},
    };
    // clang-format on
};

// Keep this below the specialization, which has to be declared before its first use.
template class levels::CollectDirector<GMLevel13>;

} // namespace game
