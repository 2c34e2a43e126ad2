#pragma once

#include "levels/CollectDirector.h"

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"

#include <vector>

namespace game {

// Level 16, the old quarry. Its numbers are in GMLevel16.cpp.
class GMLevel16 final : public levels::CollectDirector<GMLevel16> {
  public:
    static inline float ShovelCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef BeePoint, GroundPoint, BeePoint1, portalPoint;
    hp::TemplateRef coinPrefab, ShovelPrefab, heartPrefab, creature1Prefab, creature2Prefab,
        creature3Prefab, ObstaclePrefab, portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, fireText;
};

// Built once, in GMLevel16.cpp.
extern template class levels::CollectDirector<GMLevel16>;

} // namespace game
