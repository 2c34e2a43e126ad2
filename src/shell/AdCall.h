#pragma once

#include "platform/objects/Registry.h"

namespace game {

// Asks the advertising service for adverts; it learns nothing back and grants nothing.
class AdCall final : public hp::Behaviour {
  public:
    void start() override;

    void ShowInterestial();
    void ShowRewardedVideo();

    static void describe(hp::ClassBuilder<AdCall>& c);
};

} // namespace game
