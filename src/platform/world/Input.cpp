/*
 * Turns touches, key presses and direct calls into presses, releases and clicks on the buttons of
 * the engine's current scene. A touch or key gathers the scene's live elements in drawing order
 * and searches them from the top down for the button it reaches. Each press then goes through one
 * count of holders per button, so a button held by a finger and a key runs its press calls once
 * and its release calls when the last holder lets go. Button calls may re-enter this code, so its
 * lists are updated before they run.
 */
#include "platform/world/Input.h"

#include "platform/engine/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Scene.h"

#include <algorithm>

namespace hp {

// Positions add up along the parents, and size stays the object's own: x 10 inside a panel at x
// 100 gives 110. Parents without an element add nothing but do not end the walk.
Rect uiRect(const GameObject& object) {
    Rect r = object.ui() ? object.ui()->rect : Rect{};
    for (const GameObject* p = object.parent(); p; p = p->parent()) {
        if (!p->ui()) continue;
        r.x += p->ui()->rect.x;
        r.y += p->ui()->rect.y;
    }
    return r;
}

namespace {
bool isLiveButton(const GameObject* o) {
    return o && o->alive() && o->ui() && o->ui()->kind == UiKind::Button;
}

// A call may hide the button, remove it or ask for another scene, all of which leave its
// lists in place until the frame ends. Still, the button is looked up again before each
// call and its list read by index, so nothing is copied and nothing is read once gone.
void run(GameObject& button, std::vector<ButtonCall> UiElement::*calls) {
    const std::uint32_t sceneSerial = button.scene().serial();
    const ObjectId id = button.id();
    for (std::size_t i = 0;; ++i) {
        const Scene* scene = Scene::bySerial(sceneSerial);
        GameObject* b = scene ? scene->get(id) : nullptr;
        // The size is read on each pass, so calls added during the run are made too, and a
        // shortened list ends it.
        if (!b || !b->ui() || i >= (b->ui()->*calls).size()) return;
        (b->ui()->*calls)[i].invoke();
    }
}

// A parent goes in before its children, so they lie above it. A dead object drops its whole
// branch; a live one without an element still passes its children on.
void addInOrder(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.alive()) return;
    if (o.ui()) out.push_back(&o);
    for (GameObject* c : o.children())
        addInOrder(*c, out);
}

// What the front end draws of an element decides whether it stands in a touch's way.
bool blocks(const UiElement& ui) {
    if (!ui.blocksTouches) return false;
    const bool drawsSomething = ui.color.a > 0 || !ui.image.empty();
    switch (ui.kind) {
    case UiKind::Panel:
        return drawsSomething;
    case UiKind::Image:
        return ui.visible && drawsSomething;
    case UiKind::Canvas:
    case UiKind::Text:
    case UiKind::Button:
        return false;
    }
    return false;
}

GameObject* enclosingButton(GameObject* o) {
    for (; o; o = o->parent())
        if (isLiveButton(o)) return o;
    return nullptr;
}

// The top-most element under the point decides.
GameObject* hit(const std::vector<GameObject*>& drawn, Vec2 point) {
    // Drawn last means on top, hence the reverse walk. An element that neither is a button nor
    // blocks is passed over, and the search goes on beneath it.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        GameObject& o = **it;
        if (!uiRect(o).contains(point.x, point.y)) continue;
        if (isLiveButton(&o)) return &o;
        // A picture on a button presses it; any other that draws something stops the touch.
        if (blocks(*o.ui())) return enclosingButton(o.parent());
    }
    return nullptr;
}

// Only the centre is tested: a button at 100,40 sized 60 by 20 is asked for at 130,50. Covered
// there, it counts as out of reach even if its edges show.
bool reachableIn(const std::vector<GameObject*>& drawn, GameObject& button) {
    const Rect r = uiRect(button);
    return hit(drawn, {r.x + r.w / 2, r.y + r.h / 2}) == &button;
}
} // namespace

void canvasesInDrawingOrder(const Scene& scene, std::vector<Canvas>& out) {
    out.clear();
    const auto& objects = scene.objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject& o = *objects[i];
        if (!o.ui() || !o.alive()) continue;
        bool nested = false;
        for (const GameObject* p = o.parent(); p && !nested; p = p->parent())
            nested = p->ui() != nullptr;
        if (!nested) out.push_back({o.ui()->order, i, &o});
    }
    // The scene index breaks ties: a stable sort would allocate.
    std::sort(out.begin(), out.end(), [](const Canvas& a, const Canvas& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
}

// The result is a shared list, refilled by the next call. Do not hold it across a button's calls,
// which may ask again.
const std::vector<GameObject*>& Input::drawOrder(const Scene& scene) const {
    canvasesInDrawingOrder(scene, rootsScratch_);
    drawnScratch_.clear();
    for (const Canvas& r : rootsScratch_)
        addInOrder(*r.object, drawnScratch_);
    return drawnScratch_;
}

GameObject* Input::buttonAt(Vec2 point) const {
    Scene* scene = engine_.scene();
    if (!scene) return nullptr;
    return hit(drawOrder(*scene), point);
}

bool Input::reachable(GameObject& button) const {
    Scene* scene = engine_.scene();
    if (!scene) return false;
    return reachableIn(drawOrder(*scene), button);
}

void Input::keepReachable(std::vector<GameObject*>& buttons) const {
    Scene* scene = engine_.scene();
    if (!scene) {
        buttons.clear();
        return;
    }
    const std::vector<GameObject*>& drawn = drawOrder(*scene);
    std::erase_if(buttons, [&drawn](GameObject* b) { return !reachableIn(drawn, *b); });
}

Input::Finger* Input::fingerOn(int finger) {
    for (Finger& f : fingers_)
        if (f.finger == finger) return &f;
    return nullptr;
}

void Input::holdButton(GameObject& button) {
    auto it = std::find_if(holds_.begin(), holds_.end(),
                           [&button](const Hold& h) { return h.button == button.id(); });
    if (it != holds_.end()) {
        ++it->count;
        return;
    }
    // Recorded before the calls run, so one that presses this same button again only raises the
    // count.
    holds_.push_back({button.id(), 1});
    button.ui()->pressed = true;
    run(button, &UiElement::onPress);
}

void Input::letGo(GameObject& button, bool click) {
    auto it = std::find_if(holds_.begin(), holds_.end(),
                           [&button](const Hold& h) { return h.button == button.id(); });
    // With no hold there is nothing to release or click, as after resetScene().
    if (it == holds_.end()) return;
    // With two holders the first to let go only takes the count from 2 to 1, and its click is
    // dropped; the last one's decides.
    if (--it->count > 0) return;
    holds_.erase(it);
    if (!button.ui()) return;
    button.ui()->pressed = false;
    // Released first; a click may then leave the scene.
    const bool live = isLiveButton(&button);
    // Whether the button was live is settled before these calls, so a release call that hides it
    // does not cancel the click.
    run(button, &UiElement::onRelease);
    if (click && live) run(button, &UiElement::onClick);
}

void Input::press(GameObject& button) {
    if (isLiveButton(&button)) holdButton(button);
}

void Input::release(GameObject& button, bool click) {
    letGo(button, click);
}

void Input::click(GameObject& button) {
    if (!isLiveButton(&button)) return;
    holdButton(button);
    letGo(button, true);
}

const Input::Key* Input::findKey(std::string_view name) const {
    for (const Key& k : keys_)
        if (k.name == name) return &k;
    return nullptr;
}

int Input::key(std::string_view name) {
    // The id is the place in the table. Entries are never removed, so ids stay good while pointers
    // may not.
    if (const Key* k = findKey(name)) return static_cast<int>(k - keys_.data());
    keys_.emplace_back().name = name;
    return static_cast<int>(keys_.size() - 1);
}

bool Input::keyHeld(std::string_view name) const {
    const Key* k = findKey(name);
    return k && k->held;
}

unsigned Input::pressCount(std::string_view name) const {
    const Key* k = findKey(name);
    return k ? k->presses : 0;
}

void Input::keyDown(std::string_view name) {
    // By id from here on: a call may name a new key and move the table.
    const auto id = static_cast<std::size_t>(key(name));
    if (keys_[id].held) return; // key repeat
    keys_[id].held = true;
    ++keys_[id].presses;
    lastDevice_ = name.starts_with("Pad") ? Device::Pad : Device::Keys;
    Scene* scene = engine_.scene();
    if (!scene) return;
    const std::vector<GameObject*>& drawn = drawOrder(*scene);
    // All buttons are collected before the first is pressed, because a press may change the
    // objects and the drawing order read here.
    for (auto& o : scene->objects()) {
        if (!isLiveButton(o.get())) continue;
        auto& keys = o->ui()->keys;
        if (std::find(keys.begin(), keys.end(), name) == keys.end()) continue;
        if (reachableIn(drawn, *o)) keys_[id].buttons.push_back(o->ref());
    }
    for (std::size_t i = 0; i < keys_[id].buttons.size(); ++i) {
        const ObjectRef ref = keys_[id].buttons[i];
        if (GameObject* b = ref.get()) holdButton(*b);
    }
}

void Input::keyUp(std::string_view name) {
    const Key* found = findKey(name);
    if (!found) return;
    const auto id = static_cast<std::size_t>(found - keys_.data());
    keys_[id].held = false;
    // Taken out before the clicks, which may press keys again; the room goes back after.
    std::vector<ObjectRef> pressed;
    pressed.swap(keys_[id].buttons);
    // A key has no point to slide away from, so its release always asks for a click.
    for (const ObjectRef& ref : pressed)
        if (GameObject* b = ref.get()) letGo(*b, true);
    pressed.clear();
    // Skipped if a click pressed the key again: the swap would lose the buttons that new press
    // holds.
    if (keys_[id].buttons.empty()) keys_[id].buttons.swap(pressed);
}

void Input::pointerDown(int finger, Vec2 point) {
    lastDevice_ = Device::Touch;
    // A second touch by the same finger ends the first as if lifted at the new point.
    if (fingerOn(finger)) pointerUp(finger, point);
    GameObject* b = buttonAt(point);
    if (!b) return;
    fingers_.push_back({finger, b->ref()});
    holdButton(*b);
}

void Input::pointerMove(int finger, Vec2 point) {
    Finger* f = fingerOn(finger);
    if (!f) return;
    GameObject* b = f->button.get();
    // Once off its button the finger is forgotten, so sliding back does not press again.
    if (b && buttonAt(point) == b) return;
    // Sliding off a button lets it go without a click.
    fingers_.erase(fingers_.begin() + (f - fingers_.data()));
    if (b) letGo(*b, false);
}

void Input::pointerUp(int finger, Vec2 point) {
    Finger* f = fingerOn(finger);
    if (!f) return;
    // Copied because the erase below invalidates `f`.
    const ObjectRef ref = f->button;
    fingers_.erase(fingers_.begin() + (f - fingers_.data()));
    GameObject* b = ref.get();
    if (!b) return;
    // A click needs the same button on top at the lift; a dialog opened over it meanwhile prevents
    // one.
    letGo(*b, buttonAt(point) == b);
}

// No release calls run. A key still held presses nothing in the new scene until it is let go and
// pressed again, as keyDown() takes it for a repeat.
void Input::resetScene() {
    fingers_.clear();
    for (Key& k : keys_)
        k.buttons.clear();
    holds_.clear();
}

} // namespace hp
