/*
 * Ties the shell's behaviour classes to the text names they are looked up by, and supplies the
 * series that a level select can lay its tiles out from. The registry is filled through one call,
 * and the series is computed later from the scene count it is handed.
 */
#include "game/Registration.h"

#include "platform/objects/Registry.h"
#include "shell/AdCall.h"
#include "shell/GameManagerSingleton.h"
#include "shell/LevelRecord.h"
#include "shell/LevelSelect.h"
#include "shell/Loading.h"
#include "shell/Menu.h"
#include "shell/PauseMenu.h"
#include "shell/Vocabulary.h"

#include <string>
#include <vector>

namespace game {

// The name is a separate literal, so renaming a class leaves it as it was; content that uses the
// old name depends on that.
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
    registry.add<LevelKeysHint>("LevelKeysHint");
    // What the level select lays a tile out for: the {level} it shows, from 1, and the
    // {scene} it opens.
    registry.addSeries("levels", [](int sceneCount) {
        std::vector<hp::Registry::SeriesEntry> levels;
        // With 25 scenes the levels are 1 to 19, opening scenes 6 to 24; with six scenes or fewer
        // the list is empty.
        for (int n = 1; n <= scene::levelCount(sceneCount); ++n)
            levels.push_back({{"level", std::to_string(n)}, {"scene", scene::ofLevel(n)}});
        return levels;
    });
}

} // namespace game
