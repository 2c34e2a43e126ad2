#pragma once

#include "levels/LevelDirectors.h"
#include "platform/objects/Registry.h"
#include "shell/Vocabulary.h"

namespace game {

// A director's item counter; int or float, a pickup only ever adds 1 to it.
class ItemCounter {
  public:
    constexpr ItemCounter() = default;
    constexpr ItemCounter(int* counter) : whole_(counter) {}
    constexpr ItemCounter(float* counter) : real_(counter) {}

    void raise() const {
        if (whole_) *whole_ += 1;
        if (real_) *real_ += 1;
    }

  private:
    int* whole_ = nullptr;
    float* real_ = nullptr;
};

// One row of the level-item table.
struct LevelItemRow {
    ItemCounter first;
    ItemCounter second{};  // raised after the first, on every pickup, in any level
    bool collected = true; // shows its effect and leaves; false: counted on every entry
};

// The one rule of all fifteen level items: when the player enters the item, raise its
// counters and, unless it stays, show the effect where it was and remove it.
template <const LevelItemRow& Row> class LevelItem final : public hp::Behaviour {
  public:
    hp::TemplateRef ParticleSystem;

    void onTriggerEnter(hp::GameObject& other) override {
        if (!other.compareTag(tag::Player)) return;
        Row.first.raise();
        Row.second.raise();
        if (!Row.collected) return;
        spawn(ParticleSystem, gameObject().position());
        destroy(gameObject());
    }

    static void describe(hp::ClassBuilder<LevelItem>& c) {
        // An item that stays shows no effect, so it has no field for one.
        if constexpr (Row.collected) c.field("ParticleSystem", &LevelItem::ParticleSystem);
    }
};

namespace items {
inline constexpr LevelItemRow mango{.first = &GMLevel2::mangoCount, .collected = false};
inline constexpr LevelItemRow waterFruit{.first = &GMLevel3::waterFruitCount};
inline constexpr LevelItemRow mushroom{.first = &GMLevel4::mashroomCount};
inline constexpr LevelItemRow mustard{.first = &GMLevel5::musterdCount};
inline constexpr LevelItemRow pumpkin{.first = &GMLevel6::pumpkinCount};
inline constexpr LevelItemRow teaLeaf{.first = &GMLevel7::tealeave};
inline constexpr LevelItemRow egg{.first = &GMLevel8::eggCount};
// Level 17 carries fire fruit too and counts the second rise.
inline constexpr LevelItemRow fireFruit{.first = &GMLevel9::firefruitCount,
                                        .second = &GMLevel17::HoneyCount};
inline constexpr LevelItemRow soap{.first = &GMLevel10::soapCount};
inline constexpr LevelItemRow honeyFruit{.first = &GMLevel11::HoneyCount};
inline constexpr LevelItemRow sandesh{.first = &GMLevel12::SandeshCount};
// Level 18 carries grass too and counts the second rise.
inline constexpr LevelItemRow grass{.first = &GMLevel13::GrassCount,
                                    .second = &GMLevel18::HoneyCount};
inline constexpr LevelItemRow nut{.first = &GMLevel14::NutCount};
inline constexpr LevelItemRow banana{.first = &GMLevel15::BananaCount};
inline constexpr LevelItemRow shovel{.first = &GMLevel16::ShovelCount};
} // namespace items

using MangoCollisionScript = LevelItem<items::mango>;
using WaterFruitCollisionScript = LevelItem<items::waterFruit>;
using MashroomCollisionScript = LevelItem<items::mushroom>;
using MusterdCollisionScript = LevelItem<items::mustard>;
using PumpkinCollisionDetect = LevelItem<items::pumpkin>;
using TeaLeafCollisionScript = LevelItem<items::teaLeaf>;
using EggCollisionScript = LevelItem<items::egg>;
using FireFruitCollision = LevelItem<items::fireFruit>;
using SoapCollision = LevelItem<items::soap>;
using HoneyFruitCollisionScript = LevelItem<items::honeyFruit>;
using SandeshCollisionScript = LevelItem<items::sandesh>;
using GrassCollisionScript = LevelItem<items::grass>;
using NutTriggerScript = LevelItem<items::nut>;
using BananaCollisionScript = LevelItem<items::banana>;
using ShovelTriggerScript = LevelItem<items::shovel>;

} // namespace game
