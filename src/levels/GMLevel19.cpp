#include "levels/GMLevel19.h"

#include <string>

#include "levels/Panels.h"
#include "shell/Vocabulary.h"

#include "platform/base/Log.h"
#include "platform/base/SavedInts.h"

#include <array>
#include <iterator>

namespace game {

namespace {

// One step of the conversation: wait, hide, show, then start the next step.
struct Step {
    const char* name;
    float wait;
    // Pointers to members, so one constant table serves whichever instance runs the step. alsoHide
    // may be null; hide and show are used unchecked and must be set.
    hp::ObjectRef GMLevel19::*hide;
    hp::ObjectRef GMLevel19::*alsoHide;
    hp::ObjectRef GMLevel19::*show;
};

constexpr Step kConversation[] = {
    {"OpenConversation", 1, &GMLevel19::InfoScreen, nullptr, &GMLevel19::BuriConvo1},
    {"speech1", 2, &GMLevel19::BuriConvo1, nullptr, &GMLevel19::DukhuConvo1},
    {"speech2", 3, &GMLevel19::DukhuConvo1, nullptr, &GMLevel19::BuriConvo2},
    {"speech3", 4, &GMLevel19::BuriConvo2, nullptr, &GMLevel19::DukhuConvo2},
    {"speech4", 6, &GMLevel19::DukhuConvo2, nullptr, &GMLevel19::BuriConvo3},
    {"speech5", 6, &GMLevel19::BuriConvo3, nullptr, &GMLevel19::DukhuConvo3},
    // The last bubble goes, and the normal interface makes way for the store.
    {"speech6", 3, &GMLevel19::DukhuConvo3, &GMLevel19::NormalCanvas, &GMLevel19::StoreCanvas},
};

} // namespace

void GMLevel19::start() {
    levels::setShown(InfoScreen, true);
}

void GMLevel19::TappedOnInfoScreen() {
    // The debug line names what was tapped: a bare word in the log tells a reader nothing.
    hp::Log::info(std::string(logtext::Tapped) + " the info screen: the conversation begins");
    startSequence(conversationStep(0));
}

hp::Sequence GMLevel19::conversationStep(int step) {
    const Step& s = kConversation[step];
    // Each wait counts from the end of the step before: the last bubble appears at 1+2+3+4+6+6 =
    // 22 seconds after the tap.
    co_await hp::wait(s.wait);
    levels::setShown(this->*s.hide, false);
    if (s.alsoHide) levels::setShown(this->*s.alsoHide, false);
    levels::setShown(this->*s.show, true);
    // With seven rows, step 6 gives 7 < 7, which is false and ends the chain.
    if (step + 1 < static_cast<int>(std::size(kConversation)))
        startSequence(conversationStep(step + 1));
}

// Leaving the level (or switching this object off) settles the coin balance.
void GMLevel19::onDisable() {
    saved().set(key::Coins, CoinNumber);
}

void GMLevel19::describe(hp::ClassBuilder<GMLevel19>& c) {
    c.field("InfoScreen", &GMLevel19::InfoScreen)
        .field("BuriConvo1", &GMLevel19::BuriConvo1)
        .field("BuriConvo2", &GMLevel19::BuriConvo2)
        .field("BuriConvo3", &GMLevel19::BuriConvo3)
        .field("DukhuConvo1", &GMLevel19::DukhuConvo1)
        .field("DukhuConvo2", &GMLevel19::DukhuConvo2)
        .field("DukhuConvo3", &GMLevel19::DukhuConvo3)
        .field("NormalCanvas", &GMLevel19::NormalCanvas)
        .field("StoreCanvas", &GMLevel19::StoreCanvas)
        .field("CoinNumber", &GMLevel19::CoinNumber)
        .method("TappedOnInfoScreen", &GMLevel19::TappedOnInfoScreen);
}

} // namespace game
