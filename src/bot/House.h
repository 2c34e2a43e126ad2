#pragma once

// Level 19 as a player meets it: tap the info screen, listen to the conversation, shop
// within a greed budget, press Done and read which ending the house shows.

#include "bot/Bot.h"

#include <memory>
#include <string>

namespace bot {

struct HouseOptions {
    // The greed figure the bot keeps its shopping within, in percent.
    float greedBudget = 20;
};

// What the bot saw in the house, for its caller.
struct HouseVisit {
    bool shopOpened = false;
    int bought = 0;     // purchases the purse covered
    int refused = 0;    // purchases the shop turned down
    int spent = 0;      // coins they cost, as the purse showed
    std::string greed;  // the figure on screen as Done was pressed ("4.25 %")
    std::string ending; // "good" or "bad" once an ending shows
};

// The strategy for the level-19 scene; it writes what it sees into `visit`.
std::unique_ptr<Strategy> oldWomansHouse(HouseOptions options, std::shared_ptr<HouseVisit> visit);

} // namespace bot
