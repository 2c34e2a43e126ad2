/*
 * Describes level 15 for the shared CollectDirector, with bananas as the counted item and five
 * spawn rows.
 */
#include "levels/GMLevel15.h"

#include "levels/CollectDirector.ipp"

namespace game {

using namespace levels;

template <> struct levels::Level<GMLevel15> {
    using L = GMLevel15;
    // The two creature rows share GroundPoint, while coins, bananas and hearts use random points.
    // The banana row's two numbers differ, 5 and 4, so their order matters.
    static constexpr LevelSpec<L, decltype(L::BananaCount)> spec{
        .number = 15,
        .counter = &L::BananaCount,
        .itemText = {"fireText", &L::fireText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"banana", 5, 4, {"BananaPrefab", &L::BananaPrefab}, Where::RandomPoint},
        {"heart", 10, 10, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
        {"creature2", 5, 5, {"creature2Prefab", &L::creature2Prefab}, Where::Point, {"GroundPoint", &L::GroundPoint}},
        {"creature3", 7, 7, {"creature3Prefab", &L::creature3Prefab}, Where::Point, {"GroundPoint", &L::GroundPoint}},
    };
    // clang-format on
};

template class levels::CollectDirector<GMLevel15>;

} // namespace game
