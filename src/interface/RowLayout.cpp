/*
 * Centres a panel's shown children in a row, in two passes that must pick the same children: one
 * adds up their widths, the other places them.
 */
#include "interface/RowLayout.h"

#include "platform/objects/Components.h"
#include "platform/objects/GameObject.h"

namespace game {

void RowLayout::arrange() {
    const hp::UiElement* row = gameObject().ui();
    if (!row) return;
    float width = 0;
    int shown = 0;
    for (const hp::GameObject* child : gameObject().children())
        if (child->activeSelf() && child->ui()) {
            width += child->ui()->rect.w;
            ++shown;
        }
    if (shown == 0) return;
    width += gap * static_cast<float>(shown - 1);
    // A row 300 wide with two children of 100 and a gap of 20 gives width 220, so they land at x
    // 40 and 160.
    float x = (row->rect.w - width) / 2;
    for (hp::GameObject* child : gameObject().children())
        if (child->activeSelf() && child->ui()) {
            child->ui()->rect.x = x;
            x += child->ui()->rect.w + gap;
        }
}

void RowLayout::describe(hp::ClassBuilder<RowLayout>& c) {
    c.field("gap", &RowLayout::gap, hp::FieldRange{0, 1000});
}

} // namespace game
