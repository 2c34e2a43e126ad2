#pragma once

// `--bot`: the bot plays from the scene the run opens, as a player would, and says on
// standard output what it finished and where it stopped.

#include "bot/Bot.h"
#include "bot/House.h"

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>

namespace app {

class BotRun {
  public:
    BotRun(std::uint32_t seed, std::ostream& out);
    ~BotRun();

    // Before each frame. False once the bot has reached a scene it cannot play, or a run
    // that no longer changes.
    bool step(hp::Engine& engine);
    // The closing line, when the run ends for another reason (frames ran out, quit).
    void stop(const char* why);

  private:
    std::uint32_t seed_;
    std::ostream& out_;
    void theEnd(hp::Engine& engine);

    std::unique_ptr<bot::Bot> bot_;
    std::shared_ptr<bot::HouseVisit> house_ = std::make_shared<bot::HouseVisit>();
    std::chrono::steady_clock::time_point began_;
    bool stopped_ = false;
};

} // namespace app
