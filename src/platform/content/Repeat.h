#pragma once

// Objects and lists laid out once per entry of a list the game names (Registry::addSeries),
// so content that grows with the game's data is written once. Read before the object
// schema sees the keys: what comes out is plain content, checked as any other.
//
// In a children list, {"repeat": "levels", "objects": [...], "columns": 5, "spacing": [190,
// 140], "with": {"key": ["1", "2", ...]}} stands for one copy of each object per entry, in
// place, entry by entry. In a behaviour's field, {"repeat": "levels", "item": "Canvas/
// Level{level}"} stands for the list of the item filled in per entry. "{name}" in any string
// or key is the entry's number of that name or its value in "with"; a string that is just
// "{name}" takes the value itself, so a number stays a number.

#include "platform/base/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace hp {

class Diagnostics;
class Registry;
using Json = nlohmann::json;

class Repeats {
  public:
    Repeats(const Registry& registry, int sceneCount, Diagnostics& d, std::string file)
        : registry_(registry), sceneCount_(sceneCount), d_(d), file_(std::move(file)) {}

    // A value that is a repeat, and a list that holds one: only those need laying out, so
    // every other value is read where it stands, not copied.
    static bool isRepeat(const Json& value);
    static bool holdsRepeat(const Json& list);

    // The list with each repeat entry replaced by its copies. Copy i of a laid-out object
    // moves its "ui" rect by `spacing` times its column and row; one that would leave
    // `parent` (the list's owner, when it has a rect) is an error, not an overlap.
    Json children(const Json& list, const std::string& where, const Rect* parent) const;
    // A field's value, its repeat (if it is one) made into the list it stands for.
    Json field(const Json& value, const std::string& where) const;

  private:
    const Registry& registry_;
    int sceneCount_;
    Diagnostics& d_;
    std::string file_;
};

} // namespace hp
