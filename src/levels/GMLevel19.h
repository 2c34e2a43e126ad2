#pragma once

#include "platform/base/Refs.h"
#include "platform/objects/Registry.h"
#include "platform/objects/Sequence.h"

namespace game {

// The closing level: an info screen, then after a tap a timed conversation of six
// bubbles between the old woman and the girl, then the store.
class GMLevel19 final : public hp::Behaviour {
  public:
    hp::ObjectRef InfoScreen;
    hp::ObjectRef BuriConvo1, BuriConvo2, BuriConvo3;
    hp::ObjectRef DukhuConvo1, DukhuConvo2, DukhuConvo3;
    hp::ObjectRef NormalCanvas;
    hp::ObjectRef StoreCanvas;
    int CoinNumber = 0;

    void TappedOnInfoScreen();

    static void describe(hp::ClassBuilder<GMLevel19>& c);

  protected:
    void start() override;
    void onDisable() override;

  private:
    // OpenConversation, then speech1 to speech6, each started by the one before.
    hp::Sequence conversationStep(int step);
};

} // namespace game
