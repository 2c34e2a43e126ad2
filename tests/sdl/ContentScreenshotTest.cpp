/*
 * Draws the shipped content offscreen and runs the real front end, to catch scenes without art,
 * keys that can never arrive, start failures that say too little and a note laid over text. The
 * drawing tests choose SDL's offscreen driver first, then load the content, step an engine and let
 * a renderer draw it into a surface whose pixels they read. The driver is chosen through the
 * environment, which the whole process shares, so the test that changes it selects the offscreen
 * one again.
 */
#include "OffscreenWorld.h"

#include "game/Registration.h"
#include "platform/base/Log.h"
#include "platform/objects/Scene.h"
#include "platform/sdl/EventRouter.h"
#include "platform/sdl/FrontEnd.h"
#include "platform/world/Input.h"

#include <SDL_image.h>

#include <algorithm>
#include <functional>
#include <set>

using sdl_test::OffscreenWorld;
using testing_support::TempDir;

namespace {

// Counts the different pixel values on every third column of every third row, 427 * 240 samples at
// 1280 by 720. Colours that fall between the samples are missed, so the result is a lower bound.
std::size_t colours(SDL_Surface* s) {
    std::set<Uint32> seen;
    for (int y = 0; y < s->h; y += 3)
        for (int x = 0; x < s->w; x += 3) {
            Uint32 v = 0;
            SDL_memcpy(&v,
                       static_cast<const Uint8*>(s->pixels) + y * s->pitch +
                           x * s->format->BytesPerPixel,
                       4);
            seen.insert(v);
        }
    return seen.size();
}

TEST(ContentScreenshots, EveryShippedSceneDrawsMoreThanOneFlatColour) {
    sdl_test::useOffscreenVideo();
    sdl_test::ShippedContent c;
    // Without a scene the loop below would pass with nothing checked.
    ASSERT_GT(c.content->sceneCount(), 0);
    hp::sdl::MediaLibraries media;
    std::string error;
    const auto font = hp::sdl::findFont(c.content->settings(), c.content->dir(), error);
    ASSERT_TRUE(font) << error;
    hp::sdl::Fonts fonts(*font);
    const auto& settings = c.content->settings();
    for (int i = 0; i < c.content->sceneCount(); ++i) {
        testing_support::LogCapture log;
        hp::sdl::Offscreen target(settings.referenceWidth, settings.referenceHeight);
        {
            // Engine and renderer end with this block, before the registry's class state is reset
            // for the next scene, while the target outlives them and keeps the picture.
            hp::Engine engine(*c.content, c.registry);
            hp::sdl::Renderer renderer(target.renderer(), settings, fonts, c.content->dir());
            engine.openScene(i);
            for (int f = 0; f < 30; ++f) {
                engine.frame(1.0f / 60.0f);
                renderer.draw(engine, 1.0f / 60.0f);
            }
        }
        c.registry.resetClassState();
        EXPECT_GT(colours(target.surface()), 3u)
            << "scene " << i << " (" << c.content->scene(i)->file << ")";
        EXPECT_EQ(log.count("picture"), 0)
            << "scene " << i << " lacks art: " << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

TEST(ContentScreenshots, CommandLineWritesAPngOffscreen) {
    sdl_test::useOffscreenVideo();
    sdl_test::ShippedContent c;
    TempDir dir;
    hp::RunOptions o;
    o.screenshot = (dir.path() / "shot.png").string();
    o.frames = 10;
    ASSERT_EQ(hp::sdl::runWindow(o, *c.content, c.registry), 0);
    hp::sdl::MediaLibraries media;
    SDL_Surface* png = IMG_Load(o.screenshot.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, c.content->settings().referenceWidth);
    EXPECT_GT(colours(png), 3u);
    SDL_FreeSurface(png);

    // Any size drawn offscreen, letterboxed as a window of that size would be.
    o.width = 1152;
    // A 16:9 picture in 1152 by 700 is 1152 by 648, which leaves 52 rows for bars; the file must
    // hold the whole output, bars included.
    o.height = 700;
    ASSERT_EQ(hp::sdl::runWindow(o, *c.content, c.registry), 0);
    png = IMG_Load(o.screenshot.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 1152);
    EXPECT_EQ(png->h, 700);
    SDL_FreeSurface(png);
}

// Walks an object and its children and adds one line for each bound key that the front end keeps
// for itself. The path grows on the way down: a button Play under Canvas in file f gives
// "f/Canvas/Play: M".
void ownKeysBound(const hp::ObjectDesc& o, const std::string& where,
                  std::vector<std::string>& out) {
    if (o.ui)
        for (const std::string& key : o.ui->element.keys)
            for (std::string_view own : hp::sdl::EventRouter::kOwnKeys)
                if (key == own) out.push_back(where + "/" + o.name + ": " + key);
    for (auto& child : o.children)
        ownKeysBound(child, where + "/" + o.name, out);
}

TEST(ContentScreenshots, NoButtonWaitsForAKeyTheFrontEndKeeps) {
    sdl_test::ShippedContent c;
    std::vector<std::string> bound;
    for (int i = 0; i < c.content->sceneCount(); ++i)
        for (auto& root : c.content->scene(i)->roots)
            ownKeysBound(root, c.content->scene(i)->file, bound);
    // Templates are searched too, since what is spawned from them may appear in no scene file.
    for (auto& [name, t] : c.content->templates())
        ownKeysBound(t->root, t->file, bound);
    // gtest builds the message only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(bound.empty()) << "F11, M and F12 never reach the game; first: " << bound.front();
}

// The messages a player sees when the game cannot start, and the exit status.
struct StartFailure {
    const char* name;
    // A font setting, or empty to keep the default.
    const char* font;
    const char* videoDriver;
    const char* expected;
};

class StartFailures : public testing::TestWithParam<StartFailure> {};

TEST_P(StartFailures, SayWhatIsWrongAndExitWithStatusTwo) {
    const StartFailure& p = GetParam();
    hp::Registry registry;
    hp::Settings settings;
    // Empty: the shipped font, so that the failure tested is the display's.
    const char* shipped = std::getenv("HP_CONTENT_DIR");
    if (*p.font) settings.font = p.font;
    hp::SceneDesc scene;
    scene.name = "empty";
    auto content = hp::Content::fromScenes({scene}, settings, shipped ? shipped : "content");
    // SDL reads the driver when its video starts, so it must be set before runWindow.
    setenv("SDL_VIDEODRIVER", p.videoDriver, 1);
    hp::RunOptions o;
    o.frames = 1;
    testing::internal::CaptureStderr();
    const int status = hp::sdl::runWindow(o, *content, registry);
    const std::string err = testing::internal::GetCapturedStderr();
    // Done before anything is checked, for the tests that follow in this process.
    sdl_test::useOffscreenVideo();
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find(p.expected), std::string::npos) << err;
}

// The empty prefix leaves test names that end in the case's own name. The cases are a font file
// that is missing, a file that is no font, and a display driver SDL does not have.
INSTANTIATE_TEST_SUITE_P(
    , StartFailures,
    testing::Values(StartFailure{"NoFont", "fonts/missing.ttf", "offscreen", "setting \"font\""},
                    StartFailure{"NotAFont", "/etc/hostname", "offscreen", "setting \"font\""},
                    StartFailure{"NoDisplay", "", "no-such-display", "--headless"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace

namespace {

// The "Sound off" note the M key shows sits where no words are: over the settings card,
// every label reads the same with the note as without it, at any window size.
TEST(ContentScreenshots, TheSoundNoteCoversNoWordsOfTheSettings) {
    sdl_test::useOffscreenVideo();
    sdl_test::ShippedContent c;
    hp::sdl::MediaLibraries media;
    std::string error;
    const auto font = hp::sdl::findFont(c.content->settings(), c.content->dir(), error);
    ASSERT_TRUE(font) << error;
    hp::sdl::Fonts fonts(*font);
    for (auto [w, h] : {std::pair{1280, 720}, {1152, 648}}) {
        hp::sdl::Offscreen target(w, h);
        hp::Engine engine(*c.content, c.registry);
        hp::sdl::Renderer renderer(target.renderer(), c.content->settings(), fonts,
                                   c.content->dir());
        engine.openScene(0);
        engine.frame(1.0f / 60.0f);
        engine.scene()->findPath("Canvas/Settings")->setActive(true);
        // Each call moves the game on by one frame and copies the pixels, since the next draw
        // reuses the surface.
        auto shot = [&] {
            engine.frame(1.0f / 60.0f);
            renderer.draw(engine, 1.0f / 60.0f);
            SDL_Surface* s = target.surface();
            return std::vector<Uint8>(static_cast<const Uint8*>(s->pixels),
                                      static_cast<const Uint8*>(s->pixels) + s->pitch * s->h);
        };
        // These pictures are thrown away, so that a look that changes in the first frames is not
        // mistaken for the note.
        for (int f = 0; f < 3; ++f)
            shot();
        const std::vector<Uint8> plain = shot();
        renderer.showNote("Sound off", 5);
        const std::vector<Uint8> noted = shot();
        ASSERT_NE(plain, noted) << "the note shows";
        const hp::sdl::Letterbox box = renderer.letterbox();
        SDL_Surface* s = target.surface();
        std::vector<std::string> covered;
        std::function<void(const hp::GameObject&)> visit = [&](const hp::GameObject& o) {
            // An inactive object hides its children too, so the whole branch is skipped.
            if (!o.activeSelf()) return;
            if (o.ui() && !o.ui()->text.empty()) {
                // Label rects are in the game's reference units; the letterbox turns them into
                // pixels of this output.
                const hp::Rect r = box.toOutput(hp::uiRect(o));
                bool same = true;
                // Cut to the surface, so that a label partly outside does not lead to reads beyond
                // the pixels.
                for (int y = std::max(0, static_cast<int>(r.y));
                     y < std::min(s->h, static_cast<int>(r.y + r.h)); ++y)
                    for (int x = std::max(0, static_cast<int>(r.x));
                         x < std::min(s->w, static_cast<int>(r.x + r.w)); ++x) {
                        const std::size_t at = static_cast<std::size_t>(y * s->pitch + x * 4);
                        same = same && std::equal(&plain[at], &plain[at] + 4, &noted[at]);
                    }
                if (!same) covered.push_back(o.path());
            }
            for (const hp::GameObject* child : o.children())
                visit(*child);
        };
        visit(*engine.scene()->findPath("Canvas/Settings"));
        EXPECT_TRUE(covered.empty()) << w << "x" << h << ": the note covers " << covered[0];
    }
}

} // namespace
