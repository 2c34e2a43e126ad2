#pragma once

#include "levels/CollectDirector.h"

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"

#include <vector>

namespace game {

// Level 3, the river. Its numbers are in GMLevel3.cpp.
class GMLevel3 final : public levels::CollectDirector<GMLevel3> {
  public:
    static inline int waterFruitCount = 0;

    std::vector<hp::ObjectRef> coin;
    hp::ObjectRef beePoint, levelEnd;
    hp::TemplateRef coinPrefab, waterFruitPrefab, beePrefab, heartPrefab, portalPrefab;
    hp::ComponentRef<hp::UiElement> coinText, waterFruitText;
};

// Built once, in GMLevel3.cpp.
extern template class levels::CollectDirector<GMLevel3>;

} // namespace game
