#include "game/Registration.h"

#include "platform/objects/Registry.h"
#include "shell/AdCall.h"
#include "shell/GameManagerSingleton.h"
#include "shell/LevelRecord.h"
#include "shell/LevelSelect.h"
#include "shell/Loading.h"
#include "shell/Menu.h"
#include "shell/PauseMenu.h"

namespace game {

void registerShell(hp::Registry& registry) {
    registry.add<Menu>("Menu");
    registry.add<Loading>("Loading");
    registry.add<LoadingTip>("LoadingTip");
    registry.add<LoadLevel>("LoadLevel");
    registry.add<LevelScoreScript>("LevelScoreScript");
    registry.add<LevelLockingSystem>("LevelLockingSystem");
    registry.add<GoToMainMenu>("GoToMainMenu");
    registry.add<GOTOMM>("GOTOMM");
    registry.add<PauseMenu>("PauseMenu");
    registry.add<GameManagerSingleton>("GameManagerSingleton");
    registry.add<AdCall>("AdCall");
    registry.add<LevelRecord>("LevelRecord");
    registry.add<LevelBests>("LevelBests");
}

} // namespace game
