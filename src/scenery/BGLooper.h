#pragma once

#include "platform/Registry.h"

namespace game {

// Stands behind the player's view. A piece of scenery that enters it jumps ahead by the
// length of its row and shows again in front of the player; creatures, obstacles and
// pickups that enter it are removed.
class BGLooper final : public hp::Behaviour {
  public:
    // Pieces laid side by side in each row.
    float noOfBG = 3;
    float noOfTree = 5;
    float noOfBush = 3;
    float noOfGround = 3;
    float noOfWater = 4;

    void onTriggerEnter(hp::GameObject& other) override;

    static void describe(hp::ClassBuilder<BGLooper>& c);
};

} // namespace game
