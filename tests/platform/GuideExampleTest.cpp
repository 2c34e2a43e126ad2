#include "TestWorld.h"

#include "GuideExample.h"

#include <gtest/gtest.h>

using testing_support::TestWorld;

namespace {

void registerSnail(hp::Registry& r) {
    r.add<game::Snail>("Snail");
}

// The newcomer's guide stays true: its behaviour loads from scene data, moves in game
// time and answers a call by name from a button.
TEST(GuideExample, TheSnailLoadsCrawlsAndDropsItsSlime) {
    TestWorld w(registerSnail);
    w.addTemplate("Slime", R"({"name": "Slime"})");
    w.addScene(R"([
      {"name": "Label", "ui": {"type": "text"}},
      {"name": "Snail", "position": [4, 1], "behaviours": [
        {"type": "Snail", "speed": 2, "slimePrefab": "Slime", "label": "Label"}]},
      {"name": "DropButton", "ui": {"type": "button", "rect": [0, 0, 100, 100],
        "onClick": [{"target": "Snail", "call": "Snail.Drop"}]}}
    ])");
    w.start();
    w.seconds(0.5);
    EXPECT_NEAR(w.object("Snail").position().x, 3, 1e-3);
    EXPECT_TRUE(w.behaviour<game::Snail>("Snail").label);
    w.click("DropButton");
    ASSERT_NE(w.scene().find("Slime"), nullptr);
    EXPECT_NEAR(w.object("Slime").position().x, w.object("Snail").position().x, 1e-5);
}

} // namespace
