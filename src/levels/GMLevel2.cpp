#include "levels/GMLevel2.h"

#include "levels/CollectDirector.ipp"
#include "platform/base/Random.h"

namespace game {

using namespace levels;

template <> struct levels::Level<GMLevel2> {
    using L = GMLevel2;
    static constexpr LevelSpec<L, decltype(L::mangoCount)> spec{
        .number = 2,
        .counter = &L::mangoCount,
        .canEndLevelName = "CanEndLevel",
        .points = {"coin", &L::coin},
        .portal = {"portalPrefab", &L::portalPrefab},
        .portalPoint = {"levelEnd", &L::levelEnd},
        .itemText = {"mangoText", &L::mangoText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"Coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"Mango", 7, 7, {"mangoPrefab", &L::mangoPrefab}, Where::FirstPoint},
        {"Health", 15, 20, {"healthPrefab", &L::healthPrefab}, Where::RandomPoint},
        {"Snake", kByDraw, kByDraw, {"snakePrefab", &L::snakePrefab}, Where::Point, {"GroundSpawPoint", &L::GroundSpawPoint}},
        {"Bee", kByDraw, kByDraw, {"beePrefab", &L::beePrefab}, Where::FirstPoint},
    };
    // clang-format on
};

// Level 2 draws its hazards instead of scheduling them: about every 3 s of play, a
// snake on a draw of 0, a bee on 3, nothing on 1 or 2.
void GMLevel2::update() {
    CollectDirector::update();
    timer += deltaTime();
    if (timer > 3) {
        const int draw = random().range(0, 4);
        if (draw == 0)
            invoke("Snake", 0);
        else if (draw == 3)
            invoke("Bee", 0);
        timer = 0;
    }
}

template class levels::CollectDirector<GMLevel2>;

} // namespace game
