#pragma once

#include "levels/CollectDirector.h"

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"

#include <vector>

namespace game {

// Level 2, the mango grove. Its numbers are in GMLevel2.cpp.
class GMLevel2 final : public levels::CollectDirector<GMLevel2> {
  public:
    static inline int mangoCount = 0;

    std::vector<hp::ObjectRef> coin;
    hp::ObjectRef GroundSpawPoint, levelEnd;
    hp::TemplateRef coinPrefab, mangoPrefab, healthPrefab, snakePrefab, beePrefab, portalPrefab;
    hp::ComponentRef<hp::UiElement> coinText, mangoText;

  protected:
    void update() override;

  private:
    // Scaled time since the last hazard draw.
    float timer = 0;
};

// Built once, in GMLevel2.cpp.
extern template class levels::CollectDirector<GMLevel2>;

} // namespace game
