#pragma once

#include "levels/CollectDirector.h"

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"

#include <vector>

namespace game {

// Level 15, the banana grove. Its numbers are in GMLevel15.cpp.
class GMLevel15 final : public levels::CollectDirector<GMLevel15> {
  public:
    static inline float BananaCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef GroundPoint, portalPoint;
    hp::TemplateRef coinPrefab, BananaPrefab, heartPrefab, creature2Prefab, creature3Prefab,
        portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, fireText;
};

// Built once, in GMLevel15.cpp.
extern template class levels::CollectDirector<GMLevel15>;

} // namespace game
