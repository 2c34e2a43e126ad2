// The level exit: the player reaching the level end shows the level-end panel.

#include "LevelsWorld.h"

#include "levels/LevelEnder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Stands in for the pause menu: counts the message it is sent.
class PanelReceiver final : public hp::Behaviour {
  public:
    static inline int shown = 0;
    void ShowLevelEnd() { ++shown; }
    static void describe(hp::ClassBuilder<PanelReceiver>& c) {
        c.method("ShowLevelEnd", &PanelReceiver::ShowLevelEnd).classState([] { shown = 0; });
    }
};

void registerReceiver(hp::Registry& r) {
    r.add<PanelReceiver>("PanelReceiver");
}

struct Exit {
    explicit Exit(bool withCanvas = true) {
        w.addTemplate(
            "Walker",
            R"({"name": "Walker", "body": {"type": "kinematic"}, "collider": {"size": [1, 1]}})");
        const std::string canvas =
            withCanvas
                ? R"({"name": "Canvas", "tag": "Canvas", "behaviours": [{"type": "PanelReceiver"}]},)"
                : "";
        w.addScene("[" + canvas + R"(
          {"name": "Decoy", "behaviours": [{"type": "PanelReceiver"}]},
          {"name": "End", "position": [0, 0], "collider": {"size": [2, 2], "trigger": true},
           "behaviours": [{"type": "LevelEnder", "canvas": "Decoy"}, {"type": "PortalMove"}]}])");
        w.start();
        w.frames(1);
    }
    // Something tagged `tag` walks into the level end and out again.
    void passThrough(const std::string& tag) {
        hp::GameObject* walker = w.spawn("Walker", {0, 0});
        walker->setTag(tag);
        w.frames(3);
        walker->setPosition(hp::Vec2{10, 0});
        w.frames(3);
    }
    testing_support::TestWorld w{registerReceiver};
};

TEST(LevelExit, OnlyThePlayerShowsTheLevelEndPanelEachTimeItEnters) {
    Exit e;
    for (const char* other : {"Enemy", "Pickup", "Coin", "MyPlayer", "player"})
        e.passThrough(other);
    EXPECT_EQ(PanelReceiver::shown, 0);
    e.passThrough("Player");
    EXPECT_EQ(PanelReceiver::shown, 1);
    e.passThrough("Player");
    EXPECT_EQ(PanelReceiver::shown, 2);
    // The object tagged "Canvas" replaced the one the scene assigned.
    EXPECT_EQ(e.w.behaviour<game::LevelEnder>("End").canvas.get(), &e.w.object("Canvas"));
}

TEST(LevelExit, WithoutACanvasReachingTheEndShowsNothing) {
    Exit e(false);
    e.passThrough("Player");
    EXPECT_EQ(PanelReceiver::shown, 0);
    EXPECT_FALSE(e.w.behaviour<game::LevelEnder>("End").canvas);
}

} // namespace
