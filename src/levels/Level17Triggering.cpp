#include "levels/Level17Triggering.h"

#include "levels/Panels.h"
#include "shell/PauseMenu.h"
#include "shell/Vocabulary.h"

#include "platform/content/Content.h"
#include "platform/objects/Components.h"
#include "platform/objects/GameObject.h"

#include <algorithm>

namespace game {

namespace {
// A blocker held at the toll: whatever moves it stops, so it stays where it asks.
void hold(hp::GameObject& blocker) {
    for (auto& b : blocker.behaviours())
        b->setEnabled(false);
}
} // namespace

void Level17Triggering::start() {
    if (hp::GameObject* root = findWithTag(tag::Canvas)) canvas_ = root->ref();
}

void Level17Triggering::onTriggerEnter(hp::GameObject& other) {
    if (!other.compareTag(tag::Level17Obstacle)) return;
    // Past the level end the walk is won; Old Bear clears the way without asking.
    if (PauseMenu::finishedOn(canvas_)) return clear(other);
    hold(other);
    forgetRemoved();
    waiting_.push_back({other.ref(), kindOf(other)});
    ask(waiting_.front().kind);
}

void Level17Triggering::forgetRemoved() {
    std::erase_if(waiting_, [](const Waiting& w) { return !w.blocker.get(); });
}

// The kind is the blocker's own when exactly one of the director's templates makes it;
// otherwise the one the director drew last, so the prompt never shows a log for a rockfall
// when it can tell them apart.
int Level17Triggering::kindOf(const hp::GameObject& blocker) const {
    const GMLevel17* gm17 = Level17GM.get();
    if (!gm17) return x;
    int found = -1;
    for (std::size_t k = 0; k < gm17->ObstaclePrefab.size(); ++k) {
        const hp::Template* t = gm17->ObstaclePrefab[k].target;
        if (!t || t->root.name != blocker.name()) continue;
        if (found >= 0) return gm17->z; // two entries make it: no telling which
        found = static_cast<int>(k);
    }
    return found >= 0 ? found : gm17->z;
}

void Level17Triggering::ask(int kind) {
    x = kind;
    levels::setShown(Level17ObstacleCanvas, true);
    // Kinds 0 to 2 have their own pictures; anything else shows the fourth.
    levels::setShown(Image1, x == 0);
    levels::setShown(Image2, x == 1);
    levels::setShown(Image3, x == 2);
    levels::setShown(Image4, x < 0 || x > 2);
}

void Level17Triggering::YesPressed() {
    if (GMLevel17::HoneyCount < 1) return NoPressed();
    GMLevel17::HoneyCount -= 1;
    levels::setShown(Level17ObstacleCanvas, false);
    // The honey pays for the blocker at her feet; a removed one needs no paying.
    forgetRemoved();
    if (waiting_.empty()) return;
    if (hp::GameObject* b = waiting_.front().blocker.get()) clear(*b);
    waiting_.erase(waiting_.begin());
    if (!waiting_.empty()) ask(waiting_.front().kind);
}

void Level17Triggering::NoPressed() {
    levels::setShown(Level17ObstacleCanvas, false);
    levels::setShown(GameOverPanel, true);
}

void Level17Triggering::clear(hp::GameObject& blocker) {
    hold(blocker);
    if (hp::BoxCollider* box = blocker.collider()) box->setEnabled(false);
    const hp::Vec3 at = blocker.position();
    spawn(OldBearPrefab, hp::Vec3{at.x + 1.0f, at.y, at.z});
    startSequence(liftAway(blocker.ref()));
}

// Lifted up and faded out, so that the player sees the path cleared, then gone.
hp::Sequence Level17Triggering::liftAway(hp::ObjectRef blocker) {
    constexpr int kSteps = 16;
    const hp::GameObject* first = blocker.get();
    if (!first) co_return;
    const hp::Vec3 from = first->position();
    for (int i = 1; i <= kSteps; ++i) {
        co_await hp::wait(kClearSeconds / kSteps);
        hp::GameObject* b = blocker.get();
        if (!b) co_return;
        const float t = static_cast<float>(i) / kSteps;
        b->setPosition(hp::Vec3{from.x, from.y + kLift * t, from.z});
        if (hp::Sprite* s = b->sprite()) s->tint.a = 1 - t;
    }
    if (hp::GameObject* b = blocker.get()) destroy(*b);
}

void Level17Triggering::describe(hp::ClassBuilder<Level17Triggering>& c) {
    c.field("Level17ObstacleCanvas", &Level17Triggering::Level17ObstacleCanvas)
        .field("GameOverPanel", &Level17Triggering::GameOverPanel)
        .field("Level17GM", &Level17Triggering::Level17GM)
        .field("Image1", &Level17Triggering::Image1)
        .field("Image2", &Level17Triggering::Image2)
        .field("Image3", &Level17Triggering::Image3)
        .field("Image4", &Level17Triggering::Image4)
        .field("OldBearPrefab", &Level17Triggering::OldBearPrefab)
        .method("YesPressed", &Level17Triggering::YesPressed)
        .method("NoPressed", &Level17Triggering::NoPressed);
}

} // namespace game
