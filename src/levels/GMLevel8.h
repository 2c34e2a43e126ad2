#pragma once

#include "levels/CollectDirector.h"

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"

#include <vector>

namespace game {

// Level 8, the farmyard. Its numbers are in GMLevel8.cpp.
class GMLevel8 final : public levels::CollectDirector<GMLevel8> {
  public:
    static inline float eggCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef beePoint, groundPoint, portalPoint;
    hp::TemplateRef coinPrefab, eggPrefab, heartPrefab, birdPrefab, earthWormPrefab,
        orangeMonsterPrefab, portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, eggText;
};

// Built once, in GMLevel8.cpp.
extern template class levels::CollectDirector<GMLevel8>;

} // namespace game
