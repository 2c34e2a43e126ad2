/*
 * Turns a finished walk into four whole numbers, compares each with the saved best and writes both
 * to the panel's labels. LevelRecord::onEnable does this in one pass, and LevelBests::start later
 * reads the time bests back through the same bestKey and clockText. The figure names, the
 * better-is-less flags, the walk and the label lists are all indexed by Figure, so their orders
 * must stay the same.
 */
#include "shell/LevelRecord.h"

#include "platform/base/SavedInts.h"
#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "player/Shulo_Trigger.h"
#include "shell/Vocabulary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace game {

namespace {
constexpr std::array<std::string_view, kFigures> kFigureNames = {"Time", "Hits", "Items", "Coins"};
// Less is better for time and hits, more for items and coins.
constexpr std::array<bool, kFigures> kLessIsBetter = {true, true, false, false};

// Reads up to the first character that is not a digit: "12/30" gives 12, and text that starts with
// no digit gives 0. Stopping after nine digits keeps n at 999999999 or less, within a 32-bit int.
int leadingNumber(const std::string& text) {
    int n = 0;
    std::size_t digits = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)) || digits == 9) break;
        n = n * 10 + (c - '0');
        ++digits;
    }
    return n;
}

std::string shown(Figure f, int value) {
    return f == Figure::Time ? clockText(value) : std::to_string(value);
}

void setText(const LevelRecord::UiRef& label, const std::string& text) {
    if (hp::UiElement* ui = label.get()) hp::setText(*ui, text);
}
} // namespace

// The key's text is what ties a saved best to its level, so changing a figure's name leaves
// earlier bests unread.
std::string bestKey(int level, Figure figure) {
    return "L" + std::to_string(level) + ".Best" +
           std::string(kFigureNames[static_cast<std::size_t>(figure)]);
}

// Part seconds are cut, not rounded: 599 tenths shows "0:59". A negative time shows "0:00".
std::string clockText(int tenths) {
    const int seconds = std::max(0, tenths) / 10;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

void LevelRecord::onEnable() {
    // The panel stays up until the scene is left: one walk, one record.
    if (recorded_) return;
    // Set before the checks below, so a scene that keeps no record is not tried again either.
    recorded_ = true;
    // With level left at 0, the first level's scene gives 1 and each later scene one more.
    const int which = level > 0 ? level : engine().sceneIndex() - scene::FirstLevel + 1;
    // Every level but the house keeps a record.
    const int played = scene::levelCount(engine().content().sceneCount()) - 1;
    if (which < 1 || which > played) return;
    const hp::GameObject* player = find(kPlayerName);
    const Shulo_Trigger* contacts = player ? player->getBehaviour<Shulo_Trigger>() : nullptr;
    const hp::UiElement* counter = ItemCount.get();
    // Time is rounded to tenths, so 65.34 s is kept as 653. A missing handler or counter gives 0.
    const std::array<int, kFigures> walk = {
        static_cast<int>(std::lround(engine().time() * 10)), contacts ? contacts->hitsTaken() : 0,
        counter ? leadingNumber(counter->text) : 0, contacts ? contacts->coinsTaken() : 0};
    hp::SavedInts& save = saved();
    for (std::size_t at = 0; at < kFigures; ++at) {
        const auto f = static_cast<Figure>(at);
        const std::string key = bestKey(which, f);
        // A first walk sets the best whatever its figures, so even 0 coins is saved.
        const bool first = !save.has(key);
        const int best = save.get(key);
        // A tie is not better: 653 against a best of 653 keeps the old best and shows it.
        const bool better = first || (kLessIsBetter[at] ? walk[at] < best : walk[at] > best);
        if (better) save.set(key, walk[at]);
        // The label lists may be shorter than the figures; the best is already saved by here.
        if (at < Figures.size()) setText(Figures[at], shown(f, walk[at]));
        if (at >= Bests.size()) continue;
        if (better)
            setText(Bests[at], newBestWord);
        else if (hp::UiElement* ui = Bests[at].get())
            hp::setPhrase(*ui, bestPhrase, {shown(f, best)});
    }
}

void LevelRecord::describe(hp::ClassBuilder<LevelRecord>& c) {
    c.field("level", &LevelRecord::level)
        .field("ItemCount", &LevelRecord::ItemCount)
        .field("Figures", &LevelRecord::Figures)
        .field("Bests", &LevelRecord::Bests)
        .field("bestPhrase", &LevelRecord::bestPhrase)
        .field("newBestWord", &LevelRecord::newBestWord)
        .validate([](const LevelRecord& r, hp::FieldContext& ctx) {
            if (r.level < 0)
                ctx.error("level: " + std::to_string(r.level) +
                          " is no level, so its bests have no place to go");
            if (r.Figures.size() > kFigures || r.Bests.size() > kFigures)
                ctx.error("Figures, Bests: at most " + std::to_string(kFigures) +
                          " labels each (time, hits, items, coins)");
        });
}

void LevelBests::start() {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        hp::UiElement* label = labels[i].get();
        if (!label) continue;
        const std::string key = bestKey(static_cast<int>(i) + 1, Figure::Time);
        label->visible = saved().has(key);
        if (label->visible) hp::setPhrase(*label, bestPhrase, {clockText(saved().get(key))});
    }
}

void LevelBests::describe(hp::ClassBuilder<LevelBests>& c) {
    c.field("labels", &LevelBests::labels).field("bestPhrase", &LevelBests::bestPhrase);
}

} // namespace game
