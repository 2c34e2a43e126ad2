#pragma once

#include "levels/CollectDirector.h"

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"

#include <vector>

namespace game {

// Level 9, the fire-fruit hills. Its numbers are in GMLevel9.cpp.
class GMLevel9 final : public levels::CollectDirector<GMLevel9> {
  public:
    static inline float firefruitCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef beePoint, groundPoint, portalPoint;
    hp::TemplateRef coinPrefab, fireFruitPrefab, heartPrefab, birdPrefab, cartoonMonsterPrefab,
        creature2Prefab, portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, fireText;
};

// Built once, in GMLevel9.cpp.
extern template class levels::CollectDirector<GMLevel9>;

} // namespace game
