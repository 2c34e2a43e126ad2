#pragma once

// A reason to walk a level again: its figures (time, hits taken, items, coins) on the
// level-end panel beside the best of each so far, and the best time on the level select.
// The bests live in the save under keys of this game's own, beside the five the game's
// progress uses, which they never touch.

#include "platform/base/Refs.h"
#include "platform/content/Translations.h"
#include "platform/objects/Components.h"
#include "platform/objects/Registry.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The figures of one walk through a level, in the order the panel shows them.
enum class Figure : int { Time, Hits, Items, Coins };
inline constexpr int kFigures = 4;

// "L3.BestTime": level 3's best time, in tenths of a second; hits, items and coins count.
std::string bestKey(int level, Figure figure);
// "1:05" for 65.3 s, from tenths of a second.
std::string clockText(int tenths);

// On the level-end panel's record card: when the panel shows, the walk just made (game
// time since the level opened, hits taken and coins gained as the player's contact
// handler counted them, items as the level's counter shows) goes on the card beside the
// best of each, and a better figure becomes the best.
class LevelRecord final : public hp::Behaviour {
  public:
    using UiRef = hp::ComponentRef<hp::UiElement>;

    int level = 0;   // from 1; 0: the level of this scene (level N is scene N + 5)
    UiRef ItemCount; // the level's counter on screen: what was collected
    // One label each, by Figure: this walk's figure, and the best beside it.
    std::vector<UiRef> Figures, Bests;
    // "%s" is the best so far, so a language puts its words around it in its own order.
    std::string bestPhrase = hp::N_("best %s");
    std::string newBestWord = hp::N_("New best!");

    void onEnable() override;

    static void describe(hp::ClassBuilder<LevelRecord>& c);

  private:
    bool recorded_ = false;
};

// On the level select: under each finished level's button, its best time.
class LevelBests final : public hp::Behaviour {
  public:
    // By level, from level 1; a level without a best hides its label.
    std::vector<hp::ComponentRef<hp::UiElement>> labels;
    std::string bestPhrase = hp::N_("best %s"); // "%s": the best time

    void start() override;

    static void describe(hp::ClassBuilder<LevelBests>& c);
};

} // namespace game
