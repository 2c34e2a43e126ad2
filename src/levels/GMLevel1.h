#pragma once

#include "platform/base/Refs.h"
#include "platform/objects/Components.h"
#include "platform/objects/Registry.h"
#include "platform/objects/Sequence.h"

#include <vector>

namespace game {

// The level-1 director: a picture introduction, obstacles, enemies, coins and hearts on
// two cycles that advance only while the player walks, and the level end once enough
// coins are in. Owns the coin counter that coins raise and the gorilla spends.
class GMLevel1 final : public hp::Behaviour {
  public:
    static inline int coinCounter = 0;
    // Positions in the obstacle/enemy cycle (0..3) and the coin/heart cycle (0..4).
    static inline int a = 0;
    static inline int b = 0;

    std::vector<hp::TemplateRef> obstaclePrefabs = std::vector<hp::TemplateRef>(2);
    std::vector<hp::TemplateRef> EnemyPrefabs = std::vector<hp::TemplateRef>(2);
    std::vector<hp::TemplateRef> coinPrefabs = std::vector<hp::TemplateRef>(4);
    std::vector<hp::ObjectRef> coinSpawner = std::vector<hp::ObjectRef>(4);
    hp::TemplateRef endLevePros;
    hp::TemplateRef HealthPrefab;
    hp::ObjectRef obstacleSpawnPoint;
    hp::ObjectRef enemySpawnPoint;
    hp::ObjectRef levelEnderSpawnPoint;
    hp::ObjectRef Image1, Image2;
    hp::ObjectRef taptoPlay;
    hp::ComponentRef<hp::UiElement> coinCountText;
    int TargetCoin = 0;
    bool canEndLevel = false;

    void StartGamplay();

    static void describe(hp::ClassBuilder<GMLevel1>& c);

  protected:
    void start() override;
    void update() override;

  private:
    hp::Sequence StartGameAfterTap();
    bool playerWalks() const;
    void obstacleStep();
    void coinStep();

    void SpawnObstacle(int num);
    void SpawnEnemys(int num);
    void SpawnCoins(int num);
    void SpawnHeart();
    void EndLevelObs();

    float timer = 0;
    float timer2 = 0;
    bool once = false;
    hp::ObjectRef player;
};

} // namespace game
