// `make soak`: every shipped level played by the bot for a long stretch of game time, with
// memory that stays flat and a save that is valid whenever it is read. Skipped unless
// HP_SOAK_SECONDS (game seconds in all) is set.
#include "ShippedGame.h"
#include "TestWorld.h"

#include "bot/Bot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool saveIsValid(const fs::path& save) {
    std::ifstream in(save);
    if (!in) return true; // not written yet
    std::stringstream text;
    text << in.rdbuf();
    const auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    for (auto& [key, v] : j.items())
        if (!v.is_number_integer()) return false;
    return true;
}

TEST(Soak, EveryLevelPlaysForHoursWithFlatMemoryAndAValidSave) {
    const char* total = std::getenv("HP_SOAK_SECONDS");
    if (!total) GTEST_SKIP() << "set HP_SOAK_SECONDS (make soak)";
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    testing_support::TempDir dir;
    const fs::path save = dir.path() / "save.json";
    const int firstLevel = 6, lastLevel = game.content().sceneCount() - 2;
    const double perLevel = std::atof(total) / (lastLevel - firstLevel + 1);
    for (int scene = firstLevel; scene <= lastLevel; ++scene) {
        hp::Engine& engine = game.start(scene, static_cast<std::uint32_t>(scene), save);
        bot::BotOptions options;
        options.seed = static_cast<std::uint32_t>(scene);
        options.pressNext = false;
        auto player = std::make_unique<bot::Bot>(engine, options);
        long warm = 0, most = 0;
        const int frames = static_cast<int>(perLevel * 60);
        for (int frame = 0; frame < frames; ++frame) {
            if (player->atLevelEnd() || player->stuck()) {
                // Round again from the top of the level, on the same save and process.
                game.start(scene, static_cast<std::uint32_t>(scene + frame), save);
                player = std::make_unique<bot::Bot>(game.engine(), options);
            }
            player->step(frame / 60.0);
            game.engine().frame(1.0f / 60.0f);
            if (frame % 3600 == 0) {
                ASSERT_TRUE(saveIsValid(save)) << "scene " << scene;
            }
            if (frame == frames / 5) warm = residentKilobytes();
            if (frame > frames / 5) most = std::max(most, residentKilobytes());
        }
        std::cout << "scene " << scene << ": " << perLevel << " s of play, memory " << warm
                  << " kB after warming up, at most " << most << " kB\n";
        EXPECT_LE(most, warm + warm / 20) << "scene " << scene << ": memory grows";
    }
}

} // namespace
