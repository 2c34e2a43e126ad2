#include "TestWorld.h"

#include "creatures/Course.h"
#include "creatures/MonkeyAI.h"
#include "player/PlayerMovement1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using testing_support::TestWorld;

namespace {

// Every mover's course, summed over the object's movers.
game::Course courseOf(const hp::GameObject& o) {
    game::Course c;
    for (auto& b : o.behaviours())
        if (auto* m = dynamic_cast<const game::Mover*>(b.get())) m->foresee(c);
    return c;
}

struct Row {
    const char* what;
    std::string behaviours; // the object's, as level data gives them
    float fastest;          // its fastest speed, units a second
    float rotation = 0;
};

const Row kRows[] = {
    {"drift", R"({"type": "CoinMover", "SpeedOfMovement": 3})", 3, 30},
    {"crawl", R"({"type": "Snake_Movement_AI", "SpeedOfMovement": 2})", 2},
    {"bee", R"({"type": "BeeController", "speed": 2.5})", 2.7f},
    {"bee, turned", R"({"type": "BeeController", "speed": 4})", 4.2f, 20},
    {"boulder", R"({"type": "BolderMovementAI", "ShuloSpeed": 2})", 2},
    {"cotton", R"({"type": "CottonAI", "ShuloSpeed": 3})", 3},
    {"dolphin", R"({"type": "DolphinAI", "DolphinSpeed": 2.5})", 2.5f},
    {"shulo", R"({"type": "Shulo_AI", "ShuloSpeed": 2})", 2},
    {"falling rock", R"({"type": "DownwardBolderMovement", "ShuloSpeed": 3})", 9},
    {"ember bat", R"({"type": "Snake_Movement_AI", "SpeedOfMovement": 3},
                     {"type": "CottonAI", "ShuloSpeed": 3})",
     4.3f},
    {"monkey", R"({"type": "Snake_Movement_AI", "SpeedOfMovement": 2.4}, {"type": "MonkeyAI"})",
     4.7f},
    {"earthworm", R"({"type": "JonokiUpDown", "min": -0.2, "max": 0.3, "up": true})", 0.55f},
    {"floating stone", R"({"type": "FloatingStoneScript"})", 0.25f},
};

} // namespace

// Each mover is, a quarter of a second up to two seconds on, where its course said it
// would be: from every few frames of its run, through its holds and turns, at two frame
// rates, with the monkey on either axis.
TEST(Course, EachMoverIsWhereItsCourseSaidAtEveryPhaseOfItsRun) {
    struct Guess {
        double due;
        hp::Vec2 at;
    };
    for (const Row& row : kRows)
        for (float dt : {1.0f / 60, 1.0f / 45})
            for (int axis : {0, 1}) {
                SCOPED_TRACE(std::string(row.what) + " at " + std::to_string(1 / dt) +
                             " frames a second, axis " + std::to_string(axis));
                TestWorld w;
                w.addScene(R"([{"name": "C", "position": [3, 0.5, 0], "rotation": )" +
                           std::to_string(row.rotation) + R"(, "behaviours": [)" + row.behaviours +
                           "]}]");
                w.start();
                hp::GameObject& c = w.object("C");
                if (auto* monkey = c.getBehaviour<game::MonkeyAI>()) monkey->i = axis;
                w.frames(1, dt);
                std::vector<Guess> guesses;
                float worst = 0;
                int checked = 0;
                for (int frame = 0; frame < static_cast<int>(8 / dt); ++frame) {
                    if (frame % 3 == 0) {
                        const game::Course course = courseOf(c);
                        ASSERT_TRUE(course.complete());
                        for (float ahead : {0.25f, 0.5f, 1.0f, 2.0f})
                            guesses.push_back({w.engine().time() + ahead,
                                               c.position().xy() + course.ahead(ahead)});
                    }
                    w.frames(1, dt);
                    for (auto it = guesses.begin(); it != guesses.end();) {
                        if (it->due > w.engine().time() + 1e-4) {
                            ++it;
                            continue;
                        }
                        const hp::Vec2 d = c.position().xy() - it->at;
                        worst = std::max(worst, std::hypot(d.x, d.y));
                        ++checked;
                        it = guesses.erase(it);
                    }
                }
                EXPECT_GT(checked, 400);
                // A turn or a hold's end is known to within about a frame; two seconds of
                // short legs add up to no more than three.
                EXPECT_LT(worst, 3 * row.fastest * dt);
            }
}

// A mover that says nothing of the player's walk would be wrong the moment she walks.
TEST(Course, TheCrawlersCourseDoublesWhileTheStandingPlayerWalks) {
    TestWorld w;
    w.addScene(R"([{"name": "S", "behaviours": [
        {"type": "Snake_Movement_AI", "SpeedOfMovement": 2}]}])");
    w.start();
    const hp::GameObject& s = w.object("S");
    EXPECT_NEAR(courseOf(s).ahead(1).x, -2, 1e-5);
    game::PlayerMovement1::IsWalking = true;
    EXPECT_NEAR(courseOf(s).ahead(1).x, -4, 1e-5);
}

// The shuttle itself: where a course leaves off and what a hold or a bound beyond means.
TEST(Course, AShuttleHoldsAtEachBoundTurnsAndRunsStraightWhenItCannotArrive) {
    game::Shuttle s;
    s.low = -1;
    s.high = 1;
    s.forwardVelocity = {0, 2};
    s.backVelocity = {0, -1};
    s.hold = 0.5f;
    struct Case {
        float t, y;
    };
    // Up to the top in 0.5 s, held 0.5 s, down to the bottom in 2 s, held, up again.
    for (const Case& c : {Case{0.25f, 0.5f}, Case{0.75f, 1}, Case{1.5f, 0.5f}, Case{3.25f, -1},
                          Case{3.75f, -0.5f}}) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(s.ahead(c.t).y, c.y, 1e-5);
    }
    // Halfway through a hold at the top it waits out the rest, then heads down.
    s.held = 0.25f;
    EXPECT_NEAR(s.ahead(0.25f).y, 0, 1e-5);
    EXPECT_NEAR(s.ahead(0.5f).y, -0.25f, 1e-5);
    // Beyond the bound it heads for, it turns there and then.
    s.held = -1;
    s.high = -0.5f;
    EXPECT_NEAR(s.ahead(0.5f + 0.5f).y, -0.5f, 1e-5);
    // A speed away from its bound never arrives: a straight line.
    s.high = 1;
    s.forwardVelocity = {0, -2};
    EXPECT_NEAR(s.ahead(10).y, -20, 1e-4);
    // Bounds that meet, with no hold, turn for ever in no time: it stays, and ends.
    game::Shuttle still;
    still.forwardVelocity = {0, 1};
    still.backVelocity = {0, -1};
    EXPECT_EQ(still.ahead(5).y, 0);
}

// A flight across its bounds stops while it holds; a course too full to hold another
// says so.
TEST(Course, ACourseAddsItsPartsAndSaysWhenOneDidNotFit) {
    game::Course c;
    c.drift({-1, 0});
    game::Shuttle bee;
    bee.high = 1;
    bee.forwardVelocity = {-2, 1};
    bee.hold = 1;
    c.shuttle(bee);
    const hp::Vec2 d = c.ahead(1.5f); // 1 s up and flying, then 0.5 s held
    EXPECT_NEAR(d.x, -1.5f - 2, 1e-5);
    EXPECT_NEAR(d.y, 1, 1e-5);
    EXPECT_TRUE(c.complete());
    for (int i = 1; i < game::Course::kShuttles; ++i)
        c.shuttle(bee);
    EXPECT_TRUE(c.complete());
    c.shuttle(bee);
    EXPECT_FALSE(c.complete());
}
