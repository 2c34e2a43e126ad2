#pragma once

#include "platform/sdl/ArtCache.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/Particles.h"
#include "platform/sdl/Shaping.h"
#include "platform/sdl/Text.h"
#include "platform/world/Input.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace hp {
class Engine;
struct UiElement;
class GameObject;
struct Settings;
} // namespace hp

namespace hp::sdl {

// Draws the engine's open scene into an SDL renderer (a window's, or a software renderer
// over a surface for screenshots and tests): the camera's view of the sprites, sorted by
// order then depth, and over it the interface, letterboxed to the reference resolution.
class Renderer {
  public:
    // `disk` (may be null) keeps rasterised pictures between runs.
    Renderer(SDL_Renderer* renderer, const Settings& settings, Fonts& fonts,
             const std::filesystem::path& contentDir, DiskCache* disk = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // One frame into the renderer's whole output; `seconds` moves the particle bursts.
    void draw(const Engine& engine, float seconds);
    // Where the reference resolution sits in the output (for mapping input).
    Letterbox letterbox() const;
    // A short note over the game for a while ("Sound off"), the front end's own.
    void showNote(std::string text, float seconds = 1.5f);
    const std::string& note() const { return note_; }

    ArtCache& art() { return art_; }
    // Where an interface picture is drawn in `rect` (output pixels): an image keeps its
    // picture's shape; and the size a nine-sliced picture is rasterised at.
    static SDL_FRect pictureRect(ArtCache& art, const UiElement& ui, const SDL_FRect& rect);
    static SDL_Point slicedSize(ArtCache& art, const UiElement& ui, float scale);
    // Output pixels per world unit under a camera of `halfHeight` in `box`, and how many
    // times a sprite's picture repeats each way: what sizes its pictures are drawn at.
    static float pixelsPerUnit(const Letterbox& box, float halfHeight);
    static Vec2 tileCounts(const Sprite& s);
    TextCache& text() { return text_; }
    const Particles& particles() const { return particles_; }

  private:
    struct Drawn {
        int order;
        float depth;
        std::size_t index;
        const GameObject* object;
    };
    void drawWorld(const Engine& engine, const Letterbox& box);
    void drawSprite(const GameObject& o, const WorldView& view);
    bool drawTurned(const GameObject& o, SDL_Texture* tex, SDL_FPoint c, float w, float h,
                    float angle, SDL_Color tint);
    void drawPieces(const Sprite& s, SDL_Texture* tex, SDL_FPoint c, const SDL_FRect& dst, float w,
                    float h, float angle, SDL_Color tint);
    void sweepTurned(bool all);
    void drawInterface(const Engine& engine, const Letterbox& box);
    void drawElement(const GameObject& o, const Letterbox& box);
    void drawPicture(const UiElement& ui, const SDL_FRect& rect, float fill, float shade);
    void drawSliced(const UiElement& ui, const SDL_FRect& rect, float fill, float shade,
                    float scale);
    void drawText(const GameObject& o, const SDL_FRect& rect, float scale);
    void drawKeyCap(const GameObject& o, const Letterbox& box);
    void measureOutput();
    void drawNote(const Letterbox& box, float seconds);
    // The words of the chosen language, and the fonts they are drawn in.
    const std::string& words(const std::string& english, const std::string& context) const;
    Fonts* wordFonts(const std::string& said, const std::string& english);
    const std::string& words(const UiElement& ui);

    SDL_Renderer* renderer_;
    const Settings& settings_;
    ArtCache art_;
    TextCache text_;
    Fonts& fonts_;
    std::filesystem::path contentDir_;
    const Locale* locale_ = nullptr; // the engine's, while a frame is drawn
    std::unique_ptr<LanguageFonts> languageFonts_;
    std::size_t languageCount_ = 0;
    Particles particles_;
    float lastScale_ = 0;
    float outputW_ = 0, outputH_ = 0;
    std::vector<Drawn> sprites_;
    // Turned sprites drawn once into pictures of their own (software renderer only).
    struct Turned {
        struct Look {
            SDL_Texture* picture = nullptr;
            float w = 0, h = 0, angle = 0;
            SDL_Color tint{0, 0, 0, 0};
            bool flipX = false;
            Vec2 tiling, offset;
            Vec2 phase; // where in its pixel the centre is
            bool operator==(const Look& o) const {
                return picture == o.picture && w == o.w && h == o.h && angle == o.angle &&
                       tint.r == o.tint.r && tint.g == o.tint.g && tint.b == o.tint.b &&
                       tint.a == o.tint.a && flipX == o.flipX && tiling == o.tiling &&
                       offset == o.offset && phase == o.phase;
            }
        } look;
        SDL_Texture* texture = nullptr;
        int side = 0;
        bool composed = false;
        std::uint64_t frame = 0;
    };
    std::unordered_map<std::uint64_t, Turned> turned_;
    bool software_ = false;
    std::uint64_t frame_ = 0;
    std::vector<Canvas> roots_;
    Input::Device device_ = Input::Device::Touch; // the player's, this frame
    std::vector<GameObject*> capped_;             // buttons whose key cap shows this frame
    std::vector<const GameObject*> capsToDraw_;   // the canvas's buttons with keys, in order
    std::string note_;
    std::string phrase_; // a put-together label in the chosen language, while it is drawn
    float noteLeft_ = 0;
};

} // namespace hp::sdl
