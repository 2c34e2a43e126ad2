#pragma once

#include "levels/CollectDirector.h"

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"

#include <vector>

namespace game {

// Level 13, the meadow. Its numbers are in GMLevel13.cpp.
class GMLevel13 final : public levels::CollectDirector<GMLevel13> {
  public:
    static inline float GrassCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef portalPoint;
    hp::TemplateRef coinPrefab, GrassPrefab, heartPrefab, creature1Prefab, creature2Prefab,
        creature3Prefab, portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, fireText;
};

// Built once, in GMLevel13.cpp.
extern template class levels::CollectDirector<GMLevel13>;

} // namespace game
