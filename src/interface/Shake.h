#pragma once

#include "platform/objects/Registry.h"

namespace game {

// A small sideways shake of an interface element, with a sound: "not this one", for a
// locked tile pressed. Start it again while it runs and it starts over.
class Shake final : public hp::Behaviour {
  public:
    float seconds = 0.35f;
    float pixels = 10; // reference pixels at the start, dying away
    hp::SoundRef sound;

    void update() override;
    void Start();

    bool running() const { return left_ > 0; }

    static void describe(hp::ClassBuilder<Shake>& c);

  private:
    float left_ = 0;
    float homeX_ = 0;
};

} // namespace game
