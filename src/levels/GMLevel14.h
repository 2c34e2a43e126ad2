#pragma once

#include "levels/CollectDirector.h"

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"

#include <vector>

namespace game {

// Level 14, the nut forest. Its numbers are in GMLevel14.cpp.
class GMLevel14 final : public levels::CollectDirector<GMLevel14> {
  public:
    static inline float NutCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef BeePoint, portalPoint;
    hp::TemplateRef coinPrefab, NutPrefab, heartPrefab, creature2Prefab, creature3Prefab,
        portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, fireText;
};

// Built once, in GMLevel14.cpp.
extern template class levels::CollectDirector<GMLevel14>;

} // namespace game
