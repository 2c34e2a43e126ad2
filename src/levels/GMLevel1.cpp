/*
 * Runs level 1 from a per-frame update: it latches the level end once enough coins are counted,
 * and until then spawns obstacles, enemies, coins and hearts from two independent timers. Walking
 * gates both timers, and each expiry runs one step of a cycle whose position is kept in a static.
 * The steps pass indices to the spawn methods, which skip quietly when a template or a spawn point
 * is missing. The validation in describe demands the list sizes those indices need.
 */
#include "levels/GMLevel1.h"

#include "levels/Panels.h"
#include "player/PlayerMovement.h"
#include "shell/Vocabulary.h"

#include "platform/base/Random.h"
#include "platform/objects/GameObject.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

// The list entry, or null when the list is too short or the entry is empty.
template <class Ref> const Ref* entry(const std::vector<Ref>& list, int i) {
    // The sign test must come before the cast, since a negative index would turn into a huge
    // unsigned one.
    if (i < 0 || static_cast<std::size_t>(i) >= list.size() || !list[static_cast<std::size_t>(i)])
        return nullptr;
    // This points into the caller's list, so it holds only while that list is not resized.
    return &list[static_cast<std::size_t>(i)];
}

} // namespace

// The counter and both cycle positions are static and outlive this object, so a replay would
// otherwise begin with the previous run's values.
void GMLevel1::start() {
    coinCounter = 0;
    canEndLevel = false;
    timer = 0;
    startSequence(StartGameAfterTap());
    levels::setShown(Image1, true);
    player = hp::ObjectRef(find(kPlayerName));
    a = 0;
    b = 0;
}

// Started from start(), not by a tap: Image1 shows for the first wait, Image2 for the second, and
// the prompt appears after about 4 s. StartGamplay hides the prompt again.
hp::Sequence GMLevel1::StartGameAfterTap() {
    co_await hp::wait(2);
    levels::setShown(Image1, false);
    levels::setShown(Image2, true);
    co_await hp::wait(2);
    levels::setShown(Image2, false);
    levels::setShown(taptoPlay, true);
}

void GMLevel1::StartGamplay() {
    levels::setShown(taptoPlay, false);
}

void GMLevel1::update() {
    // This only ever sets the flag, so spending coins after reaching the target does not close the
    // way again.
    if (coinCounter >= TargetCoin) canEndLevel = true;
    // The label reads "N of 12": coins still in the air when the way opens count on, but
    // the label stops at the target rather than claim 13 of 12.
    if (auto* label = coinCountText.get())
        label->text =
            std::to_string(TargetCoin > 0 ? std::min(coinCounter, TargetCoin) : coinCounter);

    if (canEndLevel) {
        // The level end once; no more spawning for the rest of the scene.
        if (!once) {
            // The flag is set whether or not EndLevelObs found its template and point, so a
            // skipped spawn is not retried.
            EndLevelObs();
            once = true;
        }
        return;
    }
    // The cycles count walking time only; standing keeps the timers where they are.
    if (!playerWalks()) return;
    timer += deltaTime();
    // Resetting to zero drops the overshoot: 3.9 plus a frame of 0.2 gives 4.1, one step, then 0
    // rather than 0.1. A long frame therefore triggers one step, not several.
    if (timer >= 4) {
        obstacleStep();
        timer = 0;
    }
    timer2 += deltaTime();
    if (timer2 >= 5) {
        coinStep();
        timer2 = 0;
    }
}

// A missing player or one without PlayerMovement counts as standing, which halts both cycles.
bool GMLevel1::playerWalks() const {
    hp::GameObject* p = player.get();
    const PlayerMovement* movement = p ? p->getBehaviour<PlayerMovement>() : nullptr;
    return movement && movement->isWalking;
}

// Obstacle, obstacle, enemy, enemy.
void GMLevel1::obstacleStep() {
    switch (a) {
    case 0:
        SpawnObstacle(0);
        break;
    case 1:
        SpawnObstacle(1);
        break;
    case 2:
        SpawnEnemys(0);
        break;
    default:
        SpawnEnemys(1);
        break;
    }
    // The position advances even if the spawn was skipped, so an empty entry costs one turn
    // instead of blocking the cycle. From 3 it wraps to 0, a full round per 16 s of walking.
    a = (a + 1) % 4;
}

// Coin 0, a heart, coins 1, 2 and 3.
void GMLevel1::coinStep() {
    switch (b) {
    case 0:
        SpawnCoins(0);
        break;
    case 1:
        SpawnHeart();
        break;
    case 2:
        SpawnCoins(1);
        break;
    case 3:
        SpawnCoins(2);
        break;
    default:
        SpawnCoins(3);
        break;
    }
    // Five turns of 5 s make a round of 25 s of walking; after 4 comes 0.
    b = (b + 1) % 5;
}

void GMLevel1::SpawnObstacle(int num) {
    const hp::TemplateRef* t = entry(obstaclePrefabs, num);
    if (hp::GameObject* at = obstacleSpawnPoint.get(); t && at) spawn(*t, at->position());
}

void GMLevel1::SpawnEnemys(int num) {
    const hp::TemplateRef* t = entry(EnemyPrefabs, num);
    if (hp::GameObject* at = enemySpawnPoint.get(); t && at) spawn(*t, at->position());
}

// The same index picks both the coin template and its spawn point, so the two lists must stay in
// matching order.
void GMLevel1::SpawnCoins(int num) {
    const hp::TemplateRef* t = entry(coinPrefabs, num);
    const hp::ObjectRef* at = entry(coinSpawner, num);
    if (t && at) spawn(*t, (*at)->position());
}

void GMLevel1::SpawnHeart() {
    // The draw runs from 0 to 3, so a heart can appear at any of the four coin points.
    const hp::ObjectRef* at = entry(coinSpawner, random().range(0, 4));
    if (HealthPrefab && at) spawn(HealthPrefab, (*at)->position());
}

void GMLevel1::EndLevelObs() {
    if (hp::GameObject* at = levelEnderSpawnPoint.get(); endLevePros && at)
        spawn(endLevePros, at->position());
}

namespace {

template <class Ref>
void checkEntries(hp::FieldContext& ctx, const char* field, const std::vector<Ref>& list,
                  std::size_t needed) {
    if (list.size() < needed) {
        ctx.error(std::string(field) + ": needs at least " + std::to_string(needed) +
                  " entries, has " + std::to_string(list.size()));
        // Returning here keeps the loop below from reading past the end of a short list.
        return;
    }
    for (std::size_t i = 0; i < needed; ++i)
        if (!list[i]) ctx.error(std::string(field) + ": entry " + std::to_string(i) + " is empty");
}

template <class Ref> void checkSet(hp::FieldContext& ctx, const char* field, const Ref& ref) {
    if (!ref) ctx.error(std::string(field) + ": not set; the level's spawns need it");
}

} // namespace

void GMLevel1::describe(hp::ClassBuilder<GMLevel1>& c) {
    c.field("obstaclePrefabs", &GMLevel1::obstaclePrefabs)
        .field("EnemyPrefabs", &GMLevel1::EnemyPrefabs)
        .field("coinPrefabs", &GMLevel1::coinPrefabs)
        .field("coinSpawner", &GMLevel1::coinSpawner)
        .field("endLevePros", &GMLevel1::endLevePros)
        .field("HealthPrefab", &GMLevel1::HealthPrefab)
        .field("obstacleSpawnPoint", &GMLevel1::obstacleSpawnPoint)
        .field("enemySpawnPoint", &GMLevel1::enemySpawnPoint)
        .field("levelEnderSpawnPoint", &GMLevel1::levelEnderSpawnPoint)
        .field("Image1", &GMLevel1::Image1)
        .field("Image2", &GMLevel1::Image2)
        .field("taptoPlay", &GMLevel1::taptoPlay)
        .field("coinCountText", &GMLevel1::coinCountText)
        .field("TargetCoin", &GMLevel1::TargetCoin)
        .field("canEndLevel", &GMLevel1::canEndLevel)
        .method("StartGamplay", &GMLevel1::StartGamplay)
        .validate([](const GMLevel1& d, hp::FieldContext& ctx) {
            // These minimums follow the indices used by the steps: 0 and 1 for obstacles and
            // enemies, 0 to 3 for coins and their points. Raise them together with the cycles.
            checkEntries(ctx, "obstaclePrefabs", d.obstaclePrefabs, 2);
            checkEntries(ctx, "EnemyPrefabs", d.EnemyPrefabs, 2);
            checkEntries(ctx, "coinPrefabs", d.coinPrefabs, 4);
            checkEntries(ctx, "coinSpawner", d.coinSpawner, 4);
            checkSet(ctx, "endLevePros", d.endLevePros);
            checkSet(ctx, "HealthPrefab", d.HealthPrefab);
            checkSet(ctx, "obstacleSpawnPoint", d.obstacleSpawnPoint);
            checkSet(ctx, "enemySpawnPoint", d.enemySpawnPoint);
            checkSet(ctx, "levelEnderSpawnPoint", d.levelEnderSpawnPoint);
        })
        .classState([] {
            coinCounter = 0;
            a = 0;
            b = 0;
        });
}

} // namespace game
