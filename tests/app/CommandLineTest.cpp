#include "TestWorld.h"
#include "platform/content/Content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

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
        {"name": "Wide", "ui": {"type": "button", "rect": [0, 100, 60, 60], "fontSize": 30, "text": "Unbreakable"}},
        {"name": "Card", "ui": {"type": "panel", "rect": [600, 100, 600, 400], "color": [1, 1, 1]}, "children": [
          {"name": "Goal", "ui": {"type": "text", "rect": [40, 20, 520, 46], "text": "Collect 16 mushrooms!", "fontSize": 36}},
          {"name": "Crowded", "ui": {"type": "text", "rect": [40, 66, 520, 60], "fontSize": 24,
           "text": "Jump the snakes; stay low while the puffballs pass."}},
          {"name": "Start", "ui": {"type": "button", "rect": [150, 116, 300, 100], "text": "Go", "keys": ["Space"]}},
          {"name": "Roomy", "ui": {"type": "text", "rect": [40, 250, 520, 60], "fontSize": 24,
           "text": "Jump the snakes; stay low while the puffballs pass."}},
          {"name": "Later", "ui": {"type": "button", "rect": [150, 330, 300, 60], "text": "Later", "keys": ["L"]}},
          {"name": "Low", "ui": {"type": "text", "rect": [40, 390, 520, 40], "text": "Below the card", "fontSize": 30}}]}]}])";
    auto r = run("--check --content " + dir.path().string());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("scenes/a.json: Canvas/Tall: the text"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("needs 3 lines"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Canvas/Wide"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Canvas/Fits"), std::string::npos) << r.output;
    // Its own rect holds two lines, but the button below leaves it room for less.
    EXPECT_NE(r.output.find("Canvas/Card/Crowded: the text \"Jump the snakes; stay low while the "
                            "puffballs pass.\" needs 2 lines, 56 px, and its panel leaves it 52 px "
                            "between Goal and Start"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Canvas/Card/Start: its key cap \"Space\" covers the text"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Canvas/Card/Low: the text \"Below the card\" needs 1 line, 35 px, and "
                            "its panel leaves it 10 px between Later and its panel's bottom"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("Canvas/Card/Roomy"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Canvas/Card/Later"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("5 warnings"), std::string::npos) << r.output;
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
    // Peak memory is this process's own high-water mark, said in MiB (it used to divide
    // KiB by 1024 and call that MB).
    auto stats = run("--headless --stats --frames 60 --content " + content());
    const std::size_t peak = stats.output.find("peak memory           ");
    ASSERT_NE(peak, std::string::npos) << stats.output;
    const double mib = std::atof(stats.output.c_str() + peak + 22);
    EXPECT_GT(mib, 1) << stats.output;
    EXPECT_NE(stats.output.find(" MiB\n", peak), std::string::npos) << stats.output;

    // A number is an index, a negative one too: the error names the range there is.
    for (const char* index : {"-1", "25", "12345678"}) {
        auto r =
            run(std::string("--headless --frames 1 --scene ") + index + " --content " + content());
        EXPECT_EQ(r.status, 2) << index;
        EXPECT_NE(r.output.find(std::string("--scene ") + index +
                                ": no such scene; the game has scenes 0 to 24"),
                  std::string::npos)
            << r.output;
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
    // What the ending was decided from, as the store saw it, beside what the save holds.
    EXPECT_NE(
        r.output.find("the cow helped, the horse helped (saved: the cow yes, the horse yes)", end),
        std::string::npos)
        << r.output;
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
    // Never asked, never helped: the store decided from that, and the line says so.
    EXPECT_NE(r.output.find("the bad ending", last), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the cow not helped, the horse not helped (saved: the cow not asked, "
                            "the horse not asked)",
                            last),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("bot: stopped in level 19 (scene 24), the journey is over"),
              std::string::npos)
        << r.output;
}

} // namespace

namespace {

namespace fs = std::filesystem;

// A content folder of one scene, with the settings and the scene given.
struct Game {
    TempDir dir;
    Game(const std::string& settings, const std::string& scene = R"([{"name": "X"}])") {
        fs::create_directories(dir.path() / "scenes");
        fs::create_directories(dir.path() / "fonts");
        std::ofstream(dir.path() / "game.json")
            << R"({"settings": {)" << settings << R"(}, "scenes": ["scenes/a.json"]})";
        std::ofstream(dir.path() / "scenes" / "a.json") << scene;
    }
    Result check() const { return run("--check --content " + dir.path().string()); }
    Result play(const std::string& how = "--headless --frames 1") const {
        return run(how + " --content " + dir.path().string());
    }
};

int linesWith(const std::string& text, const std::string& fragment) {
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        n += line.find(fragment) != std::string::npos;
    return n;
}

// Settings a game could not run with are refused by --check and by a run alike, in one line
// each that names the key.
TEST(CommandLine, SettingsOutOfTheirRangeAreRefusedByTheCheckAndTheRunAlike) {
    const struct {
        const char* settings;
        const char* said;
    } cases[] = {
        {R"("referenceResolution": [100000, 100000])", "referenceResolution: expected [width, "
                                                       "height] in pixels, each 16 to 8192"},
        {R"("referenceResolution": [8, 720])", "each 16 to 8192"},
        {R"("font": "../outside.ttf")", "font: must be a path inside the content folder"},
        {R"("font": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")",
         "font: must be a path inside the content folder"},
    };
    for (const auto& c : cases) {
        const Game game(c.settings);
        for (const Result& r : {game.check(), game.play()}) {
            EXPECT_EQ(r.status, 2) << c.settings << "\n" << r.output;
            EXPECT_EQ(linesWith(r.output, c.said), 1) << c.settings << "\n" << r.output;
        }
    }
    const Result frames = run("--headless --frames -1 --content " + content());
    EXPECT_EQ(frames.status, 2);
    EXPECT_NE(frames.output.find("--frames: expected a whole number of frames, 0 or more"),
              std::string::npos)
        << frames.output;
    EXPECT_LT(frames.output.size(), 120u) << frames.output;
}

// The check tries the font as the game does: a file that is no font fails both, in one line,
// not one warning per size the labels use.
TEST(CommandLine, AFontTheGameRefusesFailsTheCheckInOneLine) {
    const Game game(R"("font": "fonts/notes.ttf")",
                    R"([{"name": "Canvas", "ui": {"type": "canvas"}, "children": [
        {"name": "A", "ui": {"type": "text", "rect": [0, 0, 400, 40], "text": "Hi", "fontSize": 30}},
        {"name": "B", "ui": {"type": "text", "rect": [0, 50, 400, 40], "text": "Ho", "fontSize": 20}}]}])");
    std::ofstream(game.dir.path() / "fonts" / "notes.ttf") << "not a font at all";
    TempDir out;
    for (const Result& r :
         {game.check(), game.play("--frames 1 --screenshot " + (out.path() / "a.png").string())}) {
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_EQ(linesWith(r.output, "notes.ttf"), 1) << r.output;
        EXPECT_EQ(r.output.find("warning"), std::string::npos) << r.output;
    }
    EXPECT_NE(game.check().output.find("cannot be used"), std::string::npos);
}

// Field values out of range in the scene a run starts in stop it as they stop the check.
TEST(CommandLine, TheStartingScenesBadFieldsStopTheRunAsTheyStopTheCheck) {
    const Game game("", R"([{"name": "P", "body": {}, "collider": {},
        "behaviours": [{"type": "PlayerMovement"}],
        "set": {"PlayerMovement": {"speed": 1e30}}}])");
    for (const Result& r : {game.check(), game.play()}) {
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find("scenes/a.json: P"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("speed"), std::string::npos) << r.output;
    }
}

} // namespace
