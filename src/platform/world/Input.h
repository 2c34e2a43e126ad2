#pragma once

#include "platform/base/Math.h"
#include "platform/base/Refs.h"

#include <cassert>
#include <string>
#include <string_view>
#include <vector>

namespace hp {

class Engine;
class GameObject;
class Scene;

// A live interface element with no element above it: a canvas, drawn as a whole.
struct Canvas {
    int order;
    std::size_t index; // in the scene's object list
    GameObject* object;
};
// The scene's canvases in drawing order, by their order, then scene order, into a list
// the caller keeps (so asking every frame allocates nothing). Touches and keys follow the
// same order as the picture, so both ask here.
void canvasesInDrawingOrder(const Scene& scene, std::vector<Canvas>& out);

// Input in the interface's terms: held keys, fingers on buttons, key bindings. The front
// end converts window coordinates to reference pixels and key codes to names ("Space",
// "Left", "A", "Escape", gamepad "PadA", "PadDpadRight" ...), so tests and scripts drive
// exactly what a player does.
class Input {
  public:
    explicit Input(Engine& engine) : engine_(engine) {}

    void keyDown(std::string_view key);
    void keyUp(std::string_view key);
    // A key's id, made on first use and kept for the engine's life: a behaviour names its
    // keys once (in awake or start) and polls by id every frame.
    int key(std::string_view name);
    bool keyHeld(int id) const { return keyAt(id).held; }
    // Presses of the key so far (repeats not counted). A key pressed and let go between two
    // frames is never seen held; whoever polls compares counts so the tap still counts.
    unsigned pressCount(int id) const { return keyAt(id).presses; }
    // By name, for tests and scripts: a lookup each call; a key never seen reads as up.
    bool keyHeld(std::string_view name) const;
    unsigned pressCount(std::string_view name) const;

    // What the player last used, so hints and key caps speak of the device in hand: a
    // finger or the mouse, the keyboard, or a gamepad (keys named "Pad...").
    enum class Device { Touch, Keys, Pad };
    Device lastDevice() const { return lastDevice_; }
    void setLastDevice(Device d) { lastDevice_ = d; }

    void pointerDown(int finger, Vec2 point);
    void pointerMove(int finger, Vec2 point);
    void pointerUp(int finger, Vec2 point);

    // Direct presses, for scripts and bots: the same rules as a finger.
    void press(GameObject& button);
    void release(GameObject& button, bool click);
    void click(GameObject& button);

    // The button a touch at `point` reaches: the top-most element there decides, in drawing
    // order across canvases. A button (or a picture inside one) takes it; a panel or image
    // that draws something blocks it; text, transparent panels and hidden images let it
    // through. Keys press a bound button only where a touch at its centre would reach it,
    // so while a dialog covers the screen only its own buttons take keys.
    GameObject* buttonAt(Vec2 point) const;
    bool reachable(GameObject& button) const;
    // Drops the buttons a touch could not reach, with one look at the drawing order; its
    // lists are kept, so a menu asking every frame allocates nothing.
    void keepReachable(std::vector<GameObject*>& buttons) const;
    // Forget fingers and bindings (a new scene); held keys stay held.
    void resetScene();

  private:
    struct Key {
        std::string name;
        bool held = false;
        unsigned presses = 0;
        std::vector<ObjectRef> buttons; // the buttons this press holds down
    };
    const Key& keyAt(int id) const {
        assert(id >= 0 && static_cast<std::size_t>(id) < keys_.size());
        return keys_[static_cast<std::size_t>(id)];
    }
    const Key* findKey(std::string_view name) const;
    void holdButton(GameObject& button);
    void letGo(GameObject& button, bool click);
    // The scene's live interface elements in drawing order: canvases (elements without an
    // element above them) by their order, then scene order; each before its children. Kept
    // in the scratch lists, so asking every frame allocates nothing.
    const std::vector<GameObject*>& drawOrder(const Scene& scene) const;

    Engine& engine_;
    mutable std::vector<Canvas> rootsScratch_;
    mutable std::vector<GameObject*> drawnScratch_;
    std::vector<Key> keys_; // by id
    Device lastDevice_ = Device::Touch;
    // A few at a time, and kept: a press allocates nothing once the lists have grown.
    struct Finger {
        int finger;
        ObjectRef button;
    };
    struct Hold {
        ObjectId button;
        int count;
    };
    std::vector<Finger> fingers_;
    std::vector<Hold> holds_;
    Finger* fingerOn(int finger);
};

// The absolute rectangle of an interface element in reference pixels.
Rect uiRect(const GameObject& object);

} // namespace hp
