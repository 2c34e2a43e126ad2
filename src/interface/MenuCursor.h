#pragma once

#include "platform/objects/Registry.h"

#include <vector>

namespace game {

// Keyboard and gamepad navigation of a menu canvas: the arrow keys and the pad's cross
// move a highlight between the visible buttons, Return or the pad's A button clicks the
// highlighted one. While one of the modal panels is shown, the highlight stays inside the
// last of them, so a question asked on top of a menu is answered before the menu. Only
// buttons a touch could reach are steered: a dialog under another canvas's waits. A
// button the size of the menu is a backdrop, never ringed.
class MenuCursor final : public hp::Behaviour {
  public:
    hp::ObjectRef highlight; // an image framing the chosen button
    hp::ObjectRef first;     // the button chosen when the menu opens
    std::vector<hp::ObjectRef> modalPanels;
    float margin = 10; // reference pixels the highlight stands out
    // Steer only inside a shown modal panel: a level's dialogs, whose canvas also holds
    // the controls the arrows drive while playing.
    bool onlyInPanels = false;

    void awake() override;
    void start() override;
    void update() override;

    hp::GameObject* focused() const { return focus_.get(); }

    // Up, down, left, right, confirm: each a key and a pad button.
    static constexpr int kActions = 5;

    static void describe(hp::ClassBuilder<MenuCursor>& c);

  private:
    enum Action { Up, Down, Left, Right, Confirm };

    hp::GameObject* scope() const; // null: nothing to steer
    void collectButtons(hp::GameObject* within);
    void move(Action d, const std::vector<hp::GameObject*>& candidates);
    unsigned pressesNow(int action) const;
    bool heldNow(int action) const;
    void remember();
    void place();

    hp::ObjectRef focus_;
    hp::ObjectRef scope_;
    int keys_[kActions][2] = {}; // Input's ids, by action
    // Each key's press count at the last frame: a tap let go between frames still counts.
    unsigned presses_[kActions][2] = {};
    std::vector<hp::GameObject*> candidates_; // this frame's buttons, kept for its capacity
    bool shown_ = false; // only once a key is used: a finger needs no highlight
    bool armed_ = false; // the confirm key went down in this scene
};

} // namespace game
