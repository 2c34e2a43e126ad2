/*
 * Both strategies tap a button only when the view shows it; otherwise they do nothing and leave it
 * to a later look.
 */
#include "bot/Strategies.h"

#include <string>

namespace bot {

namespace {

class MainMenu final : public Strategy {
  public:
    void play(Bot& bot, const View& v, const View*, double now) override {
        if (v.shows("Canvas/Play")) bot.tap("Canvas/Play", now);
    }
};

// Opens the chosen level, or the highest one open.
class LevelSelect final : public Strategy {
  public:
    LevelSelect(int level, int levels) : level_(level), levels_(levels) {}
    void play(Bot& bot, const View& v, const View*, double now) override {
        // A chosen level is tried alone. With 0 or less the search runs down from levels_: of 18
        // levels with buttons shown up to 5, it passes 18 to 6 and taps 5.
        for (int n = level_ > 0 ? level_ : levels_; n >= 1; --n) {
            const std::string button = "Canvas/Level" + std::to_string(n);
            if (v.shows(button)) return bot.tap(button, now);
            if (level_ > 0) return;
        }
    }

  private:
    int level_, levels_;
};

} // namespace

std::unique_ptr<Strategy> mainMenu() {
    return std::make_unique<MainMenu>();
}
std::unique_ptr<Strategy> levelSelect(int level, int levels) {
    return std::make_unique<LevelSelect>(level, levels);
}

} // namespace bot
