#include "OffscreenWorld.h"

#include "app/FrontEnd.h"
#include "game/Registration.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/EventRouter.h"
#include "platform/sdl/Lifecycle.h"

#include <nlohmann/json.hpp>

#include <fstream>

using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

TEST(Lifecycle, GoingToTheBackgroundPressesTheLevelsPauseButtonOnceAndWritesTheSave) {
    TempDir dir;
    TestWorld w;
    w.settings().pauseButton = "Canvas/PauseButton";
    w.useSaveFile(dir.path() / "save.json");
    w.addScene(R"([{"name": "Canvas", "ui": {"type": "canvas"}, "children": [
        {"name": "PauseButton", "ui": {"type": "button", "rect": [1180, 0, 100, 100],
         "onClick": [{"target": "Paused", "call": "SetActive", "arg": true}]}}]},
      {"name": "Paused", "active": false}])");
    w.start();
    hp::sdl::EventRouter router(w.engine());
    hp::sdl::Audio audio(dir.path(), w.engine().services().preferences(), false);
    hp::sdl::Lifecycle life(w.engine(), router, audio);

    w.engine().saved().set("Coins", 12);
    life.toBackground();
    EXPECT_TRUE(w.object("Paused").activeSelf());
    std::ifstream in(dir.path() / "save.json");
    EXPECT_EQ(nlohmann::json::parse(in).value("Coins", 0), 12)
        << "written at once, not a second later";

    // Focus lost and minimised both arrive; the second must not unpause the level.
    w.object("Paused").setActive(false);
    life.toBackground();
    EXPECT_FALSE(w.object("Paused").activeSelf());
    life.toForeground();
    // A paused level hides its pause button: nothing to press then.
    w.object("Canvas/PauseButton").setActive(false);
    life.toBackground();
    EXPECT_FALSE(w.object("Paused").activeSelf());
}

TEST(Lifecycle, ScenesWithoutThePauseButtonCarryOn) {
    TestWorld w;
    w.settings().pauseButton = "Canvas/PauseButton";
    w.addScene(R"([{"name": "Canvas", "ui": {"type": "canvas"}}])");
    w.start();
    hp::sdl::EventRouter router(w.engine());
    hp::sdl::Audio audio({}, w.engine().services().preferences(), false);
    hp::sdl::Lifecycle life(w.engine(), router, audio);
    life.toBackground();
    EXPECT_TRUE(life.inBackground());
    w.frames(2);
}

// A phone call in the middle of any shipped level leaves it paused, not running unattended.
TEST(Lifecycle, EveryShippedLevelWithThePauseButtonPausesInTheBackground) {
    hp::Registry registry;
    game::registerAll(registry);
    hp::Diagnostics d;
    auto content = hp::Content::load(std::getenv("HP_CONTENT_DIR"), registry, d);
    ASSERT_TRUE(d.empty());
    const std::string& path = content->settings().pauseButton;
    for (int i = 0; i < content->sceneCount(); ++i) {
        registry.resetClassState();
        hp::Engine engine(*content, registry);
        engine.openScene(i);
        engine.runFrames(30);
        hp::GameObject* button = engine.scene()->findPath(path);
        if (!button || !button->alive()) continue;
        hp::sdl::EventRouter router(engine);
        hp::sdl::Audio audio({}, engine.services().preferences(), false);
        hp::sdl::Lifecycle life(engine, router, audio);
        life.toBackground();
        engine.runFrames(2);
        EXPECT_EQ(engine.timeScale(), 0) << content->scene(i)->file;
    }
    registry.resetClassState();
}

void pushKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
}

TEST(Window, RunsFramesKeepsFullscreenAndMuteAndSavesScreenshotsBesideTheSave) {
    sdl_test::useOffscreenVideo();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Software all the way: the GL driver SDL would load behind an offscreen window keeps
    // memory it never frees, which the sanitizer run would report as ours.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    hp::Registry registry;
    game::registerAll(registry);
    hp::Diagnostics d;
    const char* dir = std::getenv("HP_CONTENT_DIR");
    ASSERT_NE(dir, nullptr);
    auto content = hp::Content::load(dir, registry, d);
    ASSERT_TRUE(d.empty());
    TempDir save;
    app::Options o;
    o.saveDir = save.path().string();
    o.frames = 10;
    o.fullscreen = false;

    // The keys wait in SDL's queue for the loop's first frame.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    pushKey(SDLK_F11);
    pushKey(SDLK_m);
    pushKey(SDLK_F12);
    const int status = app::runWindow(o, *content, registry);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    registry.resetClassState();
    ASSERT_EQ(status, 0);
    std::ifstream in(save.path() / "settings.json");
    ASSERT_TRUE(in) << "F11 and M change settings, which are kept";
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j.value("fullscreen", false), true);
    EXPECT_EQ(j.value("muted", false), true);
    int shots = 0;
    for (auto& f : std::filesystem::directory_iterator(save.path()))
        shots += f.path().filename().string().starts_with("screenshot-") &&
                 f.path().extension() == ".png";
    EXPECT_EQ(shots, 1);
}

} // namespace
