#pragma once

#include "platform/objects/Registry.h"

#include <vector>

namespace game {

// The level select's marks on finished levels: mark i (level i + 1) shows once the saved
// "LevelNo" has gone past that level, i.e. its Next was reached.
class FinishedMarks final : public hp::Behaviour {
  public:
    std::vector<hp::ObjectRef> marks;

    void start() override;

    static void describe(hp::ClassBuilder<FinishedMarks>& c);
};

} // namespace game
