/*
 * Describes level 11 as data for the shared CollectDirector, with honey as the counted item and
 * four spawn rows.
 */
#include "levels/GMLevel11.h"

#include "levels/CollectDirector.ipp"

namespace game {

using namespace levels;

template <> struct levels::Level<GMLevel11> {
    using L = GMLevel11;
    // decltype ties the spec to the counter's own type, so changing HoneyCount's type needs no
    // edit here.
    static constexpr LevelSpec<L, decltype(L::HoneyCount)> spec{
        .number = 11,
        .counter = &L::HoneyCount,
        .itemText = {"honeyText", &L::honeyText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"heart", 15, 20, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
        {"creature1", 7, 7, {"creature1Prefab", &L::creature1Prefab}, Where::Point, {"beePoint", &L::beePoint}},
        {"honeyspawn", 10, 10, {"HoneyFruitPrefab", &L::HoneyFruitPrefab}, Where::RandomPoint},
    };
    // clang-format on
};

// Emits the director code that the header's extern declaration suppresses elsewhere.
template class levels::CollectDirector<GMLevel11>;

} // namespace game
