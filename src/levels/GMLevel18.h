#pragma once

#include "levels/CollectDirector.h"

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"

#include <vector>

namespace game {

// Level 18, the last meadow. Its numbers are in GMLevel18.cpp.
class GMLevel18 final : public levels::CollectDirector<GMLevel18> {
  public:
    static inline float HoneyCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef beePoint, portalPoint;
    hp::TemplateRef coinPrefab, heartPrefab, creature1Prefab, HoneyFruitPrefab, portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, honeyText;
};

// Built once, in GMLevel18.cpp.
extern template class levels::CollectDirector<GMLevel18>;

} // namespace game
