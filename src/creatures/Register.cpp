/*
 * Ties each creature behaviour to the text name it is registered under. The name is given beside
 * the type because several of these types are aliases of one patrol template, told apart only by
 * their numbers.
 */
#include "game/Registration.h"

#include "creatures/BeeController.h"
#include "creatures/ColliderActivator.h"
#include "creatures/FloatingStoneScript.h"
#include "creatures/HeightPatrols.h"
#include "creatures/JonokiUpDown.h"
#include "creatures/MonkeyAI.h"
#include "creatures/PlatformScript.h"
#include "creatures/Walkers.h"
#include "platform/objects/Registry.h"

namespace game {

void registerCreatures(hp::Registry& registry) {
    registry.add<BolderMovementAI>("BolderMovementAI");
    registry.add<CottonAI>("CottonAI");
    registry.add<DolphinAI>("DolphinAI");
    // Keeps a height, moving up and down; Shulo_Movement_AI below is a separate behaviour that
    // walks sideways.
    registry.add<Shulo_AI>("Shulo_AI");
    registry.add<DownwardBolderMovement>("DownwardBolderMovement");
    registry.add<BeeController>("BeeController");
    registry.add<Snake_Movement_AI>("Snake_Movement_AI");
    registry.add<Shulo_Movement_AI>("Shulo_Movement_AI");
    registry.add<MonkeyAI>("MonkeyAI");
    registry.add<JonokiUpDown>("JonokiUpDown");
    registry.add<FloatingStoneScript>("FloatingStoneScript");
    registry.add<PlatformScript>("PlatformScript");
    registry.add<ColliderActivator>("ColliderActivator");
}

} // namespace game
