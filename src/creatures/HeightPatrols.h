#pragma once

#include "creatures/Motion.h"
#include "platform/objects/Registry.h"

namespace game {

// What sets one height-keeping patrol apart from the others.
struct PatrolNumbers {
    float above;          // top bound = start height + above
    float below;          // bottom bound = start height - below
    float hold;           // seconds held beyond each bound before turning
    float sinkFactor = 1; // sinking speed as a multiple of the speed field
};

// The height-keeping rule: sink from the start height past the bottom bound, hold, rise
// past the top bound, hold, and so on. The bound tests read the kept height `y`, not the
// object, and a held creature's position is not written at all.
class HeightKeeper : public Mover {
  public:
    float a = 0;        // top bound
    float b = 0;        // bottom bound
    float y = 0;        // the height as the rule keeps it
    bool On = true;     // sinking
    bool CanGo = false; // carried in level data; nothing reads it

    void start() override;
    void update() override;
    void onDisable() override;
    void foresee(Course& course) const override;

  protected:
    explicit HeightKeeper(const PatrolNumbers& numbers) : numbers_(&numbers) {}
    virtual float verticalSpeed() const = 0;

    // The shared fields, in their order, then the member's own speed field.
    template <class T>
    static void describeKeeper(hp::ClassBuilder<T>& c, const char* speedName, float T::*speed) {
        c.field("a", static_cast<float T::*>(&HeightKeeper::a))
            .field("b", static_cast<float T::*>(&HeightKeeper::b))
            .field("y", static_cast<float T::*>(&HeightKeeper::y))
            .field("On", static_cast<bool T::*>(&HeightKeeper::On))
            .field("CanGo", static_cast<bool T::*>(&HeightKeeper::CanGo))
            .field(speedName, speed, kMoverSpeeds);
    }

  private:
    hp::Sequence GoUp();
    hp::Sequence GoDown();

    const PatrolNumbers* numbers_; // a pointer, so a spawn can assign a kept copy
    TurnStamp upTurn_, downTurn_;
    HoldClock hold_;
};

// The five members: one rule, five sets of numbers.
inline constexpr PatrolNumbers kBolderNumbers{.above = 1.0f, .below = 1.5f, .hold = 1.0f};
inline constexpr PatrolNumbers kCottonNumbers{.above = 0.5f, .below = 0.5f, .hold = 0.1f};
inline constexpr PatrolNumbers kDolphinNumbers{.above = 1.0f, .below = 1.0f, .hold = 1.0f};
inline constexpr PatrolNumbers kShuloNumbers{.above = 2.0f, .below = 2.0f, .hold = 1.0f};
// A boulder that drops hard, lies a second, is hauled back up at the speed field, hangs a
// second and drops again: the drop runs at three times the climb.
inline constexpr PatrolNumbers kDownwardBolderNumbers{
    .above = 1.0f, .below = 1.5f, .hold = 1.0f, .sinkFactor = 3.0f};

// The members whose speed field is `ShuloSpeed`.
template <const PatrolNumbers& Numbers> class ShuloSpeedPatrol final : public HeightKeeper {
  public:
    float ShuloSpeed = 0;
    ShuloSpeedPatrol() : HeightKeeper(Numbers) {}
    static void describe(hp::ClassBuilder<ShuloSpeedPatrol>& c) {
        describeKeeper(c, "ShuloSpeed", &ShuloSpeedPatrol::ShuloSpeed);
    }

  private:
    float verticalSpeed() const override { return ShuloSpeed; }
};

using BolderMovementAI = ShuloSpeedPatrol<kBolderNumbers>;
using CottonAI = ShuloSpeedPatrol<kCottonNumbers>;
using Shulo_AI = ShuloSpeedPatrol<kShuloNumbers>;
using DownwardBolderMovement = ShuloSpeedPatrol<kDownwardBolderNumbers>;

class DolphinAI final : public HeightKeeper {
  public:
    float DolphinSpeed = 0;
    DolphinAI() : HeightKeeper(kDolphinNumbers) {}
    static void describe(hp::ClassBuilder<DolphinAI>& c) {
        describeKeeper(c, "DolphinSpeed", &DolphinAI::DolphinSpeed);
    }

  private:
    float verticalSpeed() const override { return DolphinSpeed; }
};

} // namespace game
