#include "bot/Strategies.h"

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

#include <cmath>

namespace bot {

namespace {

// Level 1 as a player learns it: she walks 4 units a second, creatures and coins come
// at her, a hovering creature is safe to pass under while it is high.
constexpr float kWalkSpeed = 4.0f;
constexpr float kHeadroom = -0.65f; // a creature whose centre is above this clears her head

class WalkingLevel final : public Strategy {
  public:
    void play(Bot& bot, const View& v, const View* before, double now) override;

  private:
    double lastJump_ = -10;
    // The walk begins with the tap to start: a step held while the pictures tell the story
    // is forgotten when the level starts.
    bool started_ = false;
};

void WalkingLevel::play(Bot& bot, const View& v, const View* before, double now) {
    if (v.shows("Play/TapToPlay")) {
        started_ = true;
        return bot.tap("Play/TapToPlay", now);
    }
    const Thing* me = v.player();
    if (!started_ || !me || !v.shows("Play/Forward")) return;
    const bool walking = bot.holding("Play/Forward");
    const float reaction = static_cast<float>(bot.reaction());
    // Where a thing was a moment before: its motion, as the eye judges it.
    auto velocityY = [&](const Thing& t) -> float {
        if (!before || v.time - before->time < 0.05) return 0;
        const Thing* best = nullptr;
        for (auto& o : before->things)
            if (o.tag == t.tag &&
                (!best || std::abs(o.at.x - t.at.x) < std::abs(best->at.x - t.at.x)))
                best = &o;
        if (!best || std::abs(best->at.x - t.at.x) > 1.5f) return 0;
        return static_cast<float>((t.at.y - best->at.y) / (v.time - before->time));
    };

    bool go = true;
    bool creatureNear = false;
    for (auto& t : v.things) {
        if (t.tag != "Enemy") continue;
        const float dx = t.at.x - me->at.x;
        if (dx < -1.0f || dx > 4.5f) continue;
        creatureNear = true;
        if (dx <= 1.1f) continue; // already passing under: keep going
        const float vy = velocityY(t);
        const float pass = (dx + 1.2f) / (kWalkSpeed + 1.5f) + 0.3f;
        bool safe;
        if (t.at.y < kHeadroom)
            safe = false; // low: wait for it to rise
        else if (vy > 0.1f)
            safe = true; // rising: it stays up for a while
        else if (std::abs(vy) <= 0.1f)
            safe = t.at.y > 1.0f; // resting at the top
        else
            safe = (t.at.y - kHeadroom) / -vy > pass;
        if (!safe) go = false;
    }

    // Stones: jump when one is just ahead.
    bool jump = false;
    for (auto& t : v.things) {
        if (t.tag != "Obstacle") continue;
        const float dx = t.at.x - me->at.x;
        const float lead = walking ? kWalkSpeed * reaction : 0.0f;
        if (dx - lead > 0.6f && dx - lead < 2.0f && go) jump = true;
    }
    // Coins and hearts up in the air: jump to meet them.
    for (auto& t : v.things) {
        const bool wanted = t.tag == "Coin" || (t.tag == "Health" && v.health < 0.9f);
        if (!wanted || t.at.y < -1.5f || creatureNear) continue;
        const float closing = (walking ? kWalkSpeed : 0.0f) + 1.0f;
        const float dx = t.at.x - me->at.x - closing * reaction;
        const float arrive = dx / closing;
        if (arrive > 0.25f && arrive < 0.55f) jump = true;
    }

    bot.hold("Play/Forward", go);
    if (jump && now - lastJump_ > 1.25) {
        if (hp::GameObject* b = bot.engine().scene()->findPath("Play/Jump"); b && b->alive()) {
            bot.tap("Play/Jump", now);
            lastJump_ = now;
        }
    }
}

} // namespace

std::unique_ptr<Strategy> walkingLevel() {
    return std::make_unique<WalkingLevel>();
}

} // namespace bot
