/*
 * Turns key, touch and direct calls into presses, releases and clicks on interface buttons. The
 * free functions lay the live interface elements out in draw order and find what a point hits, and
 * both touches and keys go through that same test, so a covered button reacts to neither. Whatever
 * the source, a press ends in holdButton and a release in letGo, which share a hold count per
 * button. Calls run from there may change the scene or reset this state, so entries are recorded
 * before a press runs its calls and erased before a release does.
 */
#include "platform/Input.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

#include <algorithm>

namespace hp {

// Rects are relative to the nearest ancestor with an interface element, so the offsets add up: a
// button at (10, 20) in a panel at (100, 50) gives (110, 70). Ancestors without one are passed
// over, not treated as the end of the chain.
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

void run(const std::vector<ButtonCall>& calls) {
    // A call may switch the scene or hide the button: copy the list first.
    const std::vector<ButtonCall> copy = calls;
    for (auto& call : copy)
        call.invoke();
}

// Parents come before their children, so children draw on top. A dead object takes its whole
// subtree out; one without an element only leaves itself out.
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
    // A panel's visible flag plays no part here, while an image must be visible to block.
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

// Starts with the object itself, then climbs; null gives null.
GameObject* enclosingButton(GameObject* o) {
    for (; o; o = o->parent())
        if (isLiveButton(o)) return o;
    return nullptr;
}

// The top-most element under the point decides.
GameObject* hit(const std::vector<GameObject*>& drawn, Vec2 point) {
    // Walks from the last drawn to the first. An element that neither is a live button nor blocks
    // lets the search go on beneath it.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        GameObject& o = **it;
        if (!uiRect(o).contains(point.x, point.y)) continue;
        if (isLiveButton(&o)) return &o;
        // A picture on a button presses it; any other that draws something stops the touch.
        if (blocks(*o.ui())) return enclosingButton(o.parent());
    }
    return nullptr;
}

// Tests the centre only: a button covered at its edges still counts, one covered in the middle
// does not.
bool reachableIn(const std::vector<GameObject*>& drawn, GameObject& button) {
    const Rect r = uiRect(button);
    return hit(drawn, {r.x + r.w / 2, r.y + r.h / 2}) == &button;
}
} // namespace

namespace {
// A root is a live element with no element among its ancestors. Only a root's order is read;
// nested elements follow their parent. The scene index breaks ties, because std::sort alone may
// swap roots of equal order.
template <class Root>
void drawOrderInto(const Scene& scene, std::vector<Root>& roots, std::vector<GameObject*>& out) {
    roots.clear();
    out.clear();
    const auto& objects = scene.objects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        GameObject& o = *objects[i];
        if (!o.ui() || !o.alive()) continue;
        bool nested = false;
        for (const GameObject* p = o.parent(); p && !nested; p = p->parent())
            nested = p->ui() != nullptr;
        if (!nested) roots.push_back({o.ui()->order, i, &o});
    }
    std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    for (const Root& r : roots)
        addInOrder(*r.object, out);
}
} // namespace

std::vector<GameObject*> interfaceDrawOrder(const Scene& scene) {
    struct Root {
        int order;
        std::size_t index;
        GameObject* object;
    };
    std::vector<Root> roots;
    std::vector<GameObject*> out;
    drawOrderInto(scene, roots, out);
    return out;
}

GameObject* Input::buttonAt(Vec2 point) const {
    Scene* scene = engine_.scene();
    return scene ? hit(interfaceDrawOrder(*scene), point) : nullptr;
}

bool Input::reachable(GameObject& button) const {
    Scene* scene = engine_.scene();
    return scene && reachableIn(interfaceDrawOrder(*scene), button);
}

// Fills the scratch lists once for the whole batch, so the draw order is not rebuilt for each
// button. Without a scene no button is reachable and the list ends up empty.
void Input::keepReachable(std::vector<GameObject*>& buttons) const {
    Scene* scene = engine_.scene();
    if (!scene) {
        buttons.clear();
        return;
    }
    drawOrderInto(*scene, rootsScratch_, drawnScratch_);
    std::erase_if(buttons, [this](GameObject* b) { return !reachableIn(drawnScratch_, *b); });
}

// Only the first hold runs onPress. With two fingers on one button the count goes 1, 2, then 1, 0
// on release, and only the last release reaches the button. The count is raised before the calls
// run, as they may clear holds_ and leave the reference dangling.
void Input::holdButton(GameObject& button) {
    int& count = holds_[button.id()];
    if (count++ > 0) return;
    button.ui()->pressed = true;
    run(button.ui()->onPress);
}

// A button that is not held is ignored, so a release after resetScene does nothing.
void Input::letGo(GameObject& button, bool click) {
    auto it = holds_.find(button.id());
    if (it == holds_.end()) return;
    if (--it->second > 0) return;
    holds_.erase(it);
    if (!button.ui()) return;
    button.ui()->pressed = false;
    // Released first; a click may then leave the scene.
    const bool live = isLiveButton(&button);
    // Taken, like live, before onRelease runs: a release call that hides the button does not
    // cancel its click.
    const std::vector<ButtonCall> clicks = button.ui()->onClick;
    run(button.ui()->onRelease);
    if (click && live)
        for (auto& call : clicks)
            call.invoke();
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

unsigned Input::pressCount(std::string_view key) const {
    auto it = presses_.find(key);
    return it == presses_.end() ? 0 : it->second;
}

// Buttons are all chosen against one draw order before the first is held, so what one press call
// changes does not affect which others this key presses.
void Input::keyDown(const std::string& key) {
    if (!held_.insert(key).second) return; // key repeat
    ++presses_[key];
    lastDevice_ = key.starts_with("Pad") ? Device::Pad : Device::Keys;
    Scene* scene = engine_.scene();
    if (!scene) return;
    std::vector<ObjectRef>& pressed = keyPresses_[key];
    const std::vector<GameObject*> drawn = interfaceDrawOrder(*scene);
    for (auto& o : scene->objects()) {
        if (!isLiveButton(o.get())) continue;
        auto& keys = o->ui()->keys;
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        if (reachableIn(drawn, *o)) pressed.push_back(o->ref());
    }
    // Loops over a copy, since a press call that leads to resetScene destroys the list behind the
    // reference.
    for (auto& ref : std::vector<ObjectRef>(pressed))
        if (GameObject* b = ref.get()) holdButton(*b);
}

// Clicks each button the key pressed without testing again whether it is reachable. The list is
// moved out first because a click may reset the scene.
void Input::keyUp(const std::string& key) {
    held_.erase(key);
    auto it = keyPresses_.find(key);
    if (it == keyPresses_.end()) return;
    std::vector<ObjectRef> pressed = std::move(it->second);
    keyPresses_.erase(it);
    for (auto& ref : pressed)
        if (GameObject* b = ref.get()) letGo(*b, true);
}

void Input::pointerDown(int finger, Vec2 point) {
    lastDevice_ = Device::Touch;
    // A finger still on record is lifted first, or its old button would keep a hold that nothing
    // ends.
    if (fingers_.count(finger)) pointerUp(finger, point);
    GameObject* b = buttonAt(point);
    if (!b) return;
    fingers_[finger] = b->ref();
    holdButton(*b);
}

void Input::pointerMove(int finger, Vec2 point) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    GameObject* b = it->second.get();
    if (b && buttonAt(point) == b) return;
    // Sliding off a button lets it go without a click.
    fingers_.erase(it);
    if (b) letGo(*b, false);
}

// Counts as a click only if the finger lifts over the button it went down on.
void Input::pointerUp(int finger, Vec2 point) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    ObjectRef ref = it->second;
    fingers_.erase(it);
    GameObject* b = ref.get();
    if (!b) return;
    letGo(*b, buttonAt(point) == b);
}

// Drops holds without running onRelease. held_ stays, so a key still down across the reset is not
// taken for a new press.
void Input::resetScene() {
    fingers_.clear();
    keyPresses_.clear();
    holds_.clear();
}

} // namespace hp
