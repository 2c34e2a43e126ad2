#pragma once

#include "platform/objects/Registry.h"

namespace game {

// A row of buttons that closes up around a hidden one: the shown children of this
// panel stand side by side, `gap` apart, centred in it. A menu whose button is hidden
// for want of a page keeps no hole where it stood.
class RowLayout final : public hp::Behaviour {
  public:
    float gap = 20; // reference pixels

    void start() override { arrange(); }
    void update() override { arrange(); }

    static void describe(hp::ClassBuilder<RowLayout>& c);

  private:
    void arrange();
};

} // namespace game
