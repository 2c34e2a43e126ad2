/*
 * Lets a bot play a running game one frame at a time and prints its progress. The bot is made on
 * the first step, because it needs the engine, and later steps advance it until it is stuck or the
 * journey has ended. The record of the house visit is shared with the strategy given to the bot,
 * and the ending is read back from it. Stopping is final: the closing line is printed once,
 * whichever path asks for it first.
 */
#include "app/BotRun.h"

#include "platform/base/SavedInts.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "shell/Vocabulary.h"
#include "store/Store.h"

#include <iomanip>
#include <ostream>

namespace app {

namespace {
// A careful shopper: the good ending stays within reach of a kind run.
constexpr float kGreedBudget = 20;

// A missing key is told apart from a stored 0; any stored value other than 1 reads as "no".
const char* answer(hp::Engine& engine, std::string_view key) {
    const hp::SavedInts& saved = engine.saved();
    return !saved.has(key) ? "not asked" : saved.get(key) == 1 ? "yes" : "no";
}

std::string sceneName(int scene) {
    if (const int level = game::scene::levelOf(scene); level > 0)
        return "level " + std::to_string(level) + " (scene " + std::to_string(scene) + ")";
    return "scene " + std::to_string(scene);
}
} // namespace

// Wall times count from here, not from the first step.
BotRun::BotRun(std::uint32_t seed, std::ostream& out)
    : seed_(seed), out_(out), began_(std::chrono::steady_clock::now()) {}

BotRun::~BotRun() = default;

bool BotRun::step(hp::Engine& engine) {
    if (stopped_) return false;
    if (!bot_) {
        bot_ = std::make_unique<bot::Bot>(engine, seed_);
        // The callback holds this object's address, so the object must stay where it is while the
        // bot lives.
        bot_->onFinished([this](const bot::LevelResult& r) {
            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - began_;
            out_ << std::fixed << std::setprecision(1) << "bot: finished " << sceneName(r.scene)
                 << ": game " << r.gameSeconds << " s, wall " << wall.count() << " s, hits "
                 << r.hits << ", items " << r.items << ", coins " << r.coins << ", restarts "
                 << r.restarts << std::endl;
        });
        bot_->setStrategy(game::scene::house(engine.content().sceneCount()),
                          bot::oldWomansHouse({kGreedBudget}, house_));
    }
    // The journey is over once the house has shown its ending and the main menu is back.
    if (!house_->ending.empty() && engine.sceneIndex() == 0) {
        theEnd(engine);
        return false;
    }
    bot_->step(engine.realTime());
    if (!bot_->stuck()) return true;
    stop("no way to play it, or nothing on screen has changed for a minute");
    return false;
}

void BotRun::theEnd(hp::Engine& engine) {
    // Goes first so that the closing line precedes the ending, and so that a later stop at the end
    // of the run adds nothing.
    stop("the journey is over");
    out_ << "bot: the " << house_->ending << " ending, greed " << house_->greed << ", "
         << house_->bought << " bought";
    // What the store itself decided from, beside what the bot saw of it.
    if (const auto& e = game::Store::lastEnding) {
        auto helped = [](bool yes) { return yes ? "helped" : "not helped"; };
        out_ << "; decided from greed " << game::Store::greedText(e->greed) << "and the cow "
             << helped(e->cow) << ", the horse " << helped(e->horse) << " (saved: the cow "
             << answer(engine, "Cow") << ", the horse " << answer(engine, "Horse") << ")";
    }
    out_ << std::endl;
}

void BotRun::stop(const char* why) {
    // Before the first step there is no bot to report on, so nothing is printed and the run is not
    // marked as stopped.
    if (stopped_ || !bot_) return;
    stopped_ = true;
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - began_;
    // Negative item and coin readings are printed as 0.
    out_ << std::fixed << std::setprecision(1) << "bot: stopped in " << sceneName(bot_->scene())
         << ", " << why << ": game " << bot_->gameSeconds() << " s, wall " << wall.count()
         << " s, hits " << bot_->hits() << ", items " << std::max(0, bot_->shownCount())
         << ", coins " << std::max(0, bot_->shownBank()) << ", levels finished "
         << bot_->finished().size() << std::endl;
}

} // namespace app
