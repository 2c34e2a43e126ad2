/*
 * Lets the bot play a run and reports on the given stream. The first step builds the bot on the
 * running engine and later ones advance it, until the journey is over or the bot is stuck; levels
 * it finishes are printed through a callback. The house strategy is handed the same visit record
 * this class reads, which is how the ending is noticed. Once stopped, step returns false and stop
 * prints nothing more.
 */
#include "app/BotRun.h"

#include "platform/Engine.h"
#include "platform/SavedInts.h"

#include <iomanip>
#include <ostream>

namespace app {

namespace {
constexpr int kHouseScene = 24;
// A careful shopper: the good ending stays within reach of a kind run.
constexpr float kGreedBudget = 20;

// Levels are scenes 6 to 24.
std::string sceneName(int scene) {
    if (scene >= 6)
        return "level " + std::to_string(scene - 5) + " (scene " + std::to_string(scene) + ")";
    return "scene " + std::to_string(scene);
}
} // namespace

// Wall times count from construction, so they include any start-up before the first step.
BotRun::BotRun(std::uint32_t seed, std::ostream& out)
    : seed_(seed), out_(out), began_(std::chrono::steady_clock::now()) {}

BotRun::~BotRun() = default;

bool BotRun::step(hp::Engine& engine) {
    if (stopped_) return false;
    if (!bot_) {
        bot_ = std::make_unique<bot::Bot>(engine, seed_);
        // The callback keeps this, so the object must not move while the bot lives.
        bot_->onFinished([this](const bot::LevelResult& r) {
            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - began_;
            out_ << std::fixed << std::setprecision(1) << "bot: finished " << sceneName(r.scene)
                 << ": game " << r.gameSeconds << " s, wall " << wall.count() << " s, hits "
                 << r.hits << ", items " << r.items << ", coins " << r.coins << ", restarts "
                 << r.restarts << std::endl;
        });
        bot_->setStrategy(kHouseScene, bot::oldWomansHouse({kGreedBudget}, house_));
    }
    // The journey is over once the house has shown its ending and the main menu is back.
    if (!house_->ending.empty() && engine.sceneIndex() == 0) {
        // Checked ahead of the bot's own step, which would otherwise start playing the main menu
        // again.
        theEnd(engine);
        return false;
    }
    bot_->step(engine.realTime());
    if (!bot_->stuck()) return true;
    stop("nothing it can play there");
    return false;
}

void BotRun::theEnd(hp::Engine& engine) {
    stop("the journey is over");
    auto answer = [&](std::string_view key) {
        const hp::SavedInts& saved = engine.saved();
        return !saved.has(key) ? "not asked" : saved.get(key) == 1 ? "yes" : "no";
    };
    out_ << "bot: the " << house_->ending << " ending, greed " << house_->greed << ", "
         << house_->bought << " bought, the cow: " << answer("Cow")
         << ", the horse: " << answer("Horse") << std::endl;
}

// Does nothing on a second call or before the first step, so run can call it whatever ended the
// game. A count still unknown is -1 and prints as 0.
void BotRun::stop(const char* why) {
    if (stopped_ || !bot_) return;
    stopped_ = true;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - began_;
    out_ << std::fixed << std::setprecision(1) << "bot: stopped in " << sceneName(bot_->scene())
         << ", " << why << ": game " << bot_->gameSeconds() << " s, wall " << wall.count()
         << " s, hits " << bot_->hits() << ", items " << std::max(0, bot_->shownCount())
         << ", coins " << std::max(0, bot_->shownBank()) << ", levels finished "
         << bot_->finished().size() << std::endl;
}

} // namespace app
