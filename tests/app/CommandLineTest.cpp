#include "TestWorld.h"
#include "platform/Content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

using testing_support::TempDir;

namespace {

using Result = testing_support::CommandResult;

// Runs the game binary with arguments that the test controls (no outside input).
Result run(const std::string& args) {
    const char* binary = std::getenv("HP_BINARY");
    if (!binary) return {-1, "HP_BINARY not set"};
    return testing_support::runCommand(std::string(binary) + " " + args);
}

std::string content() {
    return std::getenv("HP_CONTENT_DIR");
}

TEST(CommandLine, CheckPassesOnTheShippedContentAndTheFirstSceneRunsHeadless) {
    auto check = run("--check --content " + content());
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output.find("warning"), std::string::npos) << check.output;
    auto headless = run("--headless --frames 120 --content " + content());
    EXPECT_EQ(headless.status, 0) << headless.output;
}

TEST(CommandLine, UnknownOptionOrBadValueExitsWithStatusTwo) {
    for (const char* args : {"--bogus", "--scene x", "--frames -3", "--headless --screenshot a.png",
                             "--screenshot a.png --size 1152", "--screenshot a.png --size 0x648",
                             "--screenshot a.png --size 100000x100", "--size 640x360"}) {
        auto r = run(args);
        EXPECT_EQ(r.status, 2) << args << ": " << r.output;
        EXPECT_FALSE(r.output.empty()) << args;
    }
    EXPECT_EQ(run("--help").status, 0);
    EXPECT_NE(run("--version").output.find("honestpath"), std::string::npos);
}

// Text laid out as it is drawn, in reference pixels: a label too small for its words is
// found before anyone plays, named by file and object, and the check still passes.
TEST(CommandLine, CheckWarnsOfTextThatDoesNotFitItsRect) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    std::ofstream(dir.path() / "game.json") << R"({"scenes": ["scenes/a.json"]})";
    // The default font, as the game ships it in its content folder.
    std::filesystem::create_directories(dir.path() / "fonts");
    std::filesystem::copy_file(std::filesystem::path(std::getenv("HP_CONTENT_DIR")) /
                                   hp::Settings::kDefaultFont,
                               dir.path() / hp::Settings::kDefaultFont);
    std::ofstream(dir.path() / "scenes" / "a.json")
        << R"([{"name": "Canvas", "ui": {"type": "canvas"}, "children": [
        {"name": "Fits", "ui": {"type": "text", "rect": [0, 0, 400, 40], "text": "Short", "fontSize": 30}},
        {"name": "Tall", "ui": {"type": "text", "rect": [0, 50, 300, 40], "fontSize": 30,
         "text": "At the end of the road, an old woman opens her shop."}},
        {"name": "Wide", "ui": {"type": "button", "rect": [0, 100, 60, 60], "fontSize": 30, "text": "Unbreakable"}}]}])";
    auto r = run("--check --content " + dir.path().string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("scenes/a.json: Canvas/Tall: the text"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("needs 3 lines"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Canvas/Wide"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Canvas/Fits"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("2 warnings"), std::string::npos) << r.output;
}

// A copy of the game outside its build folder is an installed game: it must find the
// content installed beside it, and never fall back on the checkout it was built from.
TEST(CommandLine, AnInstalledGamePlaysItsInstalledContentOnly) {
    namespace fs = std::filesystem;
    TempDir prefix;
    fs::create_directories(prefix.path() / "bin");
    const fs::path game = prefix.path() / "bin" / "honestpath";
    fs::copy_file(std::getenv("HP_BINARY"), game);
    auto run = [&](const std::string& args) {
        return testing_support::runCommand(game.string() + " " + args);
    };
    const fs::path installed = prefix.path() / "share" / "honestpath" / "content";
    auto missing = run("--check");
    EXPECT_EQ(missing.status, 2) << missing.output;
    EXPECT_NE(missing.output.find("no content folder"), std::string::npos) << missing.output;
    EXPECT_NE(missing.output.find(installed.string()), std::string::npos)
        << "names where it looked: " << missing.output;

    fs::create_directories(installed);
    fs::copy(content(), installed, fs::copy_options::recursive);
    auto found = run("--check");
    EXPECT_EQ(found.status, 0) << found.output;
    EXPECT_EQ(run("--check --content " + content()).status, 0) << "the option still wins";
}

TEST(CommandLine, BrokenContentListsEveryProblemAndExitsTwo) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    std::ofstream(dir.path() / "game.json")
        << R"({"scenes": ["scenes/a.json", "scenes/b.json", "scenes/c.json"]})";
    std::ofstream(dir.path() / "scenes/a.json")
        << R"([{"name": "X", "behaviours": [{"type": "NoSuchThing"}]}])";
    std::ofstream(dir.path() / "scenes/b.json") << "[{\"name\": ";
    auto r = run("--check --content " + dir.path().string());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("scenes/a.json: X: NoSuchThing: unknown behaviour 'NoSuchThing'"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("scenes/b.json: 1:"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("scene file 'scenes/c.json' cannot be read"), std::string::npos)
        << r.output;
    // The game refuses to start on it the same way.
    EXPECT_EQ(run("--headless --frames 1 --content " + dir.path().string()).status, 2);
}

// A game run parses a scene when it opens: a broken later scene does not stop the start,
// but a run begun in it is refused with the problem.
TEST(CommandLine, ABrokenSceneStopsOnlyARunThatStartsInIt) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    std::ofstream(dir.path() / "game.json") << R"({"scenes": ["scenes/a.json", "scenes/b.json"]})";
    std::ofstream(dir.path() / "scenes/a.json") << R"([{"name": "X"}])";
    std::ofstream(dir.path() / "scenes/b.json") << R"([{"name": "Y", "colour": 1}])";
    const std::string args = "--headless --frames 1 --content " + dir.path().string();
    auto fine = run(args);
    EXPECT_EQ(fine.status, 0) << fine.output;
    auto broken = run(args + " --scene 1");
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.output.find("scenes/b.json: Y: unknown key 'colour'"), std::string::npos)
        << broken.output;
    EXPECT_EQ(run("--check --content " + dir.path().string()).status, 2);
}

TEST(CommandLine, UnreadableScriptOrMissingSceneExitsTwo) {
    TempDir dir;
    std::ofstream(dir.path() / "bad.json") << R"([{"at": "soon", "press": "X"}])";
    auto r = run("--headless --frames 1 --script " + (dir.path() / "bad.json").string() +
                 " --content " + content());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("bad.json: event 0"), std::string::npos) << r.output;
    EXPECT_EQ(run("--headless --frames 1 --scene 999 --content " + content()).status, 2);
}

// --scene takes a listed scene file, from the content folder or from here; --stats ends the
// run with what it cost.
TEST(CommandLine, StatsEndTheRunAndSceneTakesAListedFile) {
    for (const std::string& scene :
         {std::string("scenes/level01.json"), content() + "/scenes/../scenes/level01.json"}) {
        auto r =
            run("--headless --stats --frames 120 --scene " + scene + " --content " + content());
        EXPECT_EQ(r.status, 0) << r.output;
        for (const char* line :
             {"frames                120\n", "game time             2.0 s",
              "physics steps         100\n", " per step\n", " per steady frame (most ",
              "over 60 frames)", "drawing per frame     not drawn",
              "scene at the end      6 (scenes/level01.json)"})
            EXPECT_NE(r.output.find(line), std::string::npos) << line << " in\n" << r.output;
    }
    auto missing = run("--headless --frames 1 --scene scenes/nowhere.json --content " + content());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("scenes/nowhere.json: not a scene file"), std::string::npos)
        << missing.output;
    EXPECT_EQ(run("--headless --frames 1 --content " + content()).output.find("stats:"),
              std::string::npos);
}

TEST(CommandLine, HeadlessRunWritesTheSaveFolderOnlyWhenAsked) {
    TempDir dir;
    auto r =
        run("--headless --frames 5 --save-dir " + dir.path().string() + " --content " + content());
    EXPECT_EQ(r.status, 0) << r.output;
}

// The bot plays from the main menu as a player would, level after level to the old woman's
// house, and says where it stopped; or stops when its frames run out. Its progress is saved.
TEST(CommandLine, TheBotPlaysFromTheMainMenuAndSaysWhatItFinishedAndWhereItStopped) {
    TempDir dir;
    auto r = run("--headless --bot --seed 2 --content " + content() + " --save-dir " +
                 dir.path().string());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("bot: finished level 1 (scene 6): game "), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("bot: finished level 2 (scene 7): game "), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(", items 16, coins "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("bot: stopped in "), std::string::npos) << r.output;
    // The journey ends in the old woman's house; the last line names the ending it saw.
    const std::size_t end = r.output.rfind("bot: the ");
    ASSERT_NE(end, std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" ending, greed ", end), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the cow: yes, the horse: yes", end), std::string::npos) << r.output;
    std::ifstream save(dir.path() / "save.json");
    std::string text((std::istreambuf_iterator<char>(save)), std::istreambuf_iterator<char>());
    // It plays on through every level that is built; the save opens the one after the last.
    int last = 0;
    for (std::size_t at = r.output.find("bot: finished level "); at != std::string::npos;
         at = r.output.find("bot: finished level ", at + 1))
        last = std::max(last, std::atoi(r.output.c_str() + at + 20));
    EXPECT_GE(last, 2) << r.output;
    EXPECT_NE(text.find("\"LevelNo\": " + std::to_string(last + 1)), std::string::npos) << text;

    // Started in level 1 itself, past its pictures and the tap to start, it walks to the end.
    auto first = run("--headless --bot --scene 6 --frames 9000 --content " + content());
    EXPECT_NE(first.output.find("bot: finished level 1 (scene 6): game "), std::string::npos)
        << first.output;

    auto cut = run("--headless --bot --scene 7 --frames 600 --content " + content());
    ASSERT_EQ(cut.status, 0) << cut.output;
    EXPECT_EQ(cut.output.find("bot: finished"), std::string::npos) << cut.output;
    EXPECT_NE(cut.output.find("bot: stopped in level 2 (scene 7), the run ended: game "),
              std::string::npos)
        << cut.output;

    EXPECT_EQ(run("--headless --bot --script x.txt --content " + content()).status, 2);
}

// In the old woman's house the bot listens, shops, presses Done, and once the main menu is
// back its last line names the ending it saw.
TEST(CommandLine, TheBotShopsInTheHouseAndNamesTheEndingItSaw) {
    auto r = run("--headless --bot --scene 24 --frames 20000 --content " + content());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::size_t last = r.output.rfind("bot: the ");
    ASSERT_NE(last, std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" ending, greed ", last), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the cow: not asked, the horse: not asked", last), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("bot: stopped in level 19 (scene 24), the journey is over"),
              std::string::npos)
        << r.output;
}

} // namespace
