#include "shell/AdCall.h"

#include "platform/engine/Services.h"

namespace game {

namespace {
constexpr std::string_view kWhere = hp::Adverts::kDefaultLocation;
}

void AdCall::start() {
    services().ads().cacheInterstitial(kWhere);
    services().ads().cacheRewardedVideo(kWhere);
}

void AdCall::ShowInterestial() {
    services().ads().showInterstitial(kWhere);
}

// Shown at once, without waiting for the cache request: the service may decline.
void AdCall::ShowRewardedVideo() {
    services().ads().cacheRewardedVideo(kWhere);
    services().ads().showRewardedVideo(kWhere);
}

void AdCall::describe(hp::ClassBuilder<AdCall>& c) {
    c.method("ShowInterestial", &AdCall::ShowInterestial)
        .method("ShowRewardedVideo", &AdCall::ShowRewardedVideo);
}

} // namespace game
