#pragma once

#include "platform/engine/Services.h"

#include <functional>
#include <vector>

namespace hp {
class Content;
struct ObjectDesc;
} // namespace hp

namespace hp::sdl {

class Audio;
class Renderer;

// Gets a scene ready while a loading screen waits: every picture its objects and the
// templates its behaviours name will show, rasterised at the size they will show at in
// this window, and its music and sounds synthesised. One step (a picture at one size, a
// sound) at a time, within the time a frame offers.
class ScenePreparer final : public Preparation {
  public:
    ScenePreparer(const Content& content, Renderer& renderer, Audio* audio);

    float prepare(int index, double seconds) override;
    std::size_t steps() const { return steps_.size(); }

  private:
    void plan(int index);
    void object(const ObjectDesc& o, float pixelsPerUnit, float scale);
    void picture(const std::string& image, float w, float h);

    const Content& content_;
    Renderer& renderer_;
    Audio* audio_; // may be null: no sound to prepare
    std::vector<std::function<void()>> steps_;
    std::vector<std::string> templatesSeen_;
    std::size_t done_ = 0;
    int index_ = -1;
};

} // namespace hp::sdl
