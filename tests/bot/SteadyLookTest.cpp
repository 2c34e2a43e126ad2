#include "ShippedGame.h"

#include "bot/Bot.h"

#include <gtest/gtest.h>

#include <cstdint>

extern "C" std::uint64_t hp_heap_allocations();

// The bot looks and weighs its jumps every frame. Its memory of looks is a ring whose
// views keep their buffers, so once it spans the reaction time a step allocates only
// when what is on screen outgrows every look before it, not once a look.
TEST(SteadyLook, AlmostNoStepOfTheBotInAStillLevelAllocates) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    for (int scene : {8, 13, 21}) {
        hp::Engine& engine = game.start(scene, 2);
        bot::Bot player(engine, 2);
        int steps = 0, allocating = 0;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            const std::uint64_t before = hp_heap_allocations();
            player.step(frame / 60.0);
            if (frame >= 20 * 60) {
                ++steps;
                if (hp_heap_allocations() != before) ++allocating;
            }
            engine.frame(1.0f / 60.0f);
        }
        EXPECT_LT(allocating, steps / 20) << "scene " << scene;
    }
}
