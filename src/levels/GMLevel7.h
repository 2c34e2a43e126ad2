#pragma once

#include "levels/CollectDirector.h"

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"

#include <vector>

namespace game {

// Level 7, the tea garden. Its numbers are in GMLevel7.cpp.
class GMLevel7 final : public levels::CollectDirector<GMLevel7> {
  public:
    static inline float tealeave = 0;

    std::vector<hp::ObjectRef> coins;
    hp::ObjectRef beePoint, groundPoint, portalPoint;
    hp::TemplateRef coinPrefab, teaPrefab, heartPrefab, beePrefab, earthWormPrefab, monkeyPrefab,
        portalPREFAB;
    hp::ComponentRef<hp::UiElement> coinText, teaText;
};

// Built once, in GMLevel7.cpp.
extern template class levels::CollectDirector<GMLevel7>;

} // namespace game
