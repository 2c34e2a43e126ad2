/*
 * Describes level 12 for the shared CollectDirector: SandeshCount is the counter, and two creature
 * rows differ only in template and point.
 */
#include "levels/GMLevel12.h"

#include "levels/CollectDirector.ipp"

namespace game {

using namespace levels;

template <> struct levels::Level<GMLevel12> {
    using L = GMLevel12;
    // The label member is honeyText although the counter is SandeshCount; each quoted name is
    // paired with a member pointer, so rename both together.
    static constexpr LevelSpec<L, decltype(L::SandeshCount)> spec{
        .number = 12,
        .counter = &L::SandeshCount,
        .itemText = {"honeyText", &L::honeyText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"heart", 15, 20, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
        {"creature1", 10, 10, {"creature1Prefab", &L::creature1Prefab}, Where::Point, {"beePoint", &L::beePoint}},
        {"creature2", 10, 10, {"creature2Prefab", &L::creature2Prefab}, Where::Point, {"beePoint2", &L::beePoint2}},
        {"Sandeshspawn", 10, 10, {"SandeshPrefab", &L::SandeshPrefab}, Where::RandomPoint},
    };
    // clang-format on
};

template class levels::CollectDirector<GMLevel12>;

} // namespace game
