#include "ShippedGame.h"

#include "bot/Bot.h"
#include "bot/View.h"
#include "platform/objects/Behaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Guess {
    hp::ObjectRef object;
    std::string what;
    float ahead;
    double due;
    hp::Vec2 at;
};

float distance(hp::Vec2 a, hp::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// What the bot meets or avoids. Scenery and rafts are left out: their loopers send them
// back along their rows, which no mover's course knows of; so are level 17's blockers,
// which its director stops where they meet her.
bool judged(const std::string& tag) {
    for (const char* t : {"Enemy", "Obstacle", "Coin", "Health", "Pickup"})
        if (tag == t) return true;
    return false;
}

} // namespace

// In each level where she stays and the world comes to her, every moving thing is, half a
// second, a second and a second and a half on, where its course said it would be. The
// bot plays (it gets her past the start panel and jumps), but she does not walk yet.
TEST(Courses, InEveryStillLevelEachMoverIsWhereItsCourseSaid) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    for (int scene = 7; scene <= 23; ++scene) {
        hp::Engine& engine = game.start(scene, 5);
        bot::Bot player(engine, 5);
        std::vector<Guess> guesses;
        float worst = 0;
        std::string worstWhat;
        int checked = 0;
        for (int frame = 0; engine.time() < 40; ++frame) {
            player.step(frame * kFrame);
            engine.frame(kFrame);
            const double now = engine.time();
            for (auto it = guesses.begin(); it != guesses.end();) {
                if (it->due > now + 1e-6) {
                    ++it;
                    continue;
                }
                if (const hp::GameObject* o = it->object.get(); o && o->alive()) {
                    ++checked;
                    const float e = distance(o->position().xy(), it->at);
                    if (e > worst) {
                        worst = e;
                        worstWhat = it->what + " at " + std::to_string(it->ahead) + " s";
                    }
                }
                it = guesses.erase(it);
            }
            if (frame % 20 != 0) continue;
            for (auto& o : engine.scene()->objects()) {
                if (!o->alive() || !judged(o->tag())) continue;
                game::Course c;
                if (!bot::chart(*o, c) || !c.complete()) continue;
                for (float ahead : {0.5f, 1.0f, 1.5f})
                    guesses.push_back({o->ref(), o->name(), ahead, now + ahead,
                                       o->position().xy() + c.ahead(ahead)});
            }
        }
        std::cout << "scene " << scene << ": " << checked << " checked, worst " << worst << " ("
                  << worstWhat << ")\n";
        EXPECT_GT(checked, 100) << scene;
        // About a frame of the fastest: the quarry's rock drops at 9 units a second.
        EXPECT_LT(worst, 0.15f) << "scene " << scene << ": " << worstWhat;
    }
}
