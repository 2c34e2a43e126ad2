#include "platform/Input.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

#include <algorithm>

namespace hp {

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
} // namespace

GameObject* Input::buttonAt(Vec2 point) const {
    Scene* scene = engine_.scene();
    if (!scene) return nullptr;
    // Later objects draw on top, so the last hit wins.
    const auto& objects = scene->objects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        GameObject* o = it->get();
        if (isLiveButton(o) && uiRect(*o).contains(point.x, point.y)) return o;
    }
    return nullptr;
}

void Input::holdButton(GameObject& button) {
    int& count = holds_[button.id()];
    if (count++ > 0) return;
    button.ui()->pressed = true;
    run(button.ui()->onPress);
}

void Input::letGo(GameObject& button, bool click) {
    auto it = holds_.find(button.id());
    if (it == holds_.end()) return;
    if (--it->second > 0) return;
    holds_.erase(it);
    if (!button.ui()) return;
    button.ui()->pressed = false;
    // Released first; a click may then leave the scene.
    const bool live = isLiveButton(&button);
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

void Input::keyDown(const std::string& key) {
    if (!held_.insert(key).second) return; // key repeat
    ++presses_[key];
    lastDevice_ = key.starts_with("Pad") ? Device::Pad : Device::Keys;
    Scene* scene = engine_.scene();
    if (!scene) return;
    std::vector<ObjectRef>& pressed = keyPresses_[key];
    for (auto& o : scene->objects()) {
        if (!isLiveButton(o.get())) continue;
        auto& keys = o->ui()->keys;
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        pressed.push_back(o->ref());
    }
    for (auto& ref : std::vector<ObjectRef>(pressed))
        if (GameObject* b = ref.get()) holdButton(*b);
}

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
    if (b && isLiveButton(b) && uiRect(*b).contains(point.x, point.y)) return;
    // Sliding off a button lets it go without a click.
    fingers_.erase(it);
    if (b) letGo(*b, false);
}

void Input::pointerUp(int finger, Vec2 point) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    ObjectRef ref = it->second;
    fingers_.erase(it);
    GameObject* b = ref.get();
    if (!b) return;
    letGo(*b, isLiveButton(b) && uiRect(*b).contains(point.x, point.y));
}

void Input::resetScene() {
    fingers_.clear();
    keyPresses_.clear();
    holds_.clear();
}

} // namespace hp
