/*
 * Checks which button a touch or key reaches when interface elements overlap, and that a covered
 * button does not click. Each button calls Probe.Call on the object "Counter" with its own number,
 * so the probe's lastArg tells which button clicked and calls tells how often. Menu sets up the
 * overlapping canvases, and its tap() and key() send a press and a release straight to the input,
 * with no frame in between.
 */
#include "Probe.h"
#include "TestWorld.h"

#include "platform/world/Input.h"

#include <gtest/gtest.h>

#include <string>

using testing_support::TestWorld;

namespace {

// A button that counts its clicks on the probe of the object "Counter", with its own argument.
std::string button(const std::string& name, const std::string& rect, int arg,
                   const std::string& keys = R"(["Space"])", const std::string& children = "") {
    // rect, keys and children are pasted in as raw JSON, so each must be valid where it lands;
    // only name is put in quotes. With no children the key is left out.
    return R"({"name": ")" + name + R"(", "ui": {"type": "button", "rect": )" + rect +
           R"(, "keys": )" + keys +
           R"(, "onClick": [{"target": "Counter", "call": "Probe.Call", "arg": )" +
           std::to_string(arg) + "}]}" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

// A menu of two buttons (Play beneath, at the centre; Pause top right) and a question panel
// on a canvas drawn above it, although it comes first in the scene.
struct Menu {
    TestWorld w{probe::registerProbe};
    // panel gives the question's look as further "ui" keys, so a test can change what covers the
    // menu. The question starts hidden, and its Yes button shares Space with Play so that the two
    // compete for it.
    explicit Menu(const std::string& panel = R"("color": [0, 0, 0, 0.4])") {
        w.addScene(R"([
          {"name": "Counter", "behaviours": [{"type": "Probe"}]},
          {"name": "Top", "ui": {"type": "canvas", "order": 1}, "children": [
            {"name": "Question", "active": false, "ui": {"type": "panel", "rect": [0, 0, 1280, 720], )" +
                   panel + R"(}, "children": [
              {"name": "Title", "ui": {"type": "text", "rect": [440, 200, 400, 80], "text": "Leave?"}},
              )" + button("Yes", "[440, 400, 180, 90]", 7, R"(["Space", "Y"])") +
                   R"(]}]},
          {"name": "Menu", "ui": {"type": "canvas"}, "children": [
            )" + button("Play", "[440, 180, 400, 120]", 1) +
                   ", " + button("Pause", "[1180, 10, 90, 90]", 2, R"(["Escape"])") + R"(]}
        ])");
        w.start();
        w.frames(1);
    }
    hp::Input& input() { return w.engine().input(); }
    int tap(hp::Vec2 at) {
        // Reset first, so -1 means that nothing was clicked and not that an earlier click is being
        // read again.
        probe().lastArg = -1;
        input().pointerDown(1, at);
        input().pointerUp(1, at);
        return probe().lastArg;
    }
    std::vector<int> key(const std::string& k) {
        // lastArg is not reset here: a key that clicks nothing gives 0 clicks and the number of
        // the click before it.
        const int before = probe().calls;
        input().keyDown(k);
        input().keyUp(k);
        return {probe().calls - before, probe().lastArg};
    }
    probe::Probe& probe() { return w.behaviour<probe::Probe>("Counter"); }
    void ask(bool shown) { w.object("Top/Question").setActive(shown); }
};

TEST(Input, AShownDialogTakesTheTouchesInsideItsRectangle) {
    Menu m;
    // The point (640, 240) lies in Play, which spans 440 to 840 across and 180 to 300 down. Once
    // shown, the question's panel covers the whole 1280 by 720 and so this point too.
    EXPECT_EQ(m.tap({640, 240}), 1) << "Play, with nothing above it";
    m.ask(true);
    EXPECT_EQ(m.tap({640, 240}), -1) << "the question's title stands over Play";
    EXPECT_EQ(m.tap({1200, 40}), -1) << "its dimmed backdrop over Pause";
    EXPECT_EQ(m.tap({500, 440}), 7) << "its own button";
    m.ask(false);
    EXPECT_EQ(m.tap({640, 240}), 1);
}

TEST(Input, WhileADialogIsShownOnlyItsOwnButtonsTakeKeys) {
    Menu m;
    EXPECT_EQ(m.key("Space"), (std::vector<int>{1, 1})) << "Play";
    m.ask(true);
    EXPECT_EQ(m.key("Space"), (std::vector<int>{1, 7})) << "Yes only";
    // The 7 is left over from Yes; the 0 is what counts.
    EXPECT_EQ(m.key("Escape"), (std::vector<int>{0, 7})) << "Pause is covered";
    m.ask(false);
    EXPECT_EQ(m.key("Escape"), (std::vector<int>{1, 2}));
}

TEST(Input, AFingerThatADialogCoversLetsGoWithoutAClick) {
    Menu m;
    m.input().pointerDown(1, {640, 240});
    m.ask(true);
    // The finger lifts where it went down, which would be a click had the dialog not appeared in
    // between. Play must also stop looking pressed.
    m.input().pointerUp(1, {640, 240});
    EXPECT_EQ(m.probe().calls, 0);
    EXPECT_FALSE(m.w.object("Menu/Play").ui()->pressed);
}

TEST(Input, WhatDrawsNothingLetsTouchesThrough) {
    struct Case {
        const char* panel;
        bool blocks;
    };
    // A panel blocks if it has a picture or a colour that is not fully transparent, unless
    // blocksTouches turns that off.
    for (const Case& c : {Case{R"("color": [0, 0, 0, 0])", false},   // a HUD's layout frame
                          Case{R"("color": [0, 0, 0, 0.01])", true}, // dimmed, however little
                          Case{R"("image": "card")", true},          // a picture
                          Case{R"("image": "card", "blocksTouches": false)", false}}) {
        SCOPED_TRACE(c.panel);
        Menu m(c.panel);
        m.ask(true);
        // Pause, under the panel, answers with 2 when let through. Touch and key must agree in
        // each case.
        EXPECT_EQ(m.tap({1200, 40}), c.blocks ? -1 : 2);
        EXPECT_EQ(m.key("Escape")[0], c.blocks ? 0 : 1);
    }
}

TEST(Input, PicturesOnAButtonPressItAndHiddenImagesLetTouchesThrough) {
    TestWorld w(probe::registerProbe);
    w.addScene(
        R"([
      {"name": "Counter", "behaviours": [{"type": "Probe"}]},
      {"name": "Hud", "ui": {"type": "canvas"}, "children": [
        )" +
        button(
            "Jump", "[1000, 500, 200, 200]", 3, R"(["Space"])",
            R"({"name": "Icon", "ui": {"type": "image", "rect": [50, 50, 100, 100], "image": "arrow"}})") +
        R"(,
        {"name": "Hint", "ui": {"type": "image", "rect": [900, 400, 380, 320], "image": "hint", "visible": false}},
        {"name": "Label", "ui": {"type": "text", "rect": [900, 400, 380, 320], "text": "Jump!"}}]}
    ])");
    w.start();
    w.frames(1);
    auto& probe = w.behaviour<probe::Probe>("Counter");
    auto tap = [&](hp::Vec2 at) {
        w.engine().input().pointerDown(1, at);
        w.engine().input().pointerUp(1, at);
    };
    // The icon's rectangle counts from its button: 1000 + 50 to 1150 across and 500 + 50 to 650
    // down, so this point is its centre. Hint and Label both cover the two points tapped here.
    tap({1100, 600}); // the icon, under a hidden image and a label
    tap({1010, 510}); // the button's own corner
    EXPECT_EQ(probe.calls, 2);
    w.engine().input().keyDown("Space");
    w.engine().input().keyUp("Space");
    EXPECT_EQ(probe.calls, 3);
    w.object("Hud/Hint").ui()->visible = true;
    tap({1100, 600});
    EXPECT_EQ(probe.calls, 3) << "a shown picture over the button";
}

} // namespace
