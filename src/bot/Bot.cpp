/*
 * Each step records one look at the screen, then acts on an older look, so that the bot plays with
 * a person's delay. Bookkeeping (game time, hits, signs of progress) uses the fresh look, while
 * panels and strategies get the delayed one. Control goes first to level-end, game-over and yes/no
 * panels, and reaches the scene's strategy when none of them claims the step. Presses go through
 * hold and tap, which look the button up in the live scene again, since it may have gone or been
 * covered since the look.
 */
#include "bot/Bot.h"

#include "bot/Strategies.h"

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"
#include "platform/world/Input.h"
#include "shell/Vocabulary.h"

#include <algorithm>
#include <functional>

namespace bot {

namespace {
namespace scene = game::scene;
// A person reads a panel before pressing on.
constexpr double kReadPanel = 0.6;
} // namespace

// options_ is declared before random_, so the seed is read after the options have been moved in.
// The reaction time is drawn once and kept for the bot's life, so equal seeds give equal delays.
Bot::Bot(hp::Engine& engine, BotOptions options)
    : engine_(engine), options_(std::move(options)), random_(options_.seed) {
    std::uniform_real_distribution<double> delay(0.17, 0.23);
    reaction_ = delay(random_);
}

namespace {
BotOptions seeded(std::uint32_t seed) {
    BotOptions o;
    o.seed = seed;
    return o;
}
} // namespace

Bot::Bot(hp::Engine& engine, std::uint32_t seed) : Bot(engine, seeded(seed)) {}

Bot::~Bot() = default;

void Bot::setStrategy(int scene, std::unique_ptr<Strategy> strategy) {
    custom_[scene] = std::move(strategy);
}

// The newest look at least `ago` seconds older than the latest one. With the latest at 5.0 and
// `ago` 0.2, that is the last look at or before 4.8. When memory does not reach back so far, the
// oldest look stands in.
const View* Bot::seen(double ago) const {
    if (memory_.empty()) return nullptr;
    const double when = memory_.back().time - ago;
    const View* best = &memory_.front();
    for (std::size_t i = 0; i < memory_.size(); ++i)
        if (memory_[i].time <= when) best = &memory_[i];
    return best;
}

// held_ changes only once the press or release has gone through, so a strategy can ask again each
// step until a covered button comes free.
void Bot::hold(const std::string& button, bool on) {
    if (holding(button) == on) return;
    hp::GameObject* b = engine_.scene()->findPath(button);
    if (!b || !b->alive()) return;
    // A finger put on a button that a card covers lands on the card: nothing is held.
    if (on && !engine_.input().reachable(*b)) return;
    if (on)
        engine_.input().press(*b);
    else
        engine_.input().release(*b, false);
    held_[button] = on;
}

// hold writes to a key that already exists here, so the map does not grow while it is being
// walked.
void Bot::letGo() {
    for (auto& [button, on] : held_)
        if (on) hold(button, false);
}

bool Bot::holding(const std::string& button) const {
    auto it = held_.find(button);
    return it != held_.end() && it->second;
}

// A tap that finds nothing to press leaves lastTap_ alone, so it costs no waiting time.
void Bot::tap(const std::string& button, double now) {
    if (!tapReady(now)) return;
    if (hp::GameObject* b = reachable(button)) {
        engine_.input().click(*b);
        lastTap_ = now;
    }
}

// A caller's strategy wins over the built-in one, and a null one set for a scene leaves it without
// any, which step reports as stuck.
Strategy* Bot::strategyFor(int scene) {
    if (auto it = custom_.find(scene); it != custom_.end()) return it->second.get();
    return builtIn_.get();
}

void Bot::enterScene(int scene, const View& v) {
    // A new scene forgets fingers: the bot lets go too.
    letGo();
    held_.clear();
    scene_ = scene;
    sceneStart_ = engine_.time();
    lastGameTime_ = 0;
    lastChange_ = memory_.empty() ? 0 : memory_.back().time;
    nothingToDoSince_ = -1;
    bankAtStart_ = -1; // read once the interface has settled
    enteredAt_ = v.time;
    hitsAtStart_ = hits_;
    lastHealth_ = 1;
    atLevelEnd_ = false;
    stuck_ = false;
    // Level 1 is walked, the house has a strategy of its own, the levels between are still.
    const int scenes = engine_.content().sceneCount();
    if (scene == scene::MainMenu)
        builtIn_ = mainMenu();
    else if (scene == scene::LevelSelect)
        builtIn_ = levelSelect(options_.chooseLevel, scene::levelCount(scenes));
    else if (scene == scene::FirstLevel)
        builtIn_ = walkingLevel();
    else if (scene::isPlayedLevel(scene, scenes))
        builtIn_ = stillLevel();
    else
        builtIn_.reset();
}

void Bot::step(double now) {
    eyes_.look(engine_, now, memory_.next());
    // One second is ample: the furthest look back is the reaction time plus 0.15, under 0.4 s.
    while (memory_.size() > 2 && memory_.front().time < now - 1.0)
        memory_.forgetOldest();
    if (!engine_.scene()) return;
    if (engine_.scene()->index() != scene_) enterScene(engine_.scene()->index(), memory_.back());
    // Added after enterScene, which resets lastGameTime_ for the new scene.
    gameSeconds_ += engine_.time() - lastGameTime_;
    lastGameTime_ = engine_.time();
    const View& fresh = latest();
    if (const std::size_t p = progress(fresh); p != lastProgress_) {
        lastProgress_ = p;
        lastChange_ = now;
    }
    if (fresh.scene == scene_) {
        // The margin keeps tiny wobbles of the bar from counting as hits: 0.80 to 0.795 is none,
        // 0.80 to 0.70 is one.
        if (fresh.health < lastHealth_ - 0.01f) ++hits_;
        lastHealth_ = fresh.health;
        if (bankAtStart_ < 0 && now - enteredAt_ > 0.5) bankAtStart_ = fresh.bank;
    }
    const View* v = seen(reaction_);
    if (!v || v->scene != scene_) return; // still seeing the scene before
    if (panels(*v, now)) return;
    Strategy* s = strategyFor(scene_);
    if (s) s->play(*this, *v, seen(reaction_ + 0.15), now);
    stuck_ = scene_ != scene::Loading && (!s || now - lastChange_ > kGiveUp);
}

// Folds what a player would call progress into one number, compared with the last step's. Health
// counts in whole hundredths, and the look's time is left out, as it would make every step look
// like progress.
std::size_t Bot::progress(const View& v) {
    std::size_t h = std::hash<int>{}(v.scene);
    const auto mix = [&h](std::size_t x) { h = h * 1000003u ^ x; };
    for (auto& b : v.buttons)
        mix(std::hash<std::string>{}(b));
    mix(std::hash<std::string>{}(v.count));
    mix(std::hash<int>{}(v.bank));
    mix(std::hash<int>{}(static_cast<int>(v.health * 100)));
    mix(v.words);
    return h;
}

int Bot::shownCount() const {
    return memory_.empty() ? -1 : number(memory_.back().count);
}

int Bot::shownBank() const {
    return memory_.empty() ? -1 : memory_.back().bank;
}

hp::GameObject* Bot::reachable(const std::string& button) const {
    hp::GameObject* b = engine_.scene()->findPath(button);
    return b && b->alive() && engine_.input().reachable(*b) ? b : nullptr;
}

bool Bot::prompt(const View& v, double now) {
    for (auto& yes : v.buttons) {
        if (!yes.ends_with("/Yes")) continue;
        // "Play/LevelEnd/CowQuestion/Card/Yes" gives the card "Play/LevelEnd/CowQuestion/Card",
        // and the panel passed to answer is "Play/LevelEnd/CowQuestion".
        const std::string card = yes.substr(0, yes.size() - 4);
        if (!v.shows(card + "/No")) continue;
        std::string panel = card;
        if (panel.ends_with("/Card")) panel.resize(panel.size() - 5);
        const bool answer = options_.answer ? options_.answer(scene_, panel) : true;
        letGo();
        // Counted before the tap, which restarts the gap and would make tapReady false.
        if (tapReady(now) && answer) ++yesAnswers_;
        tap(answer ? yes : card + "/No", now);
        return true;
    }
    return false;
}

bool Bot::panels(const View& v, double now) {
    // A Next that something covers is no way on: the level is not finished until it answers.
    std::string next;
    for (auto& b : v.buttons)
        if (b.find("/LevelEnd/") != std::string::npos && b.ends_with("/Next") && reachable(b))
            next = b;
    if (!next.empty()) {
        // The result is recorded once per scene entry; later steps only deal with the panel.
        if (!atLevelEnd_) {
            atLevelEnd_ = true;
            letGo();
            LevelResult r;
            r.scene = scene_;
            r.gameSeconds = engine_.time() - sceneStart_;
            r.hits = hits_ - hitsAtStart_;
            r.items = number(v.count);
            // A purse of 120 at the start and 150 now gives 30; if either was not read, the level
            // reports 0.
            r.coins = v.bank >= 0 && bankAtStart_ >= 0 ? v.bank - bankAtStart_ : 0;
            r.restarts = restarts_ - restartsAtFinish_;
            restartsAtFinish_ = restarts_;
            finished_.push_back(r);
            if (onFinished_) onFinished_(r);
            nothingToDoSince_ = now;
        }
        // A question on the level-end panel is answered before Next, which would leave it behind.
        if (prompt(v, now)) return true;
        if (options_.pressNext && now - nothingToDoSince_ > kReadPanel) tap(next, now);
        return true;
    }
    if (v.shows("Canvas/GameOver/Card/Restart")) {
        letGo();
        if (tapReady(now)) ++restarts_;
        tap("Canvas/GameOver/Card/Restart", now);
        return true;
    }
    return prompt(v, now);
}

} // namespace bot
