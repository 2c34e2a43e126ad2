#include "ShippedGame.h"
#include "TestWorld.h"

#include "platform/engine/Engine.h"
#include "platform/objects/Registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

extern "C" std::uint64_t hp_heap_allocations();

namespace {

// Frames after a scene's first second allocate nothing: the trigger pass, the event
// queue, the menus' cursor and the waiting starts reuse what they have.
TEST(SteadyFrame, EveryShippedSceneRunsTenSecondsWithoutAHeapAllocation) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    for (int scene = 0; scene < game.content().sceneCount(); ++scene) {
        hp::Engine& engine = game.start(scene);
        std::uint64_t opened = engine.scenesOpened(), settling = 60;
        std::uint64_t steadyFrames = 0, allocations = 0;
        std::string where;
        for (int frame = 0; frame < 660; ++frame) {
            const std::uint64_t before = hp_heap_allocations();
            engine.frame(1.0f / 60.0f);
            const std::uint64_t made = hp_heap_allocations() - before;
            // A scene opened in this frame (the loading screen's next level) settles first.
            if (engine.scenesOpened() != opened) {
                opened = engine.scenesOpened();
                settling = 60;
                continue;
            }
            if (settling > 0) {
                --settling;
                continue;
            }
            ++steadyFrames;
            allocations += made;
            if (made && where.empty()) where = "frame " + std::to_string(frame);
        }
        EXPECT_GT(steadyFrames, 500u) << "scene " << scene;
        EXPECT_EQ(allocations, 0u) << "scene " << scene << ", first at " << where;
    }
}

// What a player's frames do, in small: a key that jumps through a bound button, an animator
// bool set and read by id each frame, a turn started as a timed sequence every half second.
class Jumper final : public hp::Behaviour {
  public:
    int jumps = 0;
    bool up = false;

    void start() override {
        walkKey_ = engine().input().key("Right");
        jumping_ = gameObject().animator()->parameter("CanJump");
    }
    void update() override {
        hp::Animator& a = *gameObject().animator();
        a.setBool(jumping_, up || engine().input().keyHeld(walkKey_));
        image_ = a.currentImage();
        if (!turning_) startSequence(Turn());
    }
    void Jump() { ++jumps; }

    static void describe(hp::ClassBuilder<Jumper>& c) { c.method("Jump", &Jumper::Jump); }

  private:
    hp::Sequence Turn() {
        turning_ = true;
        co_await hp::wait(0.5f);
        up = !up;
        turning_ = false;
    }
    int walkKey_ = -1, jumping_ = -1;
    bool turning_ = false;
    const std::string* image_ = nullptr;
};

void registerJumper(hp::Registry& r) {
    r.add<Jumper>("Jumper");
}

TEST(SteadyFrame, KeysButtonsAnimatorBoolsAndSequencesInPlayAllocateNothing) {
    testing_support::TestWorld w(registerJumper);
    // The button's call names its target by a path too long to sit in a string's own room,
    // so a copy of the call would show.
    w.addScene(R"([
      {"name": "TheGirlWhoJumpsOverEverything", "sprite": {"image": "girl"},
       "animator": {"states": [{"when": {"CanJump": true}, "image": "jump"}]},
       "behaviours": [{"type": "Jumper"}]},
      {"name": "Controls", "ui": {"type": "canvas"}, "children": [
        {"name": "Jump", "ui": {"type": "button", "rect": [0, 0, 100, 100], "keys": ["Space"],
         "onClick": [{"target": "TheGirlWhoJumpsOverEverything", "call": "Jumper.Jump"}]}}]}
    ])");
    hp::Engine& engine = w.start();
    std::uint64_t allocations = 0;
    std::string where;
    for (int frame = 0; frame < 660; ++frame) {
        const std::uint64_t before = hp_heap_allocations();
        // A jump every 20 frames and a walk held for 10 out of 30, as a player's fingers do.
        if (frame % 20 == 0) engine.input().keyDown("Space");
        if (frame % 20 == 1) engine.input().keyUp("Space");
        if (frame % 30 == 0) engine.input().keyDown("Right");
        if (frame % 30 == 10) engine.input().keyUp("Right");
        engine.frame(1.0f / 60.0f);
        const std::uint64_t made = hp_heap_allocations() - before;
        if (frame < 60) continue; // the first second settles
        allocations += made;
        if (made && where.empty()) where = "frame " + std::to_string(frame);
    }
    EXPECT_EQ(w.behaviour<Jumper>("TheGirlWhoJumpsOverEverything").jumps, 33);
    EXPECT_EQ(allocations, 0u) << "first at " << where;
}

// The counter sees what the engine's containers do: a frame that grows a vector counts.
TEST(SteadyFrame, TheCounterCountsEveryAllocation) {
    const std::uint64_t before = hp_heap_allocations();
    auto* grown = new std::string(100, 'x');
    const std::uint64_t after = hp_heap_allocations();
    delete grown;
    EXPECT_EQ(after - before, 2u); // the string object and its characters
}

} // namespace
