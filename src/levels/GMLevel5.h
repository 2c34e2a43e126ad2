#pragma once

#include "levels/CollectDirector.h"

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"

#include <vector>

namespace game {

// Level 5, the mustard field. Its numbers are in GMLevel5.cpp.
class GMLevel5 final : public levels::CollectDirector<GMLevel5> {
  public:
    static inline float musterdCount = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef groundPoint, beePoint, portalPoint;
    hp::TemplateRef coinPrefab, musterdPrefab, healthPrefab, snakePrefab, beePrefab, creaturePrefab,
        redMosnterPrefab, portalPrefab;
    hp::ComponentRef<hp::UiElement> coinText, musterdText;
};

// Built once, in GMLevel5.cpp.
extern template class levels::CollectDirector<GMLevel5>;

} // namespace game
