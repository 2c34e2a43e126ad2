#include "bot/Strategies.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace bot {

namespace {

// Levels 2 to 18 as a player learns them: she stays where she is and the world drifts to
// her; the only thing she can do about it is when to jump. So the bot looks ahead: for
// "jump now", "jump a little later" and "stay", it pictures where everything on screen
// will be over the next second and a half and takes the choice that meets the most of
// what is good and the least of what hurts.

// Her jump, as one sees it after a few: 11 units/s up, double gravity, 1.13 s in the air.
constexpr float kJumpSpeed = 11.1f;
constexpr float kGravity = 19.62f;
constexpr float kHorizon = 1.6f;
constexpr float kStep = 0.05f;
// Jumps pictured from this long ago (as if she had) to this far ahead, in steps.
constexpr float kEarliest = -0.6f, kLatest = 0.8f, kDelayStep = 0.05f;

bool hurts(const std::string& tag) {
    return tag == "Enemy" || tag == "Obstacle" || tag == "KillPlatform" || tag == "Level17Obstacle";
}

struct Moving {
    hp::Bounds box;
    hp::Vec2 velocity;
    float worth; // > 0 good to touch, < 0 hurts
};

hp::Bounds shrink(const hp::Bounds& b, float fx, float fy) {
    const hp::Vec2 c = b.center(), h = b.size() * 0.5f;
    return {{c.x - h.x * fx, c.y - h.y * fy}, {c.x + h.x * fx, c.y + h.y * fy}};
}

bool overlap(const hp::Bounds& a, const hp::Bounds& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class StillLevel final : public Strategy {
  public:
    void play(Bot& bot, const View& v, const View* before, double now) override;

  private:
    std::vector<Moving> predict(const View& v, const View* before, float health);
    // Her height above her standing height at time t, jumping at `jumpAt` (or never).
    float lift(float t, std::optional<float> jumpAt) const;
    float score(const hp::Bounds& me, const std::vector<Moving>& world,
                std::optional<float> jumpAt) const;
    bool jumpNow(const hp::Bounds& me, const std::vector<Moving>& world) const;
    // Rafts: wherever she stands in such a level she must have one under her.
    bool footing(const hp::Bounds& me, float t) const;

    std::vector<Moving> rafts_;   // what she can stand on, where nothing else holds her up
    std::optional<float> ground_; // her standing height
    float air_ = 0;               // her height above it now
    float airSpeed_ = 0;          // her upward speed now
};

std::vector<Moving> StillLevel::predict(const View& v, const View* before, float health) {
    std::vector<Moving> out;
    rafts_.clear();
    const float dt = before ? static_cast<float>(v.time - before->time) : 0;
    for (auto& t : v.things) {
        if (!t.picture || t.tag == "Player") continue;
        const bool raft = t.tag == "WoodPlatform"; // not touched for its worth: see footing
        float worth = 0;
        if (hurts(t.tag))
            worth = -10;
        else if (t.tag == "Coin")
            worth = 1;
        else if (t.tag == "Health")
            worth = health < 0.95f ? 8 * (1 - health) + 1 : 0;
        else if (t.tag == "Pickup")
            worth = 4; // the level's own item
        if (worth == 0 && !raft) continue;
        hp::Vec2 vel{0, 0};
        if (dt > 0.05f) {
            const Thing* best = nullptr;
            for (auto& o : before->things)
                if (o.tag == t.tag && o.name == t.name &&
                    (!best || std::abs(o.at.x - t.at.x) + std::abs(o.at.y - t.at.y) <
                                  std::abs(best->at.x - t.at.x) + std::abs(best->at.y - t.at.y)))
                    best = &o;
            if (best && std::abs(best->at.x - t.at.x) < 2.0f) vel = (t.at - best->at) * (1.0f / dt);
        }
        if (raft) {
            rafts_.push_back({shrink(t.box, 0.97f, 1), vel, 0});
            continue;
        }
        // Pictures are a little larger than what touches: judge by the middle of them.
        out.push_back(
            {worth < 0 ? shrink(t.box, 0.8f, 0.8f) : shrink(t.box, 0.9f, 0.9f), vel, worth});
    }
    return out;
}

float StillLevel::lift(float t, std::optional<float> jumpAt) const {
    // Already in the air: she falls as she flies, and cannot jump again until she lands.
    if (air_ > 0.02f || airSpeed_ > 0.1f)
        return std::max(0.0f, air_ + airSpeed_ * t - 0.5f * kGravity * t * t);
    if (!jumpAt || t < *jumpAt) return 0;
    const float s = t - *jumpAt;
    return std::max(0.0f, kJumpSpeed * s - 0.5f * kGravity * s * s);
}

bool StillLevel::footing(const hp::Bounds& me, float t) const {
    const float x = me.center().x;
    for (auto& r : rafts_) {
        const float left = r.box.min.x + r.velocity.x * t, right = r.box.max.x + r.velocity.x * t;
        if (left < x && x < right) return true;
    }
    return false;
}

float StillLevel::score(const hp::Bounds& me, const std::vector<Moving>& world,
                        std::optional<float> jumpAt) const {
    float total = 0;
    // Standing where no raft holds her up is a fall into the water: the worst of all.
    if (!rafts_.empty())
        for (float t = 0; t <= kHorizon; t += kStep)
            if (lift(t, jumpAt) <= 0 && !footing(me, t)) {
                total -= 30;
                break;
            }
    for (auto& m : world) {
        for (float t = 0; t <= kHorizon; t += kStep) {
            const float h = lift(t, jumpAt) - air_;
            const hp::Bounds her{{me.min.x, me.min.y + h}, {me.max.x, me.max.y + h}};
            const hp::Vec2 d = m.velocity * t;
            const hp::Bounds it{m.box.min + d, m.box.max + d};
            if (overlap(her, it)) {
                // What is met sooner is surer; a hurt counts in full.
                total += m.worth > 0 ? m.worth * (1 - 0.3f * t / kHorizon) : m.worth;
                break;
            }
        }
    }
    return total;
}

// A jump is worth taking when some jump beats staying. The good moments to jump form a
// window; the bot jumps in its middle, not at its last moment, so that a small misjudgement
// of speed or height still clears (the window's past half is pictured as if she had
// jumped already).
bool StillLevel::jumpNow(const hp::Bounds& me, const std::vector<Moving>& world) const {
    const float stay = score(me, world, std::nullopt);
    std::vector<float> delays, scores;
    float best = stay;
    for (float d = kEarliest; d <= kLatest + 1e-4f; d += kDelayStep) {
        delays.push_back(d);
        scores.push_back(score(me, world, d));
        if (d > -1e-4f) best = std::max(best, scores.back());
    }
    if (best <= stay + 0.01f) return false;
    std::size_t first = 0;
    while (delays[first] < -1e-4f || scores[first] < best - 0.01f)
        ++first;
    std::size_t from = first, to = first;
    while (from > 0 && scores[from - 1] >= best - 0.01f)
        --from;
    while (to + 1 < scores.size() && scores[to + 1] >= best - 0.01f)
        ++to;
    return (delays[from] + delays[to]) * 0.5f <= kDelayStep * 0.5f;
}

void StillLevel::play(Bot& bot, const View& v, const View* before, double now) {
    for (auto& b : v.buttons)
        if (b.find("/StartPanel/") != std::string::npos) return bot.tap(b, now);
    const Thing* me = v.player();
    if (!me || !v.shows("Play/Jump")) return;

    if (!ground_ || me->at.y < *ground_) ground_ = me->at.y;
    air_ = me->at.y - *ground_;
    airSpeed_ = 0;
    if (before && v.time - before->time > 0.05)
        if (const Thing* was = before->player())
            airSpeed_ = static_cast<float>((me->at.y - was->at.y) / (v.time - before->time));
    if (air_ < 0.02f && std::abs(airSpeed_) < 0.3f) airSpeed_ = 0;

    std::vector<Moving> world = predict(v, before, v.health);
    // What it saw is a reaction time old: picture the world as it is now.
    const float age = static_cast<float>(now - v.time);
    for (auto& m : world) {
        const hp::Vec2 d = m.velocity * age;
        m.box = {m.box.min + d, m.box.max + d};
    }
    const hp::Bounds her = shrink(me->box, 0.65f, 0.85f);

    const bool airborne = air_ > 0.02f || airSpeed_ > 0.1f;
    if (!airborne && jumpNow(her, world)) bot.tap("Play/Jump", now);

    // The way out floats to her faster while she walks; walk when nothing hurtful is near.
    bool portal = false, danger = false;
    for (auto& t : v.things) {
        portal = portal || t.tag == "LevelEnd";
        danger = danger || (hurts(t.tag) && t.at.x - me->at.x < 7 && t.at.x - me->at.x > -1);
    }
    bot.hold("Play/Forward", portal && !danger);
}

} // namespace

std::unique_ptr<Strategy> stillLevel() {
    return std::make_unique<StillLevel>();
}

} // namespace bot
