#pragma once

#include "TestWorld.h"
#include "game/Registration.h"
#include "platform/content/Content.h"
#include "platform/sdl/Offscreen.h"
#include "platform/sdl/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

namespace sdl_test {

inline void useOffscreenVideo() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

// A real window, offscreen, drawn in software with no sound device.
inline void useSoftwareWindow() {
    useOffscreenVideo();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Software all the way: the GL driver SDL would load behind an offscreen window keeps
    // memory it never frees, which the sanitizer run would report as ours.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
}

// The game's shipped font, copied into a test's own content folder where a world's
// default font setting finds it.
inline void shipFont(const std::filesystem::path& contentDir) {
    const char* shipped = std::getenv("HP_CONTENT_DIR");
    if (!shipped) ADD_FAILURE() << "HP_CONTENT_DIR is not set";
    std::filesystem::create_directories(contentDir / "fonts");
    std::filesystem::copy_file(
        std::filesystem::path(shipped ? shipped : "content") / hp::Settings::kDefaultFont,
        contentDir / hp::Settings::kDefaultFont, std::filesystem::copy_options::overwrite_existing);
}

// A test world drawn by the real renderer into a software surface: the pictures it needs
// are written into a temporary content folder by the test.
class OffscreenWorld {
  public:
    explicit OffscreenWorld(int width = 1280, int height = 720) : target(width, height) {
        useOffscreenVideo();
        std::filesystem::create_directories(dir.path() / "art");
        shipFont(dir.path());
        std::string error;
        const auto file = hp::sdl::findFont(world.settings(), dir.path(), error);
        if (!file) ADD_FAILURE() << error;
        fonts = std::make_unique<hp::sdl::Fonts>(file.value_or("none"));
    }

    void art(const std::string& name, const std::string& svg) {
        std::ofstream(dir.path() / "art" / (name + ".svg")) << svg;
    }
    // A flat-coloured square picture.
    void square(const std::string& name, const std::string& colour) {
        art(name,
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16" fill=")" +
                colour + R"("/></svg>)");
    }

    hp::Engine& start(const std::string& sceneJson) {
        world.addScene(sceneJson);
        hp::Engine& e = world.start();
        renderer = std::make_unique<hp::sdl::Renderer>(
            target.renderer(), world.content().settings(), *fonts, dir.path());
        return e;
    }
    void draw(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.frames(1);
            renderer->draw(world.engine(), 1.0f / 60.0f);
        }
    }
    SDL_Color at(int x, int y) const { return target.pixel(x, y); }

    testing_support::TempDir dir;
    hp::sdl::MediaLibraries media;
    hp::sdl::Offscreen target;
    std::unique_ptr<hp::sdl::Fonts> fonts;
    testing_support::TestWorld world;
    std::unique_ptr<hp::sdl::Renderer> renderer;
};

// The shipped content, loaded as the game loads it, with every behaviour registered.
struct ShippedContent {
    hp::Registry registry;
    hp::Diagnostics diagnostics;
    std::unique_ptr<hp::Content> content;
    ShippedContent() {
        game::registerAll(registry);
        registry.resetClassState();
        const char* dir = std::getenv("HP_CONTENT_DIR");
        if (!dir) ADD_FAILURE() << "HP_CONTENT_DIR is not set";
        content = hp::Content::load(dir ? dir : "content", registry, diagnostics);
        if (!diagnostics.empty()) ADD_FAILURE() << diagnostics.items()[0].text();
    }
};

inline bool near(SDL_Color c, int r, int g, int b, int tolerance = 24) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
}

inline std::string str(SDL_Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

} // namespace sdl_test
