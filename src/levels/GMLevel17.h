#pragma once

#include "levels/CollectDirector.h"

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"

#include <vector>

namespace game {

// Level 17, the honey cliffs. Its numbers are in GMLevel17.cpp.
class GMLevel17 final : public levels::CollectDirector<GMLevel17> {
  public:
    static inline float HoneyCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef GroundPoint, portalPoint;
    hp::TemplateRef coinPrefab, heartPrefab, HoneyFruitPrefab, portalPREFAB;
    // The obstacle kinds; `z` is the index of the one spawned last, for the prompt.
    std::vector<hp::TemplateRef> ObstaclePrefab = std::vector<hp::TemplateRef>(4);
    int z = 0;
    hp::ComponentRef<hp::UiElement> coinText, honeyText;
};

// Built once, in GMLevel17.cpp.
extern template class levels::CollectDirector<GMLevel17>;

} // namespace game
