#include "TestWorld.h"

#include "platform/sdl/Application.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using testing_support::TempDir;

namespace {

// PATH for the test's length: the launcher the game finds is the test's own.
class PathFor {
  public:
    explicit PathFor(const std::string& path) {
        if (const char* old = std::getenv("PATH")) old_ = old;
        setenv("PATH", path.c_str(), 1);
    }
    ~PathFor() { setenv("PATH", old_.c_str(), 1); }
    PathFor(const PathFor&) = delete;
    PathFor& operator=(const PathFor&) = delete;

  private:
    std::string old_;
};

void launcher(const std::filesystem::path& dir, int exitStatus) {
    std::filesystem::create_directories(dir);
    const auto file = dir / "xdg-open";
    std::ofstream(file) << "#!/bin/sh\nexit " << exitStatus << "\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

// Whether the launcher, once it has answered, is heard to have failed.
bool heardToFail(hp::sdl::SdlApplication& app) {
    for (int i = 0; i < 1000 && app.launching(); ++i)
        SDL_Delay(5);
    return app.browserFailed();
}

// The launcher's own answer decides: a browser that opened, one that could not be found
// (xdg-open's 3), or no launcher at all, which fails at once.
TEST(Browser, TheGameHearsWhenNoBrowserCouldOpenTheAddress) {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    TempDir dir;
    launcher(dir.path() / "opens", 0);
    launcher(dir.path() / "none", 3);
    std::filesystem::create_directories(dir.path() / "empty");
    {
        PathFor path((dir.path() / "opens").string());
        hp::sdl::SdlApplication app;
        EXPECT_TRUE(app.openWebAddress("https://example.org/page"));
        EXPECT_FALSE(heardToFail(app));
    }
    {
        PathFor path((dir.path() / "none").string());
        hp::sdl::SdlApplication app;
        EXPECT_TRUE(app.openWebAddress("https://example.org/page")) << "it started";
        EXPECT_TRUE(heardToFail(app)) << "and then gave up";
    }
    {
        PathFor path((dir.path() / "empty").string());
        hp::sdl::SdlApplication app;
        EXPECT_FALSE(app.openWebAddress("https://example.org/page"));
        EXPECT_TRUE(app.browserFailed());
    }
#else
    GTEST_SKIP() << "only a Linux desktop starts its launcher itself";
#endif
}

} // namespace
