/*
 * Checks the ad behaviour through the service's log of calls: what it asks for at start, what
 * button clicks add, and that the game is not held up.
 */
#include "TestWorld.h"

#include "platform/engine/Services.h"
#include "shell/AdCall.h"

#include <gtest/gtest.h>

using testing_support::TestWorld;

namespace {

TEST(AdCall, CachesBothOnStartAndEachShowReachesTheService) {
    TestWorld w;
    w.addScene(R"([{"name": "Ads", "behaviours": [{"type": "AdCall"}]},
                   {"name": "Canvas", "ui": {"type": "canvas"}, "children": [
                     {"name": "Interstitial", "ui": {"type": "button", "onClick": [{"target": "Ads", "call": "AdCall.ShowInterestial"}]}},
                     {"name": "Video", "ui": {"type": "button", "onClick": [{"target": "Ads", "call": "AdCall.ShowRewardedVideo"}]}}]}])");
    w.start();
    w.frames(1);
    // Bound once and compared twice, so the second check relies on the log growing in place.
    const auto& calls = w.engine().services().ads().calls();
    EXPECT_EQ(calls, (std::vector<std::string>{"cacheInterstitial:Default",
                                               "cacheRewardedVideo:Default"}));
    // Nothing was fetched: showing is only a request, and the game goes on.
    w.click("Canvas/Interstitial");
    w.click("Canvas/Video");
    w.click("Canvas/Video");
    w.frames(1);
    // A video press adds a cache request and then a show, while the interstitial press adds a show
    // alone. Two requests from the start, one interstitial and two video pairs make seven entries.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"cacheInterstitial:Default", "cacheRewardedVideo:Default",
                                        "showInterstitial:Default", "cacheRewardedVideo:Default",
                                        "showRewardedVideo:Default", "cacheRewardedVideo:Default",
                                        "showRewardedVideo:Default"}));
    EXPECT_EQ(w.engine().sceneIndex(), 0);
    EXPECT_EQ(w.engine().timeScale(), 1);
}

} // namespace
