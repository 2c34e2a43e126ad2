#include "OffscreenWorld.h"

#include "app/FrontEnd.h"
#include "game/Registration.h"
#include "platform/Log.h"
#include "platform/sdl/EventRouter.h"

#include <SDL_image.h>

#include <set>

using sdl_test::OffscreenWorld;
using testing_support::TempDir;

namespace {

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
    app::Options o;
    o.screenshot = (dir.path() / "shot.png").string();
    o.frames = 10;
    ASSERT_EQ(app::runWindow(o, *c.content, c.registry), 0);
    hp::sdl::MediaLibraries media;
    SDL_Surface* png = IMG_Load(o.screenshot.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, c.content->settings().referenceWidth);
    EXPECT_GT(colours(png), 3u);
    SDL_FreeSurface(png);

    // Any size drawn offscreen, letterboxed as a window of that size would be.
    o.width = 1152;
    o.height = 700;
    ASSERT_EQ(app::runWindow(o, *c.content, c.registry), 0);
    png = IMG_Load(o.screenshot.c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 1152);
    EXPECT_EQ(png->h, 700);
    SDL_FreeSurface(png);
}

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
    for (auto& [name, t] : c.content->templates())
        ownKeysBound(t->root, t->file, bound);
    EXPECT_TRUE(bound.empty()) << "F11, M and F12 never reach the game; first: " << bound.front();
}

// The messages a player sees when the game cannot start, and the exit status.
struct StartFailure {
    const char* name;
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
    settings.font =
        *p.font ? std::string(p.font)
                : std::string(shipped ? shipped : "content") + "/" + hp::Settings::kDefaultFont;
    hp::SceneDesc scene;
    scene.name = "empty";
    auto content = hp::Content::fromScenes({scene}, settings);
    setenv("SDL_VIDEODRIVER", p.videoDriver, 1);
    app::Options o;
    o.frames = 1;
    testing::internal::CaptureStderr();
    const int status = app::runWindow(o, *content, registry);
    const std::string err = testing::internal::GetCapturedStderr();
    sdl_test::useOffscreenVideo();
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find(p.expected), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    , StartFailures,
    testing::Values(StartFailure{"NoFont", "fonts/missing.ttf", "offscreen", "setting \"font\""},
                    StartFailure{"NotAFont", "/etc/hostname", "offscreen", "setting \"font\""},
                    StartFailure{"NoDisplay", "", "no-such-display", "--headless"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
