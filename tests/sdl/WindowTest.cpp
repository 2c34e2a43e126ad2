/*
 * Drives the SDL front end without a player: pause and save when the app leaves the foreground,
 * then a real window loop fed with queued SDL events. The lifecycle tests build an engine, a
 * router and an audio object by hand and call the lifecycle directly. The window tests push keys
 * and clicks into SDL's queue, run the loop for a counted number of passes, and read back
 * settings, files or drawn pixels. Events must be queued before the pass that is meant to handle
 * them.
 */
#include "LoopWindow.h"
#include "OffscreenWorld.h"

#include "game/Registration.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/EventRouter.h"
#include "platform/sdl/FrontEnd.h"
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
    // The scene links the button's click to Paused.SetActive(true), so an active Paused object is
    // the trace that the button was pressed.
    EXPECT_TRUE(w.object("Paused").activeSelf());
    std::ifstream in(dir.path() / "save.json");
    EXPECT_EQ(nlohmann::json::parse(in).value("Coins", 0), 12)
        << "written at once, not a second later";

    // Focus lost and minimised both arrive; the second must not unpause the level.
    w.object("Paused").setActive(false);
    // No toForeground comes between the two calls, so this is still the same stay in the
    // background. A second press would make Paused active again.
    life.toBackground();
    EXPECT_FALSE(w.object("Paused").activeSelf());
    // Ends the stay, so the next toBackground counts as a new one. Without it the last check would
    // pass merely because repeats are ignored.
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
    // The canvas has no children, so the pause button's path finds nothing, and going to the
    // background must cope with that.
    life.toBackground();
    EXPECT_TRUE(life.inBackground());
    w.frames(2);
}

// A phone call in the middle of any shipped level leaves it paused, not running unattended.
TEST(Lifecycle, EveryShippedLevelWithThePauseButtonPausesInTheBackground) {
    sdl_test::ShippedContent shipped;
    hp::Registry& registry = shipped.registry;
    const auto& content = shipped.content;
    ASSERT_TRUE(content);
    const std::string& path = content->settings().pauseButton;
    for (int i = 0; i < content->sceneCount(); ++i) {
        // The loop builds a new engine per level over one shared registry, so class state is reset
        // first to keep one level from colouring the next.
        registry.resetClassState();
        hp::Engine engine(*content, registry);
        engine.openScene(i);
        engine.runFrames(30);
        hp::GameObject* button = engine.scene()->findPath(path);
        // Menus and other scenes where the path finds no living button have nothing to press and
        // are passed over.
        if (!button || !button->alive()) continue;
        hp::sdl::EventRouter router(engine);
        hp::sdl::Audio audio({}, engine.services().preferences(), false);
        hp::sdl::Lifecycle life(engine, router, audio);
        life.toBackground();
        // The time scale is read after two frames, which gives a pause that works through a
        // frame's update time to take hold.
        engine.runFrames(2);
        EXPECT_EQ(engine.timeScale(), 0) << content->scene(i)->file;
    }
    registry.resetClassState();
}

// Queues a full press, down then up. SDL_PushEvent copies the event, so the local one may go out
// of scope; fields other than the type and key symbol stay zero.
void pushKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
}

TEST(Window, RunsFramesKeepsFullscreenAndMuteAndSavesScreenshotsBesideTheSave) {
    sdl_test::useSoftwareWindow();
    sdl_test::ShippedContent shipped;
    hp::Registry& registry = shipped.registry;
    const auto& content = shipped.content;
    ASSERT_TRUE(content);
    TempDir save;
    hp::RunOptions o;
    o.saveDir = save.path().string();
    // The frame limit is what makes runWindow return by itself.
    o.frames = 10;
    o.fullscreen = false;

    // The keys wait in SDL's queue for the loop's first frame.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    pushKey(SDLK_F11);
    pushKey(SDLK_m);
    pushKey(SDLK_F12);
    const int status = hp::sdl::runWindow(o, *content, registry);
    // Balances the SDL_InitSubSystem above. SDL counts these calls, so the test's own count holds
    // the event queue open until here.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    registry.resetClassState();
    ASSERT_EQ(status, 0);
    std::ifstream in(save.path() / "settings.json");
    ASSERT_TRUE(in) << "F11 and M change settings, which are kept";
    const auto j = nlohmann::json::parse(in);
    // The default is false, so a missing key fails this check just as a stored false does.
    EXPECT_EQ(j.value("fullscreen", false), true);
    EXPECT_EQ(j.value("muted", false), true);
    int shots = 0;
    for (auto& f : std::filesystem::directory_iterator(save.path()))
        shots += f.path().filename().string().starts_with("screenshot-") &&
                 f.path().extension() == ".png";
    EXPECT_EQ(shots, 1);
}

} // namespace

namespace {

// The centre of the drawn pixels of one colour, in output pixels; {-1, -1} when none.
SDL_Point drawnCentre(SDL_Surface* shot, SDL_Color want) {
    long sx = 0, sy = 0, n = 0;
    // RGBA32 puts the bytes in the order red, green, blue, alpha on any machine, so p[0] to p[2]
    // can be compared directly.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Rows are stepped by pitch, not by width times four, because SDL may pad them.
            const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            if (std::abs(p[0] - want.r) < 8 && std::abs(p[1] - want.g) < 8 &&
                std::abs(p[2] - want.b) < 8) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    SDL_FreeSurface(s);
    // Keeps the division below from dividing by zero. The mean is cut to a whole pixel: columns 10
    // to 13 sum to 46, and 46 / 4 gives 11.
    if (n == 0) return {-1, -1};
    return {static_cast<int>(sx / n), static_cast<int>(sy / n)};
}

// Takes window coordinates, as SDL's mouse events do; a caller with output pixels converts first.
void pushClick(int x, int y) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

// Fullscreen on and off, and resizes of every shape: the picture, its letterbox and the
// mapping of clicks must follow each one, so a click on the button as drawn presses it.
TEST(Window, AClickAtADrawnButtonsCentrePressesItAfterEverySizeChange) {
    sdl_test::useSoftwareWindow();
    TestWorld w;
    // The button spans 1000 to 1160 by 560 to 660, so its centre is (1080, 610). Its magenta is
    // what drawnCentre searches for.
    w.addScene(R"([{"name": "Canvas", "ui": {"type": "canvas"}, "children": [
        {"name": "Button", "ui": {"type": "button", "rect": [1000, 560, 160, 100], "color": "#ff00ff",
         "onClick": [{"target": "Clicked", "call": "SetActive", "arg": true}]}}]},
      {"name": "Clicked", "active": false}])");
    w.start();
    sdl_test::LoopWindow win(
        w, {.windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN, .vsync = false});
    ASSERT_TRUE(win.ok()) << win.error();
    SDL_Window* window = win.window();
    SDL_Renderer* renderer = win.renderer();
    hp::sdl::WindowLoop& loop = win.loop();
    hp::Preferences& prefs = w.engine().services().preferences();
    // The click comes in the same batch of events as the size change, before any
    // frame is drawn at the new size; then the picture must show the button there.
    auto clickWhereTheButtonIs = [&](const std::string& when) {
        int winW = 0, winH = 0, outW = 0, outH = 0;
        SDL_GetWindowSize(window, &winW, &winH);
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        // The expected place is worked out from the output size. With an output of 1152x648 the
        // scale is 0.9 and there are no bars, so the centre lands at about (972, 549).
        const auto box = hp::sdl::Letterbox::fit(outW, outH, 1280, 720);
        const SDL_Point at{static_cast<int>(box.x + 1080 * box.scale),
                           static_cast<int>(box.y + 610 * box.scale)};
        w.object("Clicked").setActive(false);
        // Window and output sizes can differ on dense displays. If the window were 576 wide and
        // the output 1152, x 972 would become 486. Multiplying before dividing keeps the
        // whole-number precision.
        pushClick(at.x * winW / outW, at.y * winH / outH);
        loop.run(1);
        EXPECT_TRUE(w.object("Clicked").activeSelf())
            << when << ": a click at the button's centre (" << at.x << ", " << at.y
            << ") missed, window " << winW << "x" << winH;
        SDL_Surface* shot = hp::sdl::readOutput(renderer);
        // A fatal assertion inside a lambda returns from the lambda alone, so the remaining sizes
        // are still tried.
        ASSERT_NE(shot, nullptr);
        const SDL_Point drawn = drawnCentre(shot, {255, 0, 255, 255});
        SDL_FreeSurface(shot);
        // Two pixels of slack cover the cuts to whole numbers in the aim and in the mean.
        EXPECT_NEAR(drawn.x, at.x, 2) << when << ": drawn elsewhere";
        EXPECT_NEAR(drawn.y, at.y, 2) << when << ": drawn elsewhere";
    };
    loop.run(1);
    clickWhereTheButtonIs("at the start");
    SDL_SetWindowSize(window, 1152, 648);
    clickWhereTheButtonIs("resized to 1152x648");
    prefs.fullscreen = true;
    prefs.changed();
    // The aim is taken from the sizes at the moment of the click, so the switch to fullscreen gets
    // a pass of its own first. The plain resizes skip this on purpose.
    loop.run(1);
    clickWhereTheButtonIs("in fullscreen");
    prefs.fullscreen = false;
    prefs.changed();
    loop.run(1);
    clickWhereTheButtonIs("back in a window");
    // Width limits the scale to about 0.547, so the picture is about 394 high and some 306 pixels
    // of height are left over.
    SDL_SetWindowSize(window, 700, 700);
    clickWhereTheButtonIs("square");
    // Here height limits the scale to about 0.694, leaving some 611 pixels of width beside the
    // picture.
    SDL_SetWindowSize(window, 1500, 500);
    clickWhereTheButtonIs("wide");

    // M mutes with a word to say so, and unmutes with another.
    pushKey(SDLK_m);
    loop.run(1);
    EXPECT_TRUE(prefs.muted);
    EXPECT_EQ(loop.renderer().note(), "Sound off");
    pushKey(SDLK_m);
    loop.run(1);
    EXPECT_EQ(loop.renderer().note(), "Sound on");
    loop.run(120);
    EXPECT_EQ(loop.renderer().note(), "") << "and the note goes after a while";
}

} // namespace
