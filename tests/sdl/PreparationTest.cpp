#include "OffscreenWorld.h"

#include "game/Registration.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/ScenePreparer.h"
#include "shell/Vocabulary.h"

namespace {

// The loading scene's wait rasterises the first level's pictures at the sizes they show
// at, so the level's first frame draws them without rasterising any.
TEST(ScenePreparer, TheLoadingWaitLeavesTheFirstLevelNothingToRasterise) {
    sdl_test::useOffscreenVideo();
    sdl_test::ShippedContent shipped;
    hp::Registry& registry = shipped.registry;
    const auto& content = shipped.content;
    ASSERT_TRUE(content);
    hp::sdl::MediaLibraries media;
    std::string error;
    hp::sdl::Fonts fonts(
        hp::sdl::findFont(content->settings(), content->dir(), error).value_or("none"));
    // An odd window size: the sizes are this window's, not the reference ones.
    hp::sdl::Offscreen target(1152, 648);
    {
        hp::Engine engine(*content, registry);
        auto audio = std::make_unique<hp::sdl::Audio>(content->dir() / "sounds",
                                                      engine.services().preferences(), false);
        hp::sdl::Audio* sound = audio.get();
        engine.services().setAudio(std::move(audio));
        hp::sdl::Renderer renderer(target.renderer(), content->settings(), fonts, content->dir());
        auto owned = std::make_unique<hp::sdl::ScenePreparer>(*content, renderer, sound);
        const hp::sdl::ScenePreparer& preparer = *owned;
        engine.services().setPreparation(std::move(owned));
        constexpr int kLoading = 5;
        engine.openScene(kLoading);
        std::size_t before = 0;
        for (int frame = 0; frame < 300 && engine.scene()->index() == kLoading; ++frame) {
            before = renderer.art().rasterisations();
            engine.frame(1.0f / 60.0f);
            renderer.draw(engine, 1.0f / 60.0f);
        }
        ASSERT_EQ(engine.scene()->index(), game::scene::FirstLevel);
        EXPECT_GT(preparer.steps(), 20u) << "the level's pictures and sounds";
        // The frame that switched drew the level: what did it rasterise that was not ready?
        EXPECT_EQ(renderer.art().rasterisations(), before);
        const std::size_t opened = renderer.art().rasterisations();
        for (int frame = 0; frame < 30; ++frame) {
            engine.frame(1.0f / 60.0f);
            renderer.draw(engine, 1.0f / 60.0f);
        }
        EXPECT_LE(renderer.art().rasterisations(), opened + 2) << "nor the frames after it";
        engine.shutdown();
        engine.services().setPreparation(std::make_unique<hp::Preparation>());
    }
    registry.resetClassState();
}

} // namespace
