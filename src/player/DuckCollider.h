#pragma once

#include "platform/objects/Registry.h"

namespace game {

// While the duck picture shows (the animator's crawl parameter), the girl's box is the
// ducking one, so what passes where her head was misses her; otherwise it is the box her
// template gives. List it after her movement, which sets the parameter each frame.
class DuckCollider final : public hp::Behaviour {
  public:
    hp::Vec2 size{0.8f, 0.9f};
    hp::Vec2 offset{0, -0.5f};

    void start() override;
    void update() override;
    void onDisable() override { apply(false); }

    static void describe(hp::ClassBuilder<DuckCollider>& c);

  private:
    void apply(bool duck);

    hp::Animator* anim = nullptr;
    int crawl = -1;
    hp::BoxCollider* box = nullptr;
    hp::Vec2 standingSize, standingOffset;
    bool ducked = false;
};

} // namespace game
