// Adding a level is a scene file and a line in game.json's list: a copy of the content with
// a 20th level before the house, and no other change, shows that the level select, each
// Next, the loading tip, the bot and the house all follow the list.

#include "ShippedGame.h"
#include "TestWorld.h"

#include "bot/Bot.h"
#include "interface/FinishedMarks.h"
#include "platform/base/Log.h"
#include "platform/base/SavedInts.h"
#include "platform/world/Input.h"
#include "shell/LevelRecord.h"
#include "shell/LevelSelect.h"
#include "shell/Loading.h"
#include "shell/Vocabulary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60.0f;

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// Replaces the one occurrence of `from`; the test fails if the shipped file has changed
// shape under it.
void replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The level select lays out a tile per level of the list, each entering its level's scene
// with the next key of the keyboard's rows, with its lock and its place in each of the four
// lists, and its hint names the keys of the first and the last.
void expectATilePerLevel(shipped::Game& game) {
    const int levels = game::scene::levelCount(game.content().sceneCount());
    hp::Engine& engine = game.start(game::scene::LevelSelect);
    engine.runFrames(1);
    const hp::GameObject* canvas = game.find("Canvas");
    ASSERT_NE(canvas, nullptr);
    const auto* locks = canvas->getBehaviour<game::LevelLockingSystem>();
    const auto* marks = canvas->getBehaviour<game::FinishedMarks>();
    const auto* bests = canvas->getBehaviour<game::LevelBests>();
    ASSERT_TRUE(locks && marks && bests);
    ASSERT_EQ(locks->ButtonImage.size(), static_cast<std::size_t>(levels));
    ASSERT_EQ(locks->LockImange.size(), static_cast<std::size_t>(levels));
    ASSERT_EQ(marks->marks.size(), static_cast<std::size_t>(levels));
    ASSERT_EQ(bests->labels.size(), static_cast<std::size_t>(levels));
    for (int n = 1; n <= levels; ++n) {
        const std::string level = "Canvas/Level" + std::to_string(n);
        const auto at = static_cast<std::size_t>(n - 1);
        hp::GameObject* button = game.find(level);
        ASSERT_NE(button, nullptr) << level;
        EXPECT_EQ(locks->ButtonImage[at].get(), button) << level;
        EXPECT_EQ(locks->LockImange[at].get(), game.find("Canvas/Lock" + std::to_string(n)));
        EXPECT_EQ(marks->marks[at].get(), game.find(level + "/Done")) << level;
        EXPECT_EQ(bests->labels[at].get(), game.find(level + "/Best")->ui()) << level;
        int enters = -1;
        for (const hp::ButtonCall& call : button->ui()->onClick)
            if (call.method && call.method->name == "LevelEnter") enters = call.arg;
        EXPECT_EQ(enters, game::scene::ofLevel(n)) << level;
        const std::string key(1, "1234567890QWERTYUIOP"[at]);
        EXPECT_EQ(button->ui()->keys, std::vector<std::string>{key}) << level;
        EXPECT_EQ(game.find("Canvas/Lock" + std::to_string(n))->ui()->keys,
                  std::vector<std::string>{key});
    }
    EXPECT_EQ(game.find("Canvas/Level" + std::to_string(levels + 1)), nullptr);
    engine.input().setLastDevice(hp::Input::Device::Keys);
    engine.runFrames(1);
    const std::string last(1, "1234567890QWERTYUIOP"[levels - 1]);
    EXPECT_EQ(game.find("Canvas/Hint")->ui()->text, "Keys 1 to 0 for levels 1 to 10, Q to " + last +
                                                        " for 11 to " + std::to_string(levels));
}

TEST(LevelList, TheShippedLevelSelectHasATilePerLevel) {
    shipped::Game game;
    ASSERT_TRUE(game.diagnostics().empty());
    expectATilePerLevel(game);
}

// A copy of the shipped content in `to` with `count` copies of level 2 listed before the house.
void copyWithAddedLevels(const fs::path& to, int count) {
    fs::copy(shipped::contentDir(), to, fs::copy_options::recursive);
    std::string added;
    for (int i = 0; i < count; ++i) {
        const std::string name = "scenes/level_added" + (i ? std::to_string(i) : "") + ".json";
        fs::copy_file(to / "scenes/level02.json", to / name);
        added += "\"" + name + "\",\n    ";
    }
    std::string list = readText(to / "game.json");
    replaceOnce(list, "\"scenes/level19.json\"", added + "\"scenes/level19.json\"");
    writeText(to / "game.json", list);
}

// With 21 levels the keys run out and the fifth row would leave the canvas: both say so.
TEST(LevelList, ALevelTheSelectCannotShowIsALoadError) {
    testing_support::TempDir dir;
    copyWithAddedLevels(dir.path() / "content", 2);
    shipped::Game game(dir.path() / "content");
    const hp::Diagnostics& d = game.diagnostics();
    EXPECT_TRUE(d.contains("scenes/level_select.json: Canvas: repeat: with.key: 20 values for "
                           "the 21 entries of 'levels': entry 21 has no key left"));
    EXPECT_TRUE(d.contains("scenes/level_select.json: Canvas/Level21: ui.rect: copy 21 at "
                           "[205, 700, 110, 110] runs off its parent, 1280x720"));
}

// The shipped content with a copy of level 2 inserted as level 19; the house becomes 20.
class AddedLevel : public testing::Test {
  protected:
    void SetUp() override {
        const fs::path to = dir_.path() / "content";
        copyWithAddedLevels(to, 1);
        game_ = std::make_unique<shipped::Game>(to);
        for (const auto& d : game_->diagnostics().items())
            ADD_FAILURE() << d.file << ": " << d.where << ": " << d.message;
    }

    // Shows the panels above the button as the level end would, then presses it.
    void press(const std::string& button) {
        hp::GameObject* b = game_->find(button);
        ASSERT_NE(b, nullptr) << button;
        for (hp::GameObject* up = b; up; up = up->parent())
            up->setActive(true);
        game_->engine().input().click(*b);
    }

    testing_support::TempDir dir_;
    std::unique_ptr<shipped::Game> game_;
};

TEST_F(AddedLevel, TheListDecidesTheLevelCountAndTheHouse) {
    expectATilePerLevel(*game_);
    const int scenes = game_->content().sceneCount();
    ASSERT_EQ(scenes, 26);
    EXPECT_EQ(game::scene::levelCount(scenes), 20);
    EXPECT_EQ(game::scene::house(scenes), 25);
    EXPECT_EQ(game_->content().sceneFile(24), "scenes/level_added.json");
    EXPECT_TRUE(game::scene::isPlayedLevel(24, scenes));
    EXPECT_FALSE(game::scene::isPlayedLevel(25, scenes));
}

// Level 18's Next opens the added level and unlocks it; the added level's Next opens the
// house, and the loading scene's tip before it is the house's.
TEST_F(AddedLevel, NextWalksOnThroughTheAddedLevelToTheHouse) {
    hp::Engine& engine = game_->start(23);
    engine.runFrames(2);
    press("Play/LevelEnd/AfterNo/Next");
    engine.runFrames(2);
    EXPECT_EQ(engine.sceneIndex(), game::scene::Loading);
    EXPECT_EQ(game::Loading::scene, 24);
    EXPECT_EQ(engine.saved().get("LevelNo"), 19);
    engine.runSeconds(2.5);
    ASSERT_EQ(engine.sceneIndex(), 24);
    EXPECT_NE(game_->find("Director"), nullptr);

    press("Play/LevelEnd/Card/Next");
    engine.runFrames(2);
    EXPECT_EQ(game::Loading::scene, 25);
    EXPECT_EQ(engine.saved().get("LevelNo"), 20);
    const hp::GameObject* tip = game_->find("Canvas/Tip");
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(tip->ui(), nullptr);
    EXPECT_NE(tip->ui()->text.find("shop"), std::string::npos) << tip->ui()->text;
    engine.runSeconds(2.5);
    EXPECT_EQ(engine.sceneIndex(), 25);
    EXPECT_NE(game_->find("House"), nullptr);
}

// With every level open, the bot takes the highest (the house, now level 20); chosen, the
// added level is played as a still level to its end panel.
TEST_F(AddedLevel, TheBotFindsTheHouseAtTheEndAndPlaysTheAddedLevel) {
    hp::Engine& engine = game_->start(4);
    engine.saved().set("LevelNo", 20);
    engine.runFrames(2);
    {
        bot::Bot player(engine, 1);
        for (int frame = 0; frame < 120 && engine.sceneIndex() == 4; ++frame) {
            player.step(frame * kFrame);
            engine.frame(kFrame);
        }
    }
    EXPECT_EQ(game::Loading::scene, 25);

    testing_support::LogCapture log;
    hp::Log::resetCounts();
    hp::Engine& again = game_->start(4, 2);
    again.saved().set("LevelNo", 20);
    bot::BotOptions options;
    options.seed = 2;
    options.pressNext = false;
    options.chooseLevel = 19;
    bot::Bot player(again, options);
    for (int frame = 0; !player.atLevelEnd() && frame * kFrame < 6 * 60; ++frame) {
        ASSERT_FALSE(player.stuck()) << "stuck in scene " << again.sceneIndex();
        player.step(frame * kFrame);
        again.frame(kFrame);
    }
    ASSERT_TRUE(player.atLevelEnd());
    EXPECT_EQ(player.finished().back().scene, 24);
    std::cout << "added level, seed 2: " << player.finished().back().gameSeconds << " s, "
              << player.finished().back().items << " items, " << player.hits() << " hits\n";
    EXPECT_EQ(hp::Log::warningCount(), 0) << (log.lines().empty() ? "" : log.lines()[0]);
}

} // namespace
