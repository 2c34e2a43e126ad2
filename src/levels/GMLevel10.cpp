/*
 * Supplies the shared CollectDirector with the data for level 10: the soap counter, its label and
 * five spawn rows.
 */
#include "levels/GMLevel10.h"

#include "levels/CollectDirector.ipp"

namespace game {

using namespace levels;

template <> struct levels::Level<GMLevel10> {
    using L = GMLevel10;
    // The counter is static, so its plain address is a constant; the label is a member pointer,
    // resolved per object.
    static constexpr LevelSpec<L, decltype(L::soapCount)> spec{
        .number = 10,
        .counter = &L::soapCount,
        .itemText = {"fireText", &L::fireText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"soap", 5, 5, {"soapPrefab", &L::soapPrefab}, Where::RandomPoint},
        {"heart", 15, 20, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
        {"creature1", 7, 7, {"creature1Prefab", &L::creature1Prefab}, Where::Point, {"beePoint", &L::beePoint}},
        {"creature2", 12, 12, {"creature2Prefab", &L::creature2Prefab}, Where::Point, {"beePoint2", &L::beePoint2}},
    };
    // clang-format on
};

// Must follow the specialization above, because instantiating the director needs that data.
template class levels::CollectDirector<GMLevel10>;

} // namespace game
