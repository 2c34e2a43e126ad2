#pragma once

#include "levels/CollectDirector.h"

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"

#include <vector>

namespace game {

// Level 11, the bee hills. Its numbers are in GMLevel11.cpp.
class GMLevel11 final : public levels::CollectDirector<GMLevel11> {
  public:
    static inline float HoneyCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef beePoint, portalPoint;
    hp::TemplateRef coinPrefab, heartPrefab, creature1Prefab, HoneyFruitPrefab, portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, honeyText;
};

// Built once, in GMLevel11.cpp.
extern template class levels::CollectDirector<GMLevel11>;

} // namespace game
