/*
 * Describes levels 2 to 18 as data for the shared CollectDirector. Each Level specialisation pairs
 * a spec, which ties the level number, item counter and designer fields together, with a list of
 * spawn rows that say what appears and where. The describe() methods pass their builder to
 * describeDirector, and the lines at the end instantiate the director for each class. The
 * specialisations have to stand before those uses, because a template cannot be specialised after
 * it has been instantiated. Level 2 alone adds behaviour of its own, an update() that triggers two
 * of its rows by name.
 */
#include "levels/LevelDirectors.h"

#include "levels/CollectDirector.ipp"

namespace game {

using namespace levels;

// Each level's constants and its spawn schedule, in the order StartGame registers it.
// Random points are drawn from the first entries of the point list (`randomPoints`).

template <> struct levels::Level<GMLevel2> {
    using L = GMLevel2;
    // The second LevelSpec argument is the counter's own type, so one spec template serves the int
    // counters of levels 2 and 3 and the float counters of the later levels. The counter is a
    // plain pointer because mangoCount is static; the field entries are pointers to members, each
    // paired with a name, and need an instance to reach the object. Members left out keep the
    // defaults of LevelSpec, and those given must follow its declaration order. In the schedule
    // below, Snake and Bee carry kByDraw in place of both numbers and are invoked from update() by
    // these exact names.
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

// Like level 2, this class calls its point list coin and its end point levelEnd, so the spec has
// to name both. Every row has its own numbers here, so no update() override is needed to trigger
// the bee.
template <> struct levels::Level<GMLevel3> {
    using L = GMLevel3;
    static constexpr LevelSpec<L, decltype(L::waterFruitCount)> spec{
        .number = 3,
        .counter = &L::waterFruitCount,
        .points = {"coin", &L::coin},
        .portal = {"portalPrefab", &L::portalPrefab},
        .portalPoint = {"levelEnd", &L::levelEnd},
        .itemText = {"waterFruitText", &L::waterFruitText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"Coins", 1, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"WaterFruit", 2, 5, {"waterFruitPrefab", &L::waterFruitPrefab}, Where::RandomPoint},
        {"Bee", 3, 3, {"beePrefab", &L::beePrefab}, Where::Point, {"beePoint", &L::beePoint}},
        {"Heart", 20, 30, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
    };
    // clang-format on
};

// With randomPoints at 2, the RandomPoint rows choose between entries 0 and 1 of the point list; a
// third entry would not be drawn. The points and the portal point are not named from this level on
// and come from the LevelSpec defaults. The bee and creature rows both use beePoint, so moving
// that object moves both.
template <> struct levels::Level<GMLevel4> {
    using L = GMLevel4;
    static constexpr LevelSpec<L, decltype(L::mashroomCount)> spec{
        .number = 4,
        .counter = &L::mashroomCount,
        .randomPoints = 2,
        .portal = {"portalPrefab", &L::portalPrefab},
        .itemText = {"mashroomText", &L::mashroomText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"mashroom", 5, 5, {"mashroomPrefab", &L::mashroomPrefab}, Where::RandomPoint},
        {"heart", 15, 20, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
        {"snake", 4, 4, {"snakePrefab", &L::snakePrefab}, Where::Point, {"snakePoint", &L::snakePoint}},
        {"bee", 6, 6, {"beePrefab", &L::beePrefab}, Where::Point, {"beePoint", &L::beePoint}},
        {"creature", 8, 8, {"flyingCreaturePrefab", &L::flyingCreaturePrefab}, Where::Point, {"beePoint", &L::beePoint}},
    };
    // clang-format on
};

// This is the one spec here that turns clearCounterAtStart off. musterdCount is static and
// outlives the director object, so a count of 4 left from before is still 4 when the level starts.
// Row names and field names are separate strings: the heart row spawns healthPrefab.
template <> struct levels::Level<GMLevel5> {
    using L = GMLevel5;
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

// Two points serve four rows: bee and creature appear at beePoint, snake and snakeMonster at
// groundPoint. The remaining three rows draw from the point list, so that list must be filled for
// coins, hearts and pumpkins alike.
template <> struct levels::Level<GMLevel6> {
    using L = GMLevel6;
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

// From this level on the spec names no portal either. These classes call that field portalPREFAB,
// while levels 2 to 6 call it portalPrefab and name it in their specs. A class that uses the
// earlier spelling needs its own portal entry. The counter, tealeave, and its text, teaText, are
// matched by the spec and not by their names.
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

// The two numbers of a row are independent of each other: Bird has 6 and 5, OrangeMonster 12 and
// 5, while the other rows here repeat one value. The Bird row uses beePoint, since a point's name
// does not limit what may be spawned there.
template <> struct levels::Level<GMLevel8> {
    using L = GMLevel8;
    static constexpr LevelSpec<L, decltype(L::eggCount)> spec{
        .number = 8,
        .counter = &L::eggCount,
        .itemText = {"eggText", &L::eggText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"Egg", 5, 5, {"eggPrefab", &L::eggPrefab}, Where::RandomPoint},
        {"heart", 15, 15, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
        {"Bird", 6, 5, {"birdPrefab", &L::birdPrefab}, Where::Point, {"beePoint", &L::beePoint}},
        {"earthworm", 5, 5, {"earthWormPrefab", &L::earthWormPrefab}, Where::Point, {"groundPoint", &L::groundPoint}},
        {"OrangeMonster", 12, 5, {"orangeMonsterPrefab", &L::orangeMonsterPrefab}, Where::Point, {"groundPoint", &L::groundPoint}},
    };
    // clang-format on
};

// Rows are filled by position. The firefruit row needs no point of its own, but the empty braces
// must stay so that 90 reaches the member after it; without them 90 would be matched against the
// point entry.
template <> struct levels::Level<GMLevel9> {
    using L = GMLevel9;
    static constexpr LevelSpec<L, decltype(L::firefruitCount)> spec{
        .number = 9,
        .counter = &L::firefruitCount,
        .itemText = {"fireText", &L::fireText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"firefruit", 5, 5, {"fireFruitPrefab", &L::fireFruitPrefab}, Where::RandomPoint, {}, 90},
        {"heart", 15, 20, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
        {"bird", 7, 7, {"birdPrefab", &L::birdPrefab}, Where::Point, {"beePoint", &L::beePoint}},
        {"monster", 5, 5, {"cartoonMonsterPrefab", &L::cartoonMonsterPrefab}, Where::Point, {"groundPoint", &L::groundPoint}},
        {"creature", 12, 12, {"creature2Prefab", &L::creature2Prefab}, Where::Point, {"beePoint", &L::beePoint}},
    };
    // clang-format on
};

// The soap count is shown through fireText, the same field name that level 9 uses for its fruit.
// Changing what the level collects therefore means changing the counter and the prefab row, while
// the text entry can stay. The two creatures have a point each, beePoint and beePoint2, so they
// can be placed apart.
template <> struct levels::Level<GMLevel10> {
    using L = GMLevel10;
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

// HoneyCount here is the static member of GMLevel11. Levels 17 and 18 have members of the same
// name, but each is a separate variable, so the alias L decides which one the spec points at.
template <> struct levels::Level<GMLevel11> {
    using L = GMLevel11;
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

// creature1 and creature2 have the same pair of numbers, 10 and 10, and are kept apart by place
// instead: one uses beePoint, the other beePoint2. Pointing both rows at one object would put both
// creatures in the same spot.
template <> struct levels::Level<GMLevel12> {
    using L = GMLevel12;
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

// Every row draws from the point list, the creatures included, so a creature can appear at the
// same points as coins and grass. That is why the class has no creature points, and why an entry
// added to the list for coins can affect the creatures too.
template <> struct levels::Level<GMLevel13> {
    using L = GMLevel13;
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

// The compiler checks the member pointer in an entry but not the string beside it. When a field
// such as BeePoint is renamed, the string has to be changed by hand, including its capitals, which
// differ from the beePoint of earlier levels.
template <> struct levels::Level<GMLevel14> {
    using L = GMLevel14;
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

// Both creatures start from GroundPoint, and there is no creature1 row. A row name has to be
// unique just within its own level, so creature2 can name a different prefab in each level that
// uses it.
template <> struct levels::Level<GMLevel15> {
    using L = GMLevel15;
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

// Three points serve four rows: creature3 and Obstacle share BeePoint1, creature1 has BeePoint and
// creature2 has GroundPoint. ObstaclePrefab is a single template in this class, so it fits the
// ordinary prefab entry; in level 17 the same name is a list and needs another form of row.
template <> struct levels::Level<GMLevel16> {
    using L = GMLevel16;
    static constexpr LevelSpec<L, decltype(L::ShovelCount)> spec{
        .number = 16,
        .counter = &L::ShovelCount,
        .itemText = {"fireText", &L::fireText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"Shovel", 6, 5, {"ShovelPrefab", &L::ShovelPrefab}, Where::RandomPoint},
        {"heart", 10, 12, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
        {"creature1", 3, 7, {"creature1Prefab", &L::creature1Prefab}, Where::Point, {"BeePoint", &L::BeePoint}},
        {"creature2", 5, 5, {"creature2Prefab", &L::creature2Prefab}, Where::Point, {"GroundPoint", &L::GroundPoint}},
        {"creature3", 7, 7, {"creature3Prefab", &L::creature3Prefab}, Where::Point, {"BeePoint1", &L::BeePoint1}},
        {"Obstacle", 4, 5, {"ObstaclePrefab", &L::ObstaclePrefab}, Where::Point, {"BeePoint1", &L::BeePoint1}},
    };
    // clang-format on
};

// The creature1 row leaves the ordinary prefab entry empty and ends with a group that names the
// ObstaclePrefab list and the field z. The 0 before the group fills the position that holds 90 in
// level 9. z links this row to Level17Triggering, which copies it on contact to choose a picture,
// so a row that spawned obstacles without setting z would leave the prompt with the picture of an
// earlier kind.
template <> struct levels::Level<GMLevel17> {
    using L = GMLevel17;
    static constexpr LevelSpec<L, decltype(L::HoneyCount)> spec{
        .number = 17,
        .counter = &L::HoneyCount,
        .itemText = {"honeyText", &L::honeyText},
    };
    // clang-format off
    static constexpr SpawnRow<L> schedule[] = {
        {"coin", 3, 3, {"coinPrefab", &L::coinPrefab}, Where::RandomPoint},
        {"heart", 15, 20, {"heartPrefab", &L::heartPrefab}, Where::RandomPoint},
        {"creature1", 7, 7, {}, Where::Point, {"GroundPoint", &L::GroundPoint}, 0, {{"ObstaclePrefab", &L::ObstaclePrefab}, 3, {"z", &L::z}}},
        {"honeyspawn", 3, 3, {"HoneyFruitPrefab", &L::HoneyFruitPrefab}, Where::RandomPoint},
    };
    // clang-format on
};

// The rows repeat those of level 11 value for value, but they are a separate table over a separate
// class and counter. A change to one level's timing or points does not reach the other.
template <> struct levels::Level<GMLevel18> {
    using L = GMLevel18;
    static constexpr LevelSpec<L, decltype(L::HoneyCount)> spec{
        .number = 18,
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

// The builder's type tells describeDirector which class it is working for, so the body is the same
// for every level. A designer field therefore becomes known through the level's table and not
// through a line here, unlike classes that list their fields by hand.
void GMLevel2::describe(hp::ClassBuilder<GMLevel2>& c) {
    describeDirector(c);
}
void GMLevel3::describe(hp::ClassBuilder<GMLevel3>& c) {
    describeDirector(c);
}
void GMLevel4::describe(hp::ClassBuilder<GMLevel4>& c) {
    describeDirector(c);
}
void GMLevel5::describe(hp::ClassBuilder<GMLevel5>& c) {
    describeDirector(c);
}
void GMLevel6::describe(hp::ClassBuilder<GMLevel6>& c) {
    describeDirector(c);
}
void GMLevel7::describe(hp::ClassBuilder<GMLevel7>& c) {
    describeDirector(c);
}
void GMLevel8::describe(hp::ClassBuilder<GMLevel8>& c) {
    describeDirector(c);
}
void GMLevel9::describe(hp::ClassBuilder<GMLevel9>& c) {
    describeDirector(c);
}
void GMLevel10::describe(hp::ClassBuilder<GMLevel10>& c) {
    describeDirector(c);
}
void GMLevel11::describe(hp::ClassBuilder<GMLevel11>& c) {
    describeDirector(c);
}
void GMLevel12::describe(hp::ClassBuilder<GMLevel12>& c) {
    describeDirector(c);
}
void GMLevel13::describe(hp::ClassBuilder<GMLevel13>& c) {
    describeDirector(c);
}
void GMLevel14::describe(hp::ClassBuilder<GMLevel14>& c) {
    describeDirector(c);
}
void GMLevel15::describe(hp::ClassBuilder<GMLevel15>& c) {
    describeDirector(c);
}
void GMLevel16::describe(hp::ClassBuilder<GMLevel16>& c) {
    describeDirector(c);
}
void GMLevel17::describe(hp::ClassBuilder<GMLevel17>& c) {
    describeDirector(c);
}
void GMLevel18::describe(hp::ClassBuilder<GMLevel18>& c) {
    describeDirector(c);
}

// Level 2 draws its hazards instead of scheduling them: about every 3 s of play, a
// snake on a draw of 0, a bee on 3, nothing on 1 or 2.
void GMLevel2::update() {
    // This override hides the shared update, which would not run at all for level 2 without the
    // explicit call.
    CollectDirector::update();
    timer += deltaTime();
    if (timer > 3) {
        // Four equally likely results give each hazard one chance in four, so on average a snake
        // comes about every 12 seconds, and so does a bee.
        const int draw = random().range(0, 4);
        if (draw == 0)
            invoke("Snake", 0);
        else if (draw == 3)
            invoke("Bee", 0);
        // The timer restarts from zero and drops the excess: a frame that takes it from 2.99 to
        // 3.02 loses 0.02. Intervals are thus slightly over 3 seconds, and one long frame causes a
        // single draw, not several.
        timer = 0;
    }
}

// These lines generate the director's members for each class in this file, the one that includes
// CollectDirector.ipp, so code that includes just LevelDirectors.h can link against them. A new
// level needs four things: its class in the header, a Level specialisation, a describe() and a
// line here.
template class levels::CollectDirector<GMLevel2>;
template class levels::CollectDirector<GMLevel3>;
template class levels::CollectDirector<GMLevel4>;
template class levels::CollectDirector<GMLevel5>;
template class levels::CollectDirector<GMLevel6>;
template class levels::CollectDirector<GMLevel7>;
template class levels::CollectDirector<GMLevel8>;
template class levels::CollectDirector<GMLevel9>;
template class levels::CollectDirector<GMLevel10>;
template class levels::CollectDirector<GMLevel11>;
template class levels::CollectDirector<GMLevel12>;
template class levels::CollectDirector<GMLevel13>;
template class levels::CollectDirector<GMLevel14>;
template class levels::CollectDirector<GMLevel15>;
template class levels::CollectDirector<GMLevel16>;
template class levels::CollectDirector<GMLevel17>;
template class levels::CollectDirector<GMLevel18>;

} // namespace game
