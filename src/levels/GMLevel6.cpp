/*
 * Describes level 6 as constant data and instantiates its director from the shared template.
 * Coins, hearts and pumpkins use random points, while the creatures use fixed ones: bee and
 * creature share beePoint, snake and snakeMonster share groundPoint. The pumpkin pickup raises the
 * static counter named in the spec.
 */
#include "levels/GMLevel6.h"

#include "levels/CollectDirector.ipp"

namespace game {

using namespace levels;

template <> struct levels::Level<GMLevel6> {
    using L = GMLevel6;
    // Taking the type from the member keeps spec and counter in step: pumpkinCount is a float, so
    // the spec is built for float.
    static constexpr LevelSpec<L, decltype(L::pumpkinCount)> spec{
        .number = 6,
        .counter = &L::pumpkinCount,
        .portal = {"portalPrefab", &L::portalPrefab},
        .itemText = {"pumpkinText", &L::pumpkinText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"heart", 15, 20, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
        {"pumpkin", 5, 5, {"pumpkinPrefab", &L::pumpkinPrefab}, Where::RandomPoint},
        {"bee", 4, 4, {"beePrefab", &L::beePrefab}, Where::Point, {"beePoint", &L::beePoint}},
        {"snake", 6, 6, {"snakePrefab", &L::snakePrefab}, Where::Point, {"groundPoint", &L::groundPoint}},
        {"creature", 9, 9, {"creaturePrefab", &L::creaturePrefab}, Where::Point, {"beePoint", &L::beePoint}},
        {"snakeMonster", 13, 13, {"snakeMonsterPrefab", &L::snakeMonsterPrefab}, Where::Point, {"groundPoint", &L::groundPoint}},
    };
    // clang-format on
};

template class levels::CollectDirector<GMLevel6>;

} // namespace game
