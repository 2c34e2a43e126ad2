/*
 * Plays by looking at the engine's scene and pressing its buttons. Each step() stores a fresh View
 * from look(), takes an older one back through seen() and acts on it, mostly in play(), which
 * chooses between tapping a card, walking and jumping. Decisions rest on the old View, but presses
 * go to objects looked up again in the present scene. walking_ mirrors the finger held on the
 * forward button.
 */
#include "Bot.h"

#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace bot {

namespace {
constexpr float kAspect = 16.0f / 9.0f;

// Level 1 as a player learns it: she walks 4 units a second, creatures and coins come
// at her, a hovering creature is safe to pass under while it is high.
constexpr float kWalkSpeed = 4.0f;
constexpr float kHeadroom = -0.65f; // a creature whose centre is above this clears her head

// An object that is not alive ends the descent, so buttons below it are left out too.
void visitButtons(hp::GameObject& o, std::vector<std::string>& out) {
    if (!o.alive()) return;
    if (o.ui() && o.ui()->kind == hp::UiKind::Button) out.push_back(o.path());
    for (hp::GameObject* c : o.children())
        visitButtons(*c, out);
}
} // namespace

bool View::shows(const std::string& button) const {
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

const Thing* View::player() const {
    for (auto& t : things)
        if (t.tag == "Player") return &t;
    return nullptr;
}

Bot::Bot(hp::Engine& engine, std::uint32_t seed) : engine_(engine), random_(seed) {
    std::uniform_real_distribution<double> delay(0.17, 0.23);
    reaction_ = delay(random_);
}

View Bot::look(double now) const {
    View v;
    v.time = now;
    hp::Scene* scene = engine_.scene();
    if (!scene) return v;
    v.scene = scene->index();
    if (hp::GameObject* cam = scene->mainCamera(); cam && cam->camera()) {
        const hp::Vec3 c = cam->position();
        const float hh = cam->camera()->halfHeight, hw = hh * kAspect;
        for (auto& o : scene->objects()) {
            if (!o->alive() || !o->sprite() || o->tag() == "Untagged") continue;
            const hp::Vec3 p = o->position();
            // Half a unit past the edge still counts: with halfHeight 5, that is 5.5 up or down
            // and about 9.4 sideways.
            if (std::abs(p.x - c.x) < hw + 0.5f && std::abs(p.y - c.y) < hh + 0.5f)
                v.things.push_back({o->tag(), {p.x, p.y}});
        }
    }
    for (auto& o : scene->objects())
        if (!o->parent() && o->ui()) visitButtons(*o, v.buttons);
    // Without a live bar, health keeps its default of 1, so play() wants no hearts.
    if (hp::GameObject* bar = scene->findPath("Canvas/HUD/Health/Fill"); bar && bar->alive())
        v.health = bar->ui()->fillAmount;
    if (hp::GameObject* count = scene->findPath("Play/LevelCoins/Count"); count && count->alive())
        v.levelCoins = count->ui()->text;
    return v;
}

// Returns the newest view at least ago seconds older than the last one, or the oldest held if none
// is. With views at 0.0, 0.1, 0.2 and 0.3 and ago 0.17, the limit is 0.13 and the view at 0.1 is
// chosen.
const View* Bot::seen(double ago) const {
    if (memory_.empty()) return nullptr;
    const double when = memory_.back().time - ago;
    const View* best = &memory_.front();
    for (auto& v : memory_)
        if (v.time <= when) best = &v;
    return best;
}

void Bot::walk(bool on) {
    if (on == walking_) return;
    hp::GameObject* forward = engine_.scene()->findPath("Play/Forward");
    if (!forward) return;
    if (on)
        engine_.input().press(*forward);
    else
        engine_.input().release(*forward, false);
    walking_ = on;
}

void Bot::tap(const std::string& button, double now) {
    // One deliberate tap at a time, as a finger does.
    if (now - lastTap_ < 0.3) return;
    if (hp::GameObject* b = engine_.scene()->findPath(button); b && b->alive()) {
        engine_.input().click(*b);
        lastTap_ = now;
    }
}

void Bot::step(double now) {
    memory_.push_back(look(now));
    // One second covers the furthest look back, at most 0.23 + 0.15 = 0.38 s.
    while (memory_.size() > 2 && memory_.front().time < now - 1.0)
        memory_.pop_front();
    const View* v = seen(reaction_);
    if (!v || !engine_.scene()) return;
    // A new scene forgets fingers: the bot lets go too.
    if (engine_.scene()->index() != scene_) {
        scene_ = engine_.scene()->index();
        walking_ = false;
    }
    if (v->scene != scene_) return; // still seeing the scene before
    if (v->shows("Canvas/Play")) return tap("Canvas/Play", now);
    if (v->shows("Play/Forward")) play(*v, seen(reaction_ + 0.15), now);
}

void Bot::play(const View& v, const View* before, double now) {
    if (v.shows("Play/LevelEnd/Card/Next")) {
        atLevelEnd_ = true;
        return walk(false);
    }
    if (v.shows("Canvas/GameOver/Card/Restart")) {
        // Let go before the tap: step() resets walking_ only when the scene index changes, which
        // reopening the same scene would not do.
        walk(false);
        if (now - lastTap_ >= 0.3) ++restarts_;
        return tap("Canvas/GameOver/Card/Restart", now);
    }
    if (v.shows("Play/GorillaPrompt/Card/Yes")) {
        walk(false);
        if (now - lastTap_ >= 0.3) ++gorillaPaid_;
        return tap("Play/GorillaPrompt/Card/Yes", now);
    }
    if (v.shows("Play/TapToPlay")) return tap("Play/TapToPlay", now);

    const Thing* me = v.player();
    if (!me) return;
    // Where a thing was a moment before: its motion, as the eye judges it.
    auto velocityY = [&](const Thing& t) -> float {
        // Early on both looks can be the same view, and the division below would be by zero.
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
        if (dx < 5) creatureNear = true;
        if (dx <= 1.1f) continue; // already passing under: keep going
        const float vy = velocityY(t);
        // Seconds until she is 1.2 units past the creature, closing at 5.5 units a second, plus
        // 0.3 to spare. At dx 3.2 that is 4.4 / 5.5 + 0.3 = 1.1 s. From height 1.35, a creature
        // sinking at 1 unit a second reaches kHeadroom in 2 s, so she goes; at 2 units a second it
        // takes 1 s, so she waits.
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
        // She has walked on since the view was taken: with a reaction of 0.2 s, a stone seen 1.4
        // to 2.8 ahead triggers the jump, against 0.6 to 2.0 when standing.
        const float lead = walking_ ? kWalkSpeed * static_cast<float>(reaction_) : 0.0f;
        if (dx - lead > 0.6f && dx - lead < 2.0f && go) jump = true;
    }
    // Coins and hearts up in the air: jump to meet them.
    for (auto& t : v.things) {
        const bool wanted = t.tag == "Coin" || (t.tag == "Health" && v.health < 0.9f);
        if (!wanted || t.at.y < -1.5f || creatureNear) continue;
        // Walking with a reaction of 0.2 s, a coin seen 3 units ahead is now 3 - 5 * 0.2 = 2 away
        // and arrives in 0.4 s, inside the jump window.
        const float closing = (walking_ ? kWalkSpeed : 0.0f) + 1.0f;
        const float dx = t.at.x - me->at.x - closing * static_cast<float>(reaction_);
        const float arrive = dx / closing;
        if (arrive > 0.25f && arrive < 0.55f) jump = true;
    }

    walk(go);
    // lastJump_ moves only when a click is sent, so a missing button does not use up the wait.
    if (jump && now - lastJump_ > 1.25) {
        if (hp::GameObject* b = engine_.scene()->findPath("Play/Jump"); b && b->alive()) {
            engine_.input().click(*b);
            lastJump_ = now;
        }
    }
}

} // namespace bot
