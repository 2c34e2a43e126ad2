#pragma once

namespace hp {
class Registry;
}

namespace game {

// One explicit list per subsystem, each in its folder's Register.cpp.
void registerShell(hp::Registry& registry);
void registerPlayer(hp::Registry& registry);
void registerLevels(hp::Registry& registry);
void registerCreatures(hp::Registry& registry);
void registerPickups(hp::Registry& registry);
void registerScenery(hp::Registry& registry);
void registerStore(hp::Registry& registry);
void registerInterface(hp::Registry& registry); // our own interface helpers (loading bar, settings)

// Every behaviour of the game.
void registerAll(hp::Registry& registry);

} // namespace game
