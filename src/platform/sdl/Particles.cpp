/*
 * Spawns, moves and draws short-lived squares for objects that carry a burst. Each notice pass
 * stamps the live objects it sees, and one without an earlier stamp emits its burst. Update then
 * ages and drops particles, and draw only reads what is left.
 */
#include "platform/sdl/Particles.h"

#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

#include <algorithm>
#include <cmath>

namespace hp::sdl {

namespace {
// Bounded, so a level full of pickups cannot grow it without end.
constexpr std::size_t kMaxParticles = 4096;
constexpr float kGravity = -3.0f;

// The generation is part of the key, so a reused index with a new generation counts as a new
// object.
std::uint64_t key(ObjectId id) {
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}
Uint8 byte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

Particles::Particles() {
    particles_.reserve(kMaxParticles);
}

float Particles::random01() {
    seed_ = seed_ * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result stays below 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void Particles::notice(const Scene& scene) {
    // Ids from another scene could match remembered ones and suppress their bursts, so everything
    // is forgotten.
    if (scene.serial() != sceneSerial_) {
        sceneSerial_ = scene.serial();
        present_.clear();
        particles_.clear();
    }
    ++pass_;
    for (auto& o : scene.objects()) {
        const ParticleBurst* burst = o->particles();
        if (!burst || !o->alive()) continue;
        auto [it, appeared] = present_.try_emplace(key(o->id()), pass_);
        it->second = pass_;
        // The object is already recorded here, so a burst cut short by the particle cap is not
        // made up later.
        if (!appeared) continue;
        const Vec2 at = o->position().xy();
        for (int i = 0; i < burst->count && particles_.size() < kMaxParticles; ++i) {
            const float angle = random01() * 6.2831853f;
            const float speed = burst->speed * (0.5f + random01());
            Particle p;
            p.position = at;
            p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
            // The floor keeps the lifetime above zero, because draw divides by it.
            p.lifetime = std::max(0.05f, burst->lifetime * (0.7f + 0.6f * random01()));
            p.size = burst->size;
            p.color = {byte(burst->color.r), byte(burst->color.g), byte(burst->color.b),
                       byte(burst->color.a)};
            particles_.push_back(p);
        }
    }
    // Objects not stamped in this pass, inactive ones included, are forgotten, so they burst again
    // on return.
    for (auto it = present_.begin(); it != present_.end();)
        it = it->second == pass_ ? std::next(it) : present_.erase(it);
}

void Particles::update(float seconds) {
    for (Particle& p : particles_) {
        p.age += seconds;
        p.velocity.y += kGravity * seconds;
        p.position = p.position + p.velocity * seconds;
    }
    // Survivors have age below lifetime, which keeps the fade in draw above zero.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void Particles::draw(SDL_Renderer* renderer, const WorldView& view) const {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const Particle& p : particles_) {
        const SDL_FPoint c = view.toOutput(p.position);
        // Shrinks towards half size with age but stays at least one pixel: 0.1 units at 72 pixels
        // per unit goes from 7.2 to 3.6.
        const float side =
            std::max(1.0f, p.size * view.pixelsPerUnit * (1.0f - 0.5f * p.age / p.lifetime));
        const float fade = 1.0f - p.age / p.lifetime;
        SDL_SetRenderDrawColor(renderer, p.color.r, p.color.g, p.color.b,
                               static_cast<Uint8>(p.color.a * fade));
        const SDL_FRect r{c.x - side / 2, c.y - side / 2, side, side};
        SDL_RenderFillRectF(renderer, &r);
    }
}

} // namespace hp::sdl
