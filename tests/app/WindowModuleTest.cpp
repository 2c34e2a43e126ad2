// The window front end is a module the game loads only when it draws: headless runs map no
// SDL at all, a drawn run still works through the module, and a missing or stale module
// is one clear error rather than a crash.
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#ifdef HP_STALE_WINDOW

using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

using Result = testing_support::CommandResult;

// Runs a command line that the test builds itself (no outside input), both streams read.
Result shell(const std::string& command) {
    return testing_support::runCommand(command);
}

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// The last line of --stats: the libraries the process had mapped at its end.
std::string librariesLine(const std::string& output) {
    const auto at = output.find("shared libraries");
    return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

bool isPng(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 8> head{};
    in.read(head.data(), head.size());
    return in && std::string(head.data(), 4) == "\x89PNG";
}

TEST(WindowModule, HeadlessRunsMapNoSdlWhileADrawnRunLoadsItThroughTheModule) {
    TempDir dir;
    const fs::path script = dir.path() / "walk.json";
    std::ofstream(script) << R"([{"at": 0.1, "keyDown": "Space"}, {"at": 0.3, "keyUp": "Space"}])";
    const std::string game = quoted(std::getenv("HP_BINARY"));
    for (const std::string& args : std::vector<std::string>{
             "--headless --frames 2 --stats", "--headless --bot --seed 7 --frames 120 --stats",
             "--headless --script " + quoted(script) + " --frames 60 --stats",
             "--headless --scene 6 --frames 30 --stats"}) {
        const Result r = shell(game + " " + args);
        EXPECT_EQ(r.status, 0) << args << "\n" << r.output;
        const std::string line = librariesLine(r.output);
        EXPECT_NE(line.find("none of SDL's"), std::string::npos) << args << "\n" << r.output;
        EXPECT_EQ(r.output.find("libSDL"), std::string::npos) << args << "\n" << r.output;
    }

    const fs::path picture = dir.path() / "menu.png";
    const Result drawn = shell(game + " --screenshot " + quoted(picture) + " --frames 3 --stats");
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    EXPECT_TRUE(isPng(picture));
    EXPECT_NE(librariesLine(drawn.output).find("libSDL2-2.0"), std::string::npos) << drawn.output;
}

// Installed as `make install` does (into a DESTDIR), the game finds its module in the lib
// folder beside its binary; without the right module only what draws fails, clearly.
TEST(WindowModule, AnInstalledGameFindsItsModuleAndRefusesAMissingOrStaleOne) {
    TempDir root;
    const Result install = shell("DESTDIR=" + quoted(root.path()) + " " + quoted(HP_CMAKE) +
                                 " --install " + quoted(HP_BUILD_DIR) + " --prefix /opt/hp");
    ASSERT_EQ(install.status, 0) << install.output;
    const fs::path game = root.path() / "opt/hp/bin/honestpath";
    ASSERT_TRUE(fs::exists(game)) << install.output;
    fs::path module;
    for (const auto& entry : fs::recursive_directory_iterator(root.path() / "opt/hp"))
        if (entry.path().filename() == "honestpath-window.so") module = entry.path();
    ASSERT_FALSE(module.empty()) << "the module is installed\n" << install.output;
    EXPECT_NE(module.parent_path().filename(), "bin") << "beside its own kind, not on the path";

    const fs::path picture = root.path() / "level.png";
    const std::string screenshot =
        quoted(game) + " --screenshot " + quoted(picture) + " --frames 3 --scene 6";
    const Result drawn = shell(screenshot);
    EXPECT_EQ(drawn.status, 0) << drawn.output;
    EXPECT_TRUE(isPng(picture)) << drawn.output;

    struct Case {
        const char* what;
        std::function<void()> breakIt;
        const char* says;
    };
    const Case cases[] = {
        {"stale",
         [&] { fs::copy_file(HP_STALE_WINDOW, module, fs::copy_options::overwrite_existing); },
         "is from another build"},
        {"not a library", [&] { std::ofstream(module) << "not a library"; }, "cannot be loaded"},
        {"missing", [&] { fs::remove(module); }, "cannot be loaded"},
    };
    for (const Case& c : cases) {
        c.breakIt();
        fs::remove(picture);
        const Result r = shell(screenshot);
        EXPECT_EQ(r.status, 2) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(module.string()), std::string::npos) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find("--headless"), std::string::npos) << c.what << "\n" << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_FALSE(fs::exists(picture)) << c.what;

        // --check still checks the content, and says that it could not measure the text.
        const Result check = shell(quoted(game) + " --check");
        EXPECT_EQ(check.status, 0) << c.what << "\n" << check.output;
        EXPECT_NE(check.output.find("the fit of text is not checked"), std::string::npos)
            << c.what << "\n"
            << check.output;
        const Result headless = shell(quoted(game) + " --headless --frames 30");
        EXPECT_EQ(headless.status, 0) << c.what << "\n" << headless.output;
    }
}

} // namespace

#endif
