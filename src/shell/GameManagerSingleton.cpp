#include "shell/GameManagerSingleton.h"

#include "platform/base/SavedInts.h"
#include "shell/Vocabulary.h"

#include <string>

namespace game {

// In awake, so every start of the scene already sees the loaded balance.
void GameManagerSingleton::awake() {
    if (debugMode) {
        saved().set(key::Coins, kDebugCoins);
        coinsSell = kDebugCoins;
    } else {
        coinsSell = saved().get(key::Coins);
    }
}

void GameManagerSingleton::update() {
    if (hp::UiElement* label = coinText.get()) label->text = std::to_string(coinsSell);
    // The saved store keeps this in memory and writes the file at most once a second and
    // on every scene switch and quit, so a frame's change is never lost to a later read.
    saved().set(key::Coins, coinsSell);
}

void GameManagerSingleton::describe(hp::ClassBuilder<GameManagerSingleton>& c) {
    c.field("coinText", &GameManagerSingleton::coinText)
        .field("debugMode", &GameManagerSingleton::debugMode)
        .classState([] { coinsSell = 0; });
}

} // namespace game
