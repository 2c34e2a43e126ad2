#pragma once

// The bot's built-in ways of playing: the menus, level 1 (she walks) and levels 2 to 18
// (she stays in place and the world comes to her).

#include "bot/Bot.h"

#include <memory>

namespace bot {

std::unique_ptr<Strategy> mainMenu();
// `levels`: how many the level select lists.
std::unique_ptr<Strategy> levelSelect(int level, int levels);
std::unique_ptr<Strategy> walkingLevel();
std::unique_ptr<Strategy> stillLevel();

} // namespace bot
