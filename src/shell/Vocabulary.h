#pragma once

// The words the behaviours find and recognise one another by. Every literal is compared
// by exact, case-sensitive equality; a contact test looks at the *other* object's tag.

#include <string_view>

namespace game {

namespace tag {
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view MyPlayer = "MyPlayer"; // CoinTriggerScript's collector
inline constexpr std::string_view Coin = "Coin";
inline constexpr std::string_view Health = "Health";
inline constexpr std::string_view Enemy = "Enemy";
inline constexpr std::string_view Obstacle = "Obstacle";
inline constexpr std::string_view KillPlatform = "KillPlatform";
inline constexpr std::string_view Pickup = "Pickup";
inline constexpr std::string_view LevelEnd = "LevelEnd";
inline constexpr std::string_view Background = "Background";
inline constexpr std::string_view Tree = "Tree";
inline constexpr std::string_view Bush = "Bush";
inline constexpr std::string_view Ground = "Ground";
inline constexpr std::string_view Water = "Water";
inline constexpr std::string_view WoodPlatform = "WoodPlatform";
inline constexpr std::string_view Level17Obstacle = "Level17Obstacle";
inline constexpr std::string_view Canvas = "Canvas";
inline constexpr std::string_view GameOver = "GameOver";
} // namespace tag

// The player character is both tagged and named "Player"; both are relied upon.
inline constexpr std::string_view kPlayerName = "Player";

// The scenes before the levels have fixed places in game.json's list; the levels are
// every scene after them, in order, and the last is the house. So the level count and the
// house's place follow the list: these take its length (Content::sceneCount).
namespace scene {
inline constexpr int MainMenu = 0;
inline constexpr int Help = 1;
inline constexpr int Credits = 2;
inline constexpr int Info = 3;
inline constexpr int LevelSelect = 4;
inline constexpr int Loading = 5;
inline constexpr int FirstLevel = 6;

constexpr int levelCount(int sceneCount) {
    return sceneCount > FirstLevel ? sceneCount - FirstLevel : 0;
}
constexpr int house(int sceneCount) {
    return sceneCount - 1;
}
// Level N (from 1) and its scene.
constexpr int ofLevel(int level) {
    return FirstLevel + level - 1;
}
// 0 for a scene that is no level.
constexpr int levelOf(int index) {
    return index >= FirstLevel ? index - FirstLevel + 1 : 0;
}
// The levels the girl walks or stands in: every level but the house.
constexpr bool isPlayedLevel(int index, int sceneCount) {
    return index >= FirstLevel && index < house(sceneCount);
}
} // namespace scene

namespace key {
inline constexpr std::string_view Coins = "Coins";     // the coin bank between runs
inline constexpr std::string_view Level = "Level";     // furthest level a collector started
inline constexpr std::string_view LevelNo = "LevelNo"; // highest level open on the level select
inline constexpr std::string_view Cow = "Cow";         // 1 yes, 0 no
inline constexpr std::string_view Horse = "Horse";     // 1 yes, 0 no
} // namespace key

namespace message {
inline constexpr std::string_view ShowLevelEnd = "ShowLevelEnd";
} // namespace message

namespace anim {
inline constexpr const char* CanWalk = "CanWalk";
inline constexpr const char* CanJump = "CanJump";
inline constexpr const char* CanCrawl = "CanCrawl";
} // namespace anim

namespace logtext {
inline constexpr std::string_view NoPlayer = "Couldn't find player gameobject";
inline constexpr std::string_view Tapped = "Tapped";
} // namespace logtext

} // namespace game
