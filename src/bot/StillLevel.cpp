#include "bot/Strategies.h"

#include <algorithm>
#include <array>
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
constexpr int kMoments = 33; // from now to the horizon, a step apart
// Jumps pictured from this many steps ago (as if she had) to this many ahead.
constexpr int kEarliest = -12, kLatest = 16;

bool hurts(const std::string& tag) {
    return tag == "Enemy" || tag == "Obstacle" || tag == "KillPlatform" || tag == "Level17Obstacle";
}

struct Moving {
    hp::Bounds box;     // as it was seen
    game::Course route; // from where it was seen
    float worth;        // > 0 good to touch, < 0 hurts
};

hp::Bounds shrink(const hp::Bounds& b, float fx, float fy) {
    const hp::Vec2 c = b.center(), h = b.size() * 0.5f;
    return {{c.x - h.x * fx, c.y - h.y * fy}, {c.x + h.x * fx, c.y + h.y * fy}};
}

class StillLevel final : public Strategy {
  public:
    StillLevel();
    void play(Bot& bot, const View& v, const View* before, double now) override;

  private:
    // Fills world_ and rafts_ with what she sees that matters, and how it will move.
    void predict(const View& v, const View* before, float health);
    // The straight line a thing with no course of its own seemed to follow: from where the
    // nearest of its kind was a moment before.
    static hp::Vec2 seenVelocity(const Thing& t, const View* before, float dt);
    // Her jump's height above where she stood, `s` seconds after she jumped.
    static float rise(float s);
    // What does not depend on the choice, worked out once for all of them: the moments
    // looked at, where she has no raft under her, and when each thing is level with her
    // across (she never moves sideways), so that a choice only has her height to test.
    // What she saw is `age` seconds old: its courses run from then.
    void foresee(const hp::Bounds& me, float age);
    // A choice: jump this many steps from now (or never). Weighed only while she stands.
    float score(const hp::Bounds& me, std::optional<int> jumpAt);
    bool jumpNow(const hp::Bounds& me, float age);
    // Rafts: wherever she stands in such a level she must have one under her.
    bool footing(const hp::Bounds& me, float t) const;

    std::vector<Moving> world_;   // what is good or bad to meet
    std::vector<Moving> rafts_;   // what she can stand on, where nothing else holds her up
    std::optional<float> ground_; // her standing height
    float air_ = 0;               // her height above it now
    float airSpeed_ = 0;          // her upward speed now

    // foresee's answers, kept for their capacity.
    struct Across {
        int step;        // index into times_
        float low, high; // the thing's bottom and top then
    };
    std::vector<float> times_;
    std::vector<char> unheld_;   // per moment: no raft under her
    std::vector<Across> across_; // each thing's moments, in turn
    std::vector<std::size_t>
        firstAcross_; // per thing, where its moments begin; one more at the end
    std::array<float, kMoments - kEarliest> curve_; // rise() a whole number of steps on
    std::array<float, kLatest - kEarliest + 1> scores_;
};

hp::Vec2 StillLevel::seenVelocity(const Thing& t, const View* before, float dt) {
    if (!before || dt <= 0.05f) return {0, 0};
    // The nearest of the same tag and name; the first of equally near ones.
    const Thing* best = nullptr;
    float nearest = 0;
    for (auto& o : before->things) {
        if (o.tag != t.tag || o.name != t.name) continue;
        const float d = std::abs(o.at.x - t.at.x) + std::abs(o.at.y - t.at.y);
        if (!best || d < nearest) {
            best = &o;
            nearest = d;
        }
    }
    if (!best || std::abs(best->at.x - t.at.x) >= 2.0f) return {0, 0};
    return (t.at - best->at) * (1.0f / dt);
}

void StillLevel::predict(const View& v, const View* before, float health) {
    world_.clear();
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
        game::Course route;
        if (t.charted && t.course.complete())
            route = t.course;
        else
            route.drift(seenVelocity(t, before, dt));
        if (raft) {
            rafts_.push_back({shrink(t.box, 0.97f, 1), route, 0});
            continue;
        }
        // Pictures are a little larger than what touches: judge by the middle of them.
        world_.push_back(
            {worth < 0 ? shrink(t.box, 0.8f, 0.8f) : shrink(t.box, 0.9f, 0.9f), route, worth});
    }
}

StillLevel::StillLevel() {
    for (std::size_t m = 0; m < curve_.size(); ++m)
        curve_[m] = rise(static_cast<float>(m) * kStep);
}

float StillLevel::rise(float s) {
    return std::max(0.0f, kJumpSpeed * s - 0.5f * kGravity * s * s);
}

bool StillLevel::footing(const hp::Bounds& me, float t) const {
    const float x = me.center().x;
    for (auto& r : rafts_) {
        const float dx = r.route.ahead(t).x;
        if (r.box.min.x + dx < x && x < r.box.max.x + dx) return true;
    }
    return false;
}

void StillLevel::foresee(const hp::Bounds& me, float age) {
    times_.clear();
    unheld_.clear();
    for (int i = 0; i < kMoments; ++i) {
        const float t = static_cast<float>(i) * kStep;
        times_.push_back(t);
        unheld_.push_back(!rafts_.empty() && !footing(me, age + t));
    }
    // However she jumps she is never lower than she stands nor higher than her jump takes
    // her (kept a little wide): what passes below or above that never meets her.
    const float apex = kJumpSpeed * kJumpSpeed / (2 * kGravity);
    const float flight = airSpeed_ > 0 ? air_ + airSpeed_ * airSpeed_ / (2 * kGravity) : air_;
    const float lowest = me.min.y - air_,
                highest = me.max.y + std::max(apex, flight) * 1.01f + 0.01f;
    across_.clear();
    firstAcross_.clear();
    for (auto& m : world_) {
        firstAcross_.push_back(across_.size());
        for (std::size_t i = 0; i < times_.size(); ++i) {
            const hp::Vec2 d = m.route.ahead(age + times_[i]);
            const hp::Bounds it{m.box.min + d, m.box.max + d};
            if (me.min.x < it.max.x && it.min.x < me.max.x && lowest < it.max.y &&
                it.min.y < highest)
                across_.push_back({static_cast<int>(i), it.min.y, it.max.y});
        }
    }
    firstAcross_.push_back(across_.size());
}

float StillLevel::score(const hp::Bounds& me, std::optional<int> jumpAt) {
    const auto height = [&](int i) {
        return !jumpAt || i < *jumpAt ? 0.0f : curve_[static_cast<std::size_t>(i - *jumpAt)];
    };
    float total = 0;
    // Standing where no raft holds her up is a fall into the water: the worst of all.
    for (int i = 0; i < kMoments; ++i)
        if (height(i) <= 0 && unheld_[static_cast<std::size_t>(i)]) {
            total -= 30;
            break;
        }
    for (std::size_t k = 0; k < world_.size(); ++k) {
        const Moving& m = world_[k];
        for (std::size_t a = firstAcross_[k]; a < firstAcross_[k + 1]; ++a) {
            const Across& it = across_[a];
            const float h = height(it.step) - air_;
            if (me.min.y + h < it.high && it.low < me.max.y + h) {
                const float t = times_[static_cast<std::size_t>(it.step)];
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
bool StillLevel::jumpNow(const hp::Bounds& me, float age) {
    foresee(me, age);
    const float stay = score(me, std::nullopt);
    auto& scores = scores_; // by steps from kEarliest
    float best = stay;
    for (int d = kEarliest; d <= kLatest; ++d) {
        const float s = scores[static_cast<std::size_t>(d - kEarliest)] = score(me, d);
        if (d >= 0) best = std::max(best, s);
    }
    if (best <= stay + 0.01f) return false;
    const auto good = [&](int d) {
        return scores[static_cast<std::size_t>(d - kEarliest)] >= best - 0.01f;
    };
    int first = 0;
    while (!good(first))
        ++first;
    int from = first, to = first;
    while (from > kEarliest && good(from - 1))
        --from;
    while (to < kLatest && good(to + 1))
        ++to;
    // Jump once the window's middle has come; half a step early is too soon.
    return from + to <= 0;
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

    predict(v, before, v.health);
    // What of her can be touched, as she learns it: her picture's narrow middle, from a
    // little below her feet (a crawler grazes a landing) to below the top of her hair.
    const hp::Vec2 size = me->box.size();
    const float cx = me->box.center().x;
    const hp::Bounds her{{cx - 0.325f * size.x, me->box.min.y - 0.1f},
                         {cx + 0.325f * size.x, me->box.max.y - 0.16f * size.y}};

    // What it saw is a reaction time old: the world is pictured as it is now and on.
    const bool airborne = air_ > 0.02f || airSpeed_ > 0.1f;
    if (!airborne && jumpNow(her, static_cast<float>(now - v.time))) bot.tap("Play/Jump", now);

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
