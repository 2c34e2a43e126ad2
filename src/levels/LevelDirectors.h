/*
 * Gives each level from 2 to 18 a class that holds its data: a static item counter, spawn points,
 * templates and text elements. Each class passes itself to its base, CollectDirector, so the
 * shared code is built separately for every level and can be tied to that level's table at compile
 * time. The counters belong to the class and not to an object, so items and prompts can change
 * them without a reference to the director, and their values outlast it. The fields are public
 * because the tables in LevelDirectors.cpp take their addresses.
 */
#pragma once

#include "levels/CollectDirector.h"

#include "platform/Components.h"
#include "platform/Refs.h"

#include <vector>

namespace game {

// The directors of levels 2 to 18 and their class-wide item counters, which the level
// items raise. Each class names its own designer fields; what they do together, and the
// level's schedule, is the shared CollectDirector and the level's table in
// LevelDirectors.cpp.

class GMLevel2 final : public levels::CollectDirector<GMLevel2> {
  public:
    // Being inline, the static has one definition however many files include this header.
    static inline int mangoCount = 0;

    // These are places to spawn at, not coins: the health row draws from the same list and the
    // mango and bee rows use its first entry.
    std::vector<hp::ObjectRef> coin;
    hp::ObjectRef GroundSpawPoint, levelEnd;
    hp::TemplateRef coinPrefab, mangoPrefab, healthPrefab, snakePrefab, beePrefab, portalPrefab;
    hp::ComponentRef<hp::UiElement> coinText, mangoText;

    static void describe(hp::ClassBuilder<GMLevel2>& c);

  protected:
    void update() override;

  private:
    // Scaled time since the last hazard draw.
    float timer = 0;
};

// Adds fields and a counter but no behaviour; everything it does comes from the base and its
// table.
class GMLevel3 final : public levels::CollectDirector<GMLevel3> {
  public:
    static inline int waterFruitCount = 0;

    std::vector<hp::ObjectRef> coin;
    hp::ObjectRef beePoint, levelEnd;
    hp::TemplateRef coinPrefab, waterFruitPrefab, beePrefab, heartPrefab, portalPrefab;
    hp::ComponentRef<hp::UiElement> coinText, waterFruitText;

    static void describe(hp::ClassBuilder<GMLevel3>& c);
};

class GMLevel4 final : public levels::CollectDirector<GMLevel4> {
  public:
    // A float, unlike the counters of levels 2 and 3. The spec takes its type from this
    // declaration, so code that changes the count has to work with the type declared here.
    static inline float mashroomCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef snakePoint, beePoint, portalPoint;
    hp::TemplateRef coinPrefab, mashroomPrefab, heartPrefab, snakePrefab, beePrefab,
        flyingCreaturePrefab, portalPrefab;
    hp::ComponentRef<hp::UiElement> coinText, mashroomText;

    static void describe(hp::ClassBuilder<GMLevel4>& c);
};

class GMLevel5 final : public levels::CollectDirector<GMLevel5> {
  public:
    // Not cleared when the level starts, as its spec asks, so it keeps its value between runs of
    // the level within one session.
    static inline float musterdCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef groundPoint, beePoint, portalPoint;
    hp::TemplateRef coinPrefab, musterdPrefab, healthPrefab, snakePrefab, beePrefab, creaturePrefab,
        redMosnterPrefab, portalPrefab;
    hp::ComponentRef<hp::UiElement> coinText, musterdText;

    static void describe(hp::ClassBuilder<GMLevel5>& c);
};

class GMLevel6 final : public levels::CollectDirector<GMLevel6> {
  public:
    static inline float pumpkinCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef beePoint, groundPoint, portalPoint;
    hp::TemplateRef coinPrefab, heartPrefab, pumpkinPrefab, beePrefab, snakePrefab, creaturePrefab,
        snakeMonsterPrefab, portalPrefab;
    hp::ComponentRef<hp::UiElement> coinText, pumpkinText;

    static void describe(hp::ClassBuilder<GMLevel6>& c);
};

class GMLevel7 final : public levels::CollectDirector<GMLevel7> {
  public:
    // The table refers to this counter by address, so renaming it means changing the spec, but no
    // string.
    static inline float tealeave = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef beePoint, groundPoint, portalPoint;
    // Spelled with capitals from this class on. C++ names are case-sensitive, so this is a
    // different name from the portalPrefab of levels 2 to 6.
    hp::TemplateRef coinPrefab, teaPrefab, heartPrefab, beePrefab, earthWormPrefab, monkeyPrefab,
        portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, teaText;

    static void describe(hp::ClassBuilder<GMLevel7>& c);
};

class GMLevel8 final : public levels::CollectDirector<GMLevel8> {
  public:
    static inline float eggCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef beePoint, groundPoint, portalPoint;
    hp::TemplateRef coinPrefab, eggPrefab, heartPrefab, birdPrefab, earthWormPrefab,
        orangeMonsterPrefab, portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, eggText;

    static void describe(hp::ClassBuilder<GMLevel8>& c);
};

class GMLevel9 final : public levels::CollectDirector<GMLevel9> {
  public:
    static inline float firefruitCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef beePoint, groundPoint, portalPoint;
    hp::TemplateRef coinPrefab, fireFruitPrefab, heartPrefab, birdPrefab, cartoonMonsterPrefab,
        creature2Prefab, portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, fireText;

    static void describe(hp::ClassBuilder<GMLevel9>& c);
};

class GMLevel10 final : public levels::CollectDirector<GMLevel10> {
  public:
    static inline float soapCount = 0;

    std::vector<hp::ObjectRef> coins;
    // Two separate points, one for each creature row.
    hp::ObjectRef beePoint, beePoint2, portalPoint;
    hp::TemplateRef coinPrefab, soapPrefab, heartPrefab, creature1Prefab, creature2Prefab,
        portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, fireText;

    static void describe(hp::ClassBuilder<GMLevel10>& c);
};

class GMLevel11 final : public levels::CollectDirector<GMLevel11> {
  public:
    // Separate from the HoneyCount of levels 17 and 18; always qualify it with the class when
    // changing it from outside.
    static inline float HoneyCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef beePoint, portalPoint;
    hp::TemplateRef coinPrefab, heartPrefab, creature1Prefab, HoneyFruitPrefab, portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, honeyText;

    static void describe(hp::ClassBuilder<GMLevel11>& c);
};

class GMLevel12 final : public levels::CollectDirector<GMLevel12> {
  public:
    static inline float SandeshCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef beePoint, beePoint2, portalPoint;
    hp::TemplateRef coinPrefab, heartPrefab, creature1Prefab, creature2Prefab, SandeshPrefab,
        portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, honeyText;

    static void describe(hp::ClassBuilder<GMLevel12>& c);
};

class GMLevel13 final : public levels::CollectDirector<GMLevel13> {
  public:
    static inline float GrassCount = 0;

    std::vector<hp::ObjectRef> coins;
    // The sole single point in this class, since all its spawn rows draw from coins.
    hp::ObjectRef portalPoint;
    hp::TemplateRef coinPrefab, GrassPrefab, heartPrefab, creature1Prefab, creature2Prefab,
        creature3Prefab, portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, fireText;

    static void describe(hp::ClassBuilder<GMLevel13>& c);
};

class GMLevel14 final : public levels::CollectDirector<GMLevel14> {
  public:
    static inline float NutCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef BeePoint, portalPoint;
    hp::TemplateRef coinPrefab, NutPrefab, heartPrefab, creature2Prefab, creature3Prefab,
        portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, fireText;

    static void describe(hp::ClassBuilder<GMLevel14>& c);
};

class GMLevel15 final : public levels::CollectDirector<GMLevel15> {
  public:
    static inline float BananaCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef GroundPoint, portalPoint;
    hp::TemplateRef coinPrefab, BananaPrefab, heartPrefab, creature2Prefab, creature3Prefab,
        portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, fireText;

    static void describe(hp::ClassBuilder<GMLevel15>& c);
};

class GMLevel16 final : public levels::CollectDirector<GMLevel16> {
  public:
    static inline float ShovelCount = 0;

    std::vector<hp::ObjectRef> coins;
    // BeePoint1 is shared by the third creature and the obstacle; BeePoint serves the first
    // creature alone.
    hp::ObjectRef BeePoint, GroundPoint, BeePoint1, portalPoint;
    hp::TemplateRef coinPrefab, ShovelPrefab, heartPrefab, creature1Prefab, creature2Prefab,
        creature3Prefab, ObstaclePrefab, portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, fireText;

    static void describe(hp::ClassBuilder<GMLevel16>& c);
};

class GMLevel17 final : public levels::CollectDirector<GMLevel17> {
  public:
    // Both a score and a currency: items raise it, and Level17Triggering takes 1 away for each
    // obstacle passed, so it can go down during play.
    static inline float HoneyCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef GroundPoint, portalPoint;
    hp::TemplateRef coinPrefab, heartPrefab, HoneyFruitPrefab, portalPREFAB;
    // The obstacle kinds; `z` is the index of the one spawned last, for the prompt.
    std::vector<hp::TemplateRef> ObstaclePrefab = std::vector<hp::TemplateRef>(4);
    // Starts at 0, so a prompt opened before the first obstacle is recorded shows the first
    // picture. Public because Level17Triggering reads it directly.
    int z = 0;
    hp::ComponentRef<hp::UiElement> coinText, honeyText;

    static void describe(hp::ClassBuilder<GMLevel17>& c);
};

class GMLevel18 final : public levels::CollectDirector<GMLevel18> {
  public:
    static inline float HoneyCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef beePoint, portalPoint;
    // A single creature template, where level 17 has a list of obstacle kinds in its place.
    hp::TemplateRef coinPrefab, heartPrefab, creature1Prefab, HoneyFruitPrefab, portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, honeyText;

    static void describe(hp::ClassBuilder<GMLevel18>& c);
};

} // namespace game
