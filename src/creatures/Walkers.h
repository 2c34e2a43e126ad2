#pragma once

#include "creatures/Course.h"
#include "platform/objects/Registry.h"

namespace game {

// Crawls left all the time, twice as fast while the standing player walks.
class Snake_Movement_AI final : public Mover {
  public:
    float SpeedOfMovement = 0;

    void update() override;
    void foresee(Course& course) const override;

    static void describe(hp::ClassBuilder<Snake_Movement_AI>& c);

  private:
    float pace() const; // leftward, units a second
};

// Walks left only while the running player walks. The player is looked up once, by name:
// one created later is never found.
class Shulo_Movement_AI final : public Mover {
  public:
    float SpeedOfMovement = 0;

    void start() override;
    void update() override;
    void foresee(Course& course) const override;

    static void describe(hp::ClassBuilder<Shulo_Movement_AI>& c);

  private:
    bool playerWalks() const;

    hp::ObjectRef player;
};

} // namespace game
