#include "ShippedGame.h"

#include "platform/Engine.h"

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

// The counter sees what the engine's containers do: a frame that grows a vector counts.
TEST(SteadyFrame, TheCounterCountsEveryAllocation) {
    const std::uint64_t before = hp_heap_allocations();
    auto* grown = new std::string(100, 'x');
    const std::uint64_t after = hp_heap_allocations();
    delete grown;
    EXPECT_EQ(after - before, 2u); // the string object and its characters
}

} // namespace
