#pragma once

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"
#include "platform/objects/Registry.h"

namespace game {

// The coin bank. (Owned by the shell; other subsystems read and write coinsSell.)
// Every instance loads the bank when created and keeps the saved "Coins" equal to it.
class GameManagerSingleton final : public hp::Behaviour {
  public:
    static inline int coinsSell = 0;
    static constexpr int kDebugCoins = 10000;

    hp::ComponentRef<hp::UiElement> coinText;
    bool debugMode = false;

    void awake() override;
    void update() override;

    static void describe(hp::ClassBuilder<GameManagerSingleton>& c);
};

} // namespace game
