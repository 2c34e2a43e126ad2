#include "interface/MenuCursor.h"

#include "platform/engine/Engine.h"
#include "platform/objects/Components.h"
#include "platform/objects/GameObject.h"
#include "platform/world/Input.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {
// Per action, its key and its pad button, in the order of MenuCursor's key ids.
constexpr const char* kKeyNames[MenuCursor::kActions][2] = {{"Up", "PadDpadUp"},
                                                            {"Down", "PadDpadDown"},
                                                            {"Left", "PadDpadLeft"},
                                                            {"Right", "PadDpadRight"},
                                                            {"Return", "PadA"}};

bool isLiveButton(const hp::GameObject& o) {
    return o.alive() && o.ui() && o.ui()->kind == hp::UiKind::Button;
}

void collect(hp::GameObject& o, std::vector<hp::GameObject*>& out) {
    if (!o.alive()) return;
    if (isLiveButton(o)) out.push_back(&o);
    for (hp::GameObject* c : o.children())
        collect(*c, out);
}

// Every button below, shown or not: what a menu may offer at once.
std::size_t countButtons(const hp::GameObject& o) {
    std::size_t n = o.ui() && o.ui()->kind == hp::UiKind::Button ? 1 : 0;
    for (const hp::GameObject* c : o.children())
        n += countButtons(*c);
    return n;
}

hp::Vec2 centre(const hp::GameObject& o) {
    const hp::Rect r = hp::uiRect(o);
    return {r.x + r.w / 2, r.y + r.h / 2};
}
} // namespace

void MenuCursor::awake() {
    for (int action = 0; action < kActions; ++action)
        for (int k = 0; k < 2; ++k)
            keys_[action][k] = engine().input().key(kKeyNames[action][k]);
    // Room for the most a frame can gather, so that opening a dialog allocates nothing.
    std::size_t most = countButtons(gameObject());
    for (const hp::ObjectRef& panel : modalPanels)
        if (const hp::GameObject* p = panel.get()) most += countButtons(*p);
    candidates_.reserve(most);
}

void MenuCursor::start() {
    if (hp::GameObject* h = highlight.get()) {
        h->setActive(false);
        // The ring frames the chosen button: a tap on it is a tap on that button.
        if (h->ui()) h->ui()->blocksTouches = false;
    }
    // Presses from the scene before count as old: no move, no click.
    remember();
}

void MenuCursor::remember() {
    for (int action = 0; action < kActions; ++action)
        for (int k = 0; k < 2; ++k)
            presses_[action][k] = engine().input().pressCount(keys_[action][k]);
}

bool MenuCursor::heldNow(int action) const {
    for (int id : keys_[action])
        if (engine().input().keyHeld(id)) return true;
    return false;
}

hp::GameObject* MenuCursor::scope() const {
    hp::GameObject* chosen = onlyInPanels ? nullptr : &gameObject();
    for (const hp::ObjectRef& panel : modalPanels)
        if (hp::GameObject* p = panel.get(); p && p->alive()) chosen = p;
    return chosen;
}

void MenuCursor::collectButtons(hp::GameObject* within) {
    candidates_.clear();
    if (within) collect(*within, candidates_);
    // A dialog covered by another one (the pause menu over a level's question) is not
    // steered: Enter must press one button, the one on top.
    engine().input().keepReachable(candidates_);
    // A button as large as the menu ("tap anywhere") is its backdrop, not a choice: a ring
    // around the whole screen shows nothing.
    if (gameObject().ui()) {
        const hp::Rect menu = hp::uiRect(gameObject());
        std::erase_if(candidates_, [&menu](hp::GameObject* b) {
            return hp::uiRect(*b).coversMostOf(menu.w, menu.h);
        });
    }
}

unsigned MenuCursor::pressesNow(int action) const {
    unsigned now = 0;
    for (int k = 0; k < 2; ++k)
        now += engine().input().pressCount(keys_[action][k]) - presses_[action][k];
    return now;
}

void MenuCursor::move(Action d, const std::vector<hp::GameObject*>& candidates) {
    hp::GameObject* from = focus_.get();
    if (!from) return;
    const hp::Vec2 a = centre(*from);
    hp::GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (hp::GameObject* b : candidates) {
        if (b == from) continue;
        const hp::Vec2 c = centre(*b);
        const float dx = c.x - a.x, dy = c.y - a.y;
        // Distance along the direction, and how far off its line the button lies.
        const float along = d == Up ? -dy : d == Down ? dy : d == Left ? -dx : dx;
        const float across = std::abs(d == Up || d == Down ? dx : dy);
        if (along <= 1) continue;
        // Off-line buttons cost double, so the grid's neighbour wins over a diagonal.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best) focus_ = best->ref();
}

void MenuCursor::update() {
    hp::GameObject* within = scope();
    const bool scopeChanged = scope_.get() != within;
    scope_ = within ? within->ref() : hp::ObjectRef{};
    using Device = hp::Input::Device;
    const Device device = engine().input().lastDevice();
    // A finger has no use for the ring; a dialog opened from the keys or a pad shows it
    // at once, so the player sees where Enter will land.
    if (device == Device::Touch)
        shown_ = false;
    else if (scopeChanged && within)
        shown_ = true;
    if (!within) {
        // Nothing to steer (a level's dialogs are all hidden): the keys are the game's.
        armed_ = false;
        focus_ = {};
        remember();
        place();
        return;
    }
    collectButtons(within);
    const std::vector<hp::GameObject*>& candidates = candidates_;

    hp::GameObject* current = focus_.get();
    const bool stillThere =
        current && std::find(candidates.begin(), candidates.end(), current) != candidates.end();
    if (scopeChanged || !stillThere) {
        hp::GameObject* preferred = first.get();
        const bool preferredThere = preferred && std::find(candidates.begin(), candidates.end(),
                                                           preferred) != candidates.end();
        focus_ = preferredThere       ? preferred->ref()
                 : candidates.empty() ? hp::ObjectRef{}
                                      : candidates.front()->ref();
    }

    for (Action d : {Up, Down, Left, Right})
        for (unsigned n = pressesNow(d); n > 0; --n) {
            // The first press only shows where the highlight is.
            if (shown_) move(d, candidates);
            shown_ = true;
        }
    // Clicks on release, as a key bound to a button does; only a press made here arms it.
    if (pressesNow(Confirm) > 0) armed_ = true;
    const bool confirm = armed_ && !heldNow(Confirm);
    if (confirm) armed_ = false;
    remember();

    place();
    // Last: the click may hide this menu or leave the scene.
    if (confirm)
        if (hp::GameObject* target = focus_.get()) engine().input().click(*target);
}

void MenuCursor::place() {
    hp::GameObject* h = highlight.get();
    if (!h || !h->ui()) return;
    hp::GameObject* target = focus_.get();
    const bool visible = shown_ && target;
    if (h->activeSelf() != visible) h->setActive(visible);
    if (!visible) return;
    // The highlight's rect is relative to its parent element: take the parent's origin off.
    const hp::Rect r = hp::uiRect(*target);
    const hp::Rect origin = h->parent() ? hp::uiRect(*h->parent()) : hp::Rect{};
    h->ui()->rect = {r.x - margin - origin.x, r.y - margin - origin.y, r.w + 2 * margin,
                     r.h + 2 * margin};
}

void MenuCursor::describe(hp::ClassBuilder<MenuCursor>& c) {
    c.field("highlight", &MenuCursor::highlight)
        .field("first", &MenuCursor::first)
        .field("modalPanels", &MenuCursor::modalPanels)
        .field("margin", &MenuCursor::margin)
        .field("onlyInPanels", &MenuCursor::onlyInPanels)
        .validate([](const MenuCursor& m, hp::FieldContext& ctx) {
            if (hp::GameObject* h = m.highlight.get(); h && !h->ui())
                ctx.error("highlight: needs an interface element (ui) to frame the button");
        });
}

} // namespace game
