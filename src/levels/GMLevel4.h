#pragma once

#include "levels/CollectDirector.h"

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"

#include <vector>

namespace game {

// Level 4, the mushroom wood. Its numbers are in GMLevel4.cpp.
class GMLevel4 final : public levels::CollectDirector<GMLevel4> {
  public:
    static inline float mashroomCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef snakePoint, beePoint, portalPoint;
    hp::TemplateRef coinPrefab, mashroomPrefab, heartPrefab, snakePrefab, beePrefab,
        flyingCreaturePrefab, portalPrefab;
    hp::ComponentRef<hp::UiElement> coinText, mashroomText;
};

// Built once, in GMLevel4.cpp.
extern template class levels::CollectDirector<GMLevel4>;

} // namespace game
