#pragma once

#include "levels/CollectDirector.h"

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"

#include <vector>

namespace game {

// Level 6, the pumpkin patch. Its numbers are in GMLevel6.cpp.
class GMLevel6 final : public levels::CollectDirector<GMLevel6> {
  public:
    static inline float pumpkinCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef beePoint, groundPoint, portalPoint;
    hp::TemplateRef coinPrefab, heartPrefab, pumpkinPrefab, beePrefab, snakePrefab, creaturePrefab,
        snakeMonsterPrefab, portalPrefab;
    hp::ComponentRef<hp::UiElement> coinText, pumpkinText;
};

// Built once, in GMLevel6.cpp.
extern template class levels::CollectDirector<GMLevel6>;

} // namespace game
