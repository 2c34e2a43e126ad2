#pragma once

#include "platform/base/Refs.h"
#include "platform/objects/GameObject.h"

namespace game::levels {

// Shows or hides a screen panel; an empty reference leaves the step undone.
inline void setShown(const hp::ObjectRef& panel, bool shown) {
    if (hp::GameObject* p = panel.get()) p->setActive(shown);
}

} // namespace game::levels
