#pragma once

#include "levels/CollectDirector.h"

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"

#include <vector>

namespace game {

// Level 12, the sweet market. Its numbers are in GMLevel12.cpp.
class GMLevel12 final : public levels::CollectDirector<GMLevel12> {
  public:
    static inline float SandeshCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef beePoint, beePoint2, portalPoint;
    hp::TemplateRef coinPrefab, heartPrefab, creature1Prefab, creature2Prefab, SandeshPrefab,
        portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, honeyText;
};

// Built once, in GMLevel12.cpp.
extern template class levels::CollectDirector<GMLevel12>;

} // namespace game
