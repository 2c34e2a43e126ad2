#pragma once

#include "platform/objects/Registry.h"

namespace game {

// A coin that collects itself when the collector tagged "MyPlayer" enters it.
class CoinTriggerScript final : public hp::Behaviour {
  public:
    hp::TemplateRef ParticleSystem; // the collection effect

    void onTriggerEnter(hp::GameObject& other) override;

    static void describe(hp::ClassBuilder<CoinTriggerScript>& c);
};

} // namespace game
