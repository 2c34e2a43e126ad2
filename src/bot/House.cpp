#include "bot/House.h"

#include "platform/engine/Engine.h"
#include "platform/objects/Components.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <exception>
#include <map>
#include <set>
#include <vector>

namespace bot {

namespace {

const std::string kInfo = "House/Normal/Info";
const std::string kStore = "House/Store/";
const std::string kDone = "House/Store/Done";

// The words of a label, when it is on screen; "" otherwise.
std::string onScreen(const hp::Engine& engine, const std::string& path) {
    const hp::Scene* scene = engine.scene();
    hp::GameObject* o = scene ? scene->findPath(path) : nullptr;
    if (!o || !o->alive() || !o->ui() || !o->ui()->visible) return "";
    return o->ui()->text;
}

bool shown(const hp::Engine& engine, const std::string& path) {
    const hp::Scene* scene = engine.scene();
    hp::GameObject* o = scene ? scene->findPath(path) : nullptr;
    return o && o->alive();
}

// "4.25 % " as a number; -1 when it is none.
float figure(const std::string& text) {
    try {
        std::size_t used = 0;
        const float f = std::stof(text, &used);
        return used > 0 ? f : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

// The leading number of a label ("150 coins" is 150); -1 when it has none.
int leadingNumber(const std::string& text) {
    std::size_t n = 0;
    while (n < text.size() && n < 9 && std::isdigit(static_cast<unsigned char>(text[n])))
        ++n;
    return n ? std::stoi(text.substr(0, n)) : -1;
}

// One look at the shop's labels.
struct Shelf {
    double time = 0;
    int purse = -1;
    float greed = -1;
    std::string greedText;
    bool notice = false;
    std::string tab;                  // the tab whose mark shows
    std::map<std::string, int> price; // buy button -> price on its card
    std::string ending;
};

class OldWomansHouse final : public Strategy {
  public:
    OldWomansHouse(HouseOptions options, std::shared_ptr<HouseVisit> visit)
        : options_(options), visit_(std::move(visit)) {}

    void play(Bot& bot, const View& v, const View*, double now) override {
        remember(bot, now);
        const Shelf& s = seen(now - bot.reaction());
        if (!s.ending.empty()) {
            visit_->ending = s.ending;
            return; // the house says goodbye; the menu comes by itself
        }
        if (v.shows(kInfo)) {
            // One tap: a second would start the conversation twice.
            if (!tapped_) bot.tap(kInfo, now);
            tapped_ = tapped_ || !bot.tapReady(now);
            return;
        }
        if (!v.shows(kDone) || done_) return; // listening
        visit_->shopOpened = true;
        shop(bot, v, s, now);
    }

  private:
    // The shop's labels now, with the buttons now beside them, so that one look holds a
    // shelf and its own prices even while the bot's eyes lag behind a tab's switch.
    void remember(Bot& bot, double now) {
        const hp::Engine& e = bot.engine();
        const View& v = bot.latest();
        Shelf s;
        s.time = now;
        s.purse = leadingNumber(onScreen(e, kStore + "Purse/Amount"));
        s.greedText = onScreen(e, kStore + "Greed/Figure");
        s.greed = figure(s.greedText);
        s.notice = shown(e, kStore + "Notice");
        for (auto& b : v.buttons) {
            if (!b.starts_with(kStore + "Tab")) continue;
            if (shown(e, b + "/Mark")) s.tab = b;
        }
        for (auto& b : v.buttons) {
            if (!b.starts_with(kStore + "Shelf") || !b.ends_with("/Buy")) continue;
            const int p = leadingNumber(onScreen(e, b.substr(0, b.size() - 4) + "/Price"));
            if (p > 0) s.price[b] = p;
        }
        if (shown(e, kStore + "Final/Good"))
            s.ending = "good";
        else if (shown(e, kStore + "Final/Bad"))
            s.ending = "bad";
        looks_.push_back(std::move(s));
        while (looks_.size() > 2 && looks_.front().time < now - 1.0)
            looks_.pop_front();
    }

    const Shelf& seen(double when) const {
        const Shelf* best = &looks_.front();
        for (auto& s : looks_)
            if (s.time <= when) best = &s;
        return *best;
    }

    void shop(Bot& bot, const View& v, const Shelf& s, double now) {
        if (!pending_.empty()) {
            // Wait to see what the last press did before the next.
            if (s.time < pressedAt_ + 0.05) return;
            settle(s);
        }
        if (s.tab.empty() || s.purse < 0 || s.greed < 0) return;
        if (visited_.count(s.tab)) {
            if (const std::string buy = choose(s); !buy.empty()) {
                if (!bot.tapReady(now)) return;
                bot.tap(buy, now);
                pending_ = buy;
                pressedAt_ = now;
                purseBefore_ = s.purse;
                greedBefore_ = s.greed;
                return;
            }
        }
        for (auto& b : v.buttons) {
            if (!b.starts_with(kStore + "Tab") || visited_.count(b)) continue;
            if (s.tab == b) {
                visited_.insert(b);
                return;
            }
            return bot.tap(b, now);
        }
        // Every shelf seen, nothing more within the budget: done.
        if (!bot.tapReady(now)) return;
        visit_->greed = s.greedText;
        while (!visit_->greed.empty() && visit_->greed.back() == ' ')
            visit_->greed.pop_back();
        bot.tap(kDone, now);
        done_ = true;
    }

    // What the last press did, as the purse and the figure show it.
    void settle(const Shelf& s) {
        const auto it = s.price.find(pending_);
        const int price = it != s.price.end() ? it->second : 0;
        if (s.purse < purseBefore_) {
            ++visit_->bought;
            have_.insert(pending_);
            visit_->spent += purseBefore_ - s.purse;
            if (price > 0 && s.greed > greedBefore_)
                perCoin_ = std::max(perCoin_, (s.greed - greedBefore_) / price);
        } else {
            ++visit_->refused;
            refused_.insert(pending_);
        }
        pending_.clear();
    }

    // The cheapest thing on the shelf not yet bought that the purse covers and the budget
    // allows: one of each, as a household needs.
    std::string choose(const Shelf& s) const {
        std::string best;
        int bestPrice = 0;
        for (auto& [buy, price] : s.price) {
            if (have_.count(buy) || refused_.count(buy) || price > s.purse) continue;
            if (s.greed + price * perCoin_ > options_.greedBudget) continue;
            if (best.empty() || price < bestPrice) {
                best = buy;
                bestPrice = price;
            }
        }
        return best;
    }

    HouseOptions options_;
    std::shared_ptr<HouseVisit> visit_;
    std::deque<Shelf> looks_;
    bool tapped_ = false, done_ = false;
    std::set<std::string> visited_, have_, refused_;
    std::string pending_;
    double pressedAt_ = 0;
    int purseBefore_ = 0;
    float greedBefore_ = 0;
    // Greed per coin, as a shopper guesses it first and then learns it: the most seen.
    float perCoin_ = 0.04f;
};

} // namespace

std::unique_ptr<Strategy> oldWomansHouse(HouseOptions options, std::shared_ptr<HouseVisit> visit) {
    return std::make_unique<OldWomansHouse>(options, std::move(visit));
}

} // namespace bot
