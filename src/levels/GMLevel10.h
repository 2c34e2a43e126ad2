#pragma once

#include "levels/CollectDirector.h"

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"

#include <vector>

namespace game {

// Level 10, the washing pond. Its numbers are in GMLevel10.cpp.
class GMLevel10 final : public levels::CollectDirector<GMLevel10> {
  public:
    static inline float soapCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef beePoint, beePoint2, portalPoint;
    hp::TemplateRef coinPrefab, soapPrefab, heartPrefab, creature1Prefab, creature2Prefab,
        portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, fireText;
};

// Built once, in GMLevel10.cpp.
extern template class levels::CollectDirector<GMLevel10>;

} // namespace game
