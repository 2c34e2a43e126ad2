#pragma once

#include "platform/base/Math.h"

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace hp {
class Scene;
}

namespace hp::sdl {

// Maps world units to output pixels for one frame.
struct WorldView {
    Vec2 centre;
    float pixelsPerUnit = 72;
    float originX = 640, originY = 360; // the view centre in output pixels

    SDL_FPoint toOutput(Vec2 p) const {
        return {originX + (p.x - centre.x) * pixelsPerUnit,
                originY - (p.y - centre.y) * pixelsPerUnit};
    }
};

// The small cosmetic bursts: an object with a particle burst bursts once each time it
// appears (spawned or activated). Purely visual, with its own random numbers, so drawing
// never changes the game's state or its replays.
class Particles {
  public:
    Particles();
    // Bursts for objects that appeared since the last call; forgets those gone.
    void notice(const Scene& scene);
    void update(float seconds);
    void draw(SDL_Renderer* renderer, const WorldView& view) const;
    std::size_t live() const { return particles_.size(); }

  private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, lifetime = 1, size = 0.1f;
        SDL_Color color;
    };
    float random01();

    std::vector<Particle> particles_;
    std::unordered_map<std::uint64_t, std::uint64_t> present_; // object -> last pass seen
    std::uint32_t sceneSerial_ = 0;
    std::uint64_t pass_ = 0;
    std::uint32_t seed_ = 0x9E3779B9u;
};

} // namespace hp::sdl
