#pragma once

// A small game for the shell's tests: the menu scenes 0 to 5 and level scenes 6 to 12,
// each level with a pause menu, a level-end panel and something that counts game time.

#include "Freezer.h"
#include "TestWorld.h"
#include "platform/engine/Engine.h"
#include "platform/objects/Registry.h"

#include <string>

namespace shell_test {

// Counts game time three ways: a repeating call, a timed sequence, and (on its object)
// a falling body.
class Clock final : public hp::Behaviour {
  public:
    int ticks = 0, steps = 0;

    void start() override {
        invokeRepeating("Tick", 0.1f, 0.1f);
        startSequence(count());
    }
    void Tick() { ++ticks; }

    static void describe(hp::ClassBuilder<Clock>& c) { c.method("Tick", &Clock::Tick); }

  private:
    hp::Sequence count() {
        for (;;) {
            co_await hp::wait(0.1f);
            ++steps;
        }
    }
};

// Remembers what the coin bank held when its start ran.
class StartReader final : public hp::Behaviour {
  public:
    int seen = -1;
    void start() override;
    static void describe(hp::ClassBuilder<StartReader>&) {}
};

void registerHelpers(hp::Registry& r);

// A button calling `call` on `target`, with an optional int argument.
std::string button(const std::string& name, const std::string& target, const std::string& call,
                   const std::string& arg = "");

std::string mainMenuScene();
std::string backScene(const std::string& behaviour, const std::string& method);
std::string levelSelectScene(const std::string& lockFields);
std::string loadingScene();
// A level: Canvas with PauseMenu (its fields given), Clock + Rock, and any extra objects.
std::string levelScene(const std::string& pauseFields, const std::string& extra = "");

// Scenes 0 to 12; levels whose pause menu starts running.
void addGame(testing_support::TestWorld& w);

} // namespace shell_test
