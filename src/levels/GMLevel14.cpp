/*
 * Describes level 14 for the shared CollectDirector, with nuts as the counted item and five spawn
 * rows.
 */
#include "levels/GMLevel14.h"

#include "levels/CollectDirector.ipp"

namespace game {

using namespace levels;

template <> struct levels::Level<GMLevel14> {
    using L = GMLevel14;
    // The creature2 and creature3 rows both name BeePoint, so moving that one object shifts both;
    // only their templates and timing numbers differ.
    static constexpr LevelSpec<L, decltype(L::NutCount)> spec{
        .number = 14,
        .counter = &L::NutCount,
        .itemText = {"fireText", &L::fireText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"nut", 5, 5, {"NutPrefab", &L::NutPrefab}, Where::RandomPoint},
        {"heart", 10, 15, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
        {"creature2", 5, 5, {"creature2Prefab", &L::creature2Prefab}, Where::Point, {"BeePoint", &L::BeePoint}},
        {"creature3", 7, 7, {"creature3Prefab", &L::creature3Prefab}, Where::Point, {"BeePoint", &L::BeePoint}},
    };
    // clang-format on
};

template class levels::CollectDirector<GMLevel14>;

} // namespace game
