/*
 * Describes level 5 as constant data and instantiates its director from the shared template. The
 * spec points to the static musterdCount, which the mustard pickup raises by 1. Each quoted member
 * name repeats the C++ spelling exactly, redMosnterPrefab included, so a rename has to change
 * both.
 */
#include "levels/GMLevel5.h"

#include "levels/CollectDirector.ipp"

namespace game {

using namespace levels;

template <> struct levels::Level<GMLevel5> {
    using L = GMLevel5;
    // The count is static and so outlives any one director object; of levels 4 to 9, this spec
    // alone sets clearCounterAtStart to false.
    static constexpr LevelSpec<L, decltype(L::musterdCount)> spec{
        .number = 5,
        .counter = &L::musterdCount,
        .clearCounterAtStart = false,
        .portal = {"portalPrefab", &L::portalPrefab},
        .itemText = {"musterdText", &L::musterdText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"musterd", 5, 5, {"musterdPrefab", &L::musterdPrefab}, Where::RandomPoint},
        {"heart", 15, 20, {"healthPrefab", &L::healthPrefab}, Where::RandomPoint},
        {"snake", 5, 5, {"snakePrefab", &L::snakePrefab}, Where::Point, {"groundPoint", &L::groundPoint}},
        {"bee", 7, 7, {"beePrefab", &L::beePrefab}, Where::Point, {"beePoint", &L::beePoint}},
        {"creture", 13, 13, {"creaturePrefab", &L::creaturePrefab}, Where::Point, {"beePoint", &L::beePoint}},
        {"redMonster", 12, 12, {"redMosnterPrefab", &L::redMosnterPrefab}, Where::Point, {"groundPoint", &L::groundPoint}},
    };
    // clang-format on
};

template class levels::CollectDirector<GMLevel5>;

} // namespace game
