#pragma once

// A player for tests and for `honestpath --bot`. It sees what a player sees (View) and
// acts only by pressing on-screen buttons, reacting to what it saw about 0.2 s before,
// as a person does. Menus, the level select, panels and prompts are handled here; the
// play of a level is a Strategy per scene, so a scene with a game of its own (the store)
// can bring its own.

#include "bot/Memory.h"
#include "bot/View.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace hp {
class Engine;
class GameObject;
} // namespace hp

namespace bot {

class Bot;

// How the bot plays one kind of scene, once the shared panels are out of the way.
class Strategy {
  public:
    virtual ~Strategy() = default;
    // `v` is what it sees now (as of its reaction time), `before` a moment earlier.
    virtual void play(Bot& bot, const View& v, const View* before, double now) = 0;
};

// What the bot reports of a level it has finished.
struct LevelResult {
    int scene = -1;
    double gameSeconds = 0; // game time spent in the scene
    int hits = 0;           // times the health bar went down
    int items = 0;          // the level's counter at the end
    int coins = 0;          // coins added to the purse in the scene
    int restarts = 0;       // game overs before this finish
};

struct BotOptions {
    std::uint32_t seed = 1;
    // Press Next on a level-end panel (otherwise stop there).
    bool pressNext = true;
    // The level the level select opens (from 1); 0 = the highest open one.
    int chooseLevel = 0;
    // Yes or No to a prompt, given the scene and the prompt's panel path
    // ("Play/GorillaPrompt", "Play/LevelEnd/CowQuestion"). Default: Yes.
    std::function<bool(int scene, const std::string& prompt)> answer;
};

class Bot {
  public:
    Bot(hp::Engine& engine, BotOptions options);
    Bot(hp::Engine& engine, std::uint32_t seed);
    ~Bot();

    // Looks, then acts on what it saw a reaction time ago. Call once before each frame.
    void step(double now);

    // A scene of the caller's own (the store), or a replacement for a built-in one.
    void setStrategy(int scene, std::unique_ptr<Strategy> strategy);
    // Called once for each level-end panel reached.
    void onFinished(std::function<void(const LevelResult&)> f) { onFinished_ = std::move(f); }

    bool atLevelEnd() const { return atLevelEnd_; }
    // The scene is one it has no way to play: no strategy, or nothing a player would call
    // progress (what can be pressed, the numbers and the words on screen) has changed for
    // a long while, whatever it pressed.
    bool stuck() const { return stuck_; }
    int restarts() const { return restarts_; }
    int yesAnswers() const { return yesAnswers_; }
    int hits() const { return hits_; }
    // Game time played since the bot began, over every scene.
    double gameSeconds() const { return gameSeconds_; }
    // What the interface shows now: the level's counter (-1: none) and the purse's coins.
    int shownCount() const;
    int shownBank() const;
    int scene() const { return scene_; }
    const std::vector<LevelResult>& finished() const { return finished_; }

    // For strategies: fingers on the buttons.
    void hold(const std::string& button, bool on);
    bool holding(const std::string& button) const;
    void tap(const std::string& button, double now);
    bool tapReady(double now) const { return now - lastTap_ >= kTapGap; }
    double reaction() const { return reaction_; }
    // This step's look, before the reaction time: for a strategy that keeps notes of its own.
    const View& latest() const { return memory_.back(); }
    hp::Engine& engine() { return engine_; }
    std::mt19937& random() { return random_; }

  private:
    static constexpr double kTapGap = 0.3; // one deliberate tap at a time, as a finger
    // A run that has not changed for this long is one it cannot play: longer than any
    // quiet stretch of a level, in which coins and creatures still come.
    static constexpr double kGiveUp = 60;

    const View* seen(double ago) const;
    static std::size_t progress(const View& v);
    bool panels(const View& v, double now);
    hp::GameObject* reachable(const std::string& button) const;
    bool prompt(const View& v, double now);
    void enterScene(int scene, const View& v);
    void letGo(); // lifts every finger held on a button
    Strategy* strategyFor(int scene);

    hp::Engine& engine_;
    BotOptions options_;
    std::mt19937 random_;
    double reaction_;
    Eyes eyes_;
    Memory memory_;
    std::map<std::string, bool> held_;
    std::map<int, std::unique_ptr<Strategy>> custom_;
    std::unique_ptr<Strategy> builtIn_;
    std::function<void(const LevelResult&)> onFinished_;
    std::vector<LevelResult> finished_;
    double lastTap_ = -10, gameSeconds_ = 0, lastGameTime_ = 0;
    int scene_ = -1;
    double sceneStart_ = 0, enteredAt_ = 0, nothingToDoSince_ = -1, lastChange_ = 0;
    std::size_t lastProgress_ = 0;
    int bankAtStart_ = -1, hits_ = 0, hitsAtStart_ = 0, restarts_ = 0, restartsAtFinish_ = 0;
    int yesAnswers_ = 0;
    float lastHealth_ = 1;
    bool atLevelEnd_ = false, stuck_ = false;
};

} // namespace bot
