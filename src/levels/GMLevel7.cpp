/*
 * Describes level 7 as constant data and instantiates its director from the shared template. The
 * tea pickup raises the static tealeave, which the spec points to. The spec names no portal, so
 * that member keeps its default.
 */
#include "levels/GMLevel7.h"

#include "levels/CollectDirector.ipp"

namespace game {

using namespace levels;

template <> struct levels::Level<GMLevel7> {
    using L = GMLevel7;
    static constexpr LevelSpec<L, decltype(L::tealeave)> spec{
        .number = 7,
        .counter = &L::tealeave,
        .itemText = {"teaText", &L::teaText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"tea", 5, 5, {"teaPrefab", &L::teaPrefab}, Where::RandomPoint},
        {"heart", 15, 20, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
        {"bee", 7, 7, {"beePrefab", &L::beePrefab}, Where::Point, {"beePoint", &L::beePoint}},
        {"earthworm", 5, 5, {"earthWormPrefab", &L::earthWormPrefab}, Where::Point, {"groundPoint", &L::groundPoint}},
        {"monkey", 12, 12, {"monkeyPrefab", &L::monkeyPrefab}, Where::Point, {"groundPoint", &L::groundPoint}},
    };
    // clang-format on
};

// Needs the member definitions from the .ipp; the extern declaration in the header relies on this
// instantiation.
template class levels::CollectDirector<GMLevel7>;

} // namespace game
