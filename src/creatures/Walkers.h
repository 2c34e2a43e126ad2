#pragma once

#include "platform/objects/Registry.h"

namespace game {

// Crawls left all the time, twice as fast while the standing player walks.
class Snake_Movement_AI final : public hp::Behaviour {
  public:
    float SpeedOfMovement = 0;

    void update() override;

    static void describe(hp::ClassBuilder<Snake_Movement_AI>& c);
};

// Walks left only while the running player walks. The player is looked up once, by name:
// one created later is never found.
class Shulo_Movement_AI final : public hp::Behaviour {
  public:
    float SpeedOfMovement = 0;

    void start() override;
    void update() override;

    static void describe(hp::ClassBuilder<Shulo_Movement_AI>& c);

  private:
    hp::ObjectRef player;
};

} // namespace game
