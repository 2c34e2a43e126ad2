#pragma once

// The one design behind the collecting levels' directors (levels 2 to 18 today): the
// scene opens frozen, the start button starts the level's spawn schedule, and the portal
// opens once 16 of the level's items have been collected. Each level is a class of its
// own that names its designer fields and gives, as data in Level<L>, its counter and its
// schedule.

#include "platform/objects/Components.h"
#include "platform/objects/Registry.h"

#include <string_view>
#include <vector>

namespace game::levels {

// A designer field of level class L: the name the scene data uses and the member.
template <class L, class M> struct Named {
    std::string_view name;
    M L::*member = nullptr;
};

// Where a spawn row puts its template.
enum class Where {
    RandomPoint, // a random entry among the first few of the point list
    FirstPoint,  // the first entry of the point list
    Point,       // a single named point
};

// A template drawn from a list, its index kept for others to read (level 17's obstacles).
template <class L> struct PickFromList {
    Named<L, std::vector<hp::TemplateRef>> list;
    int entries = 0;
    Named<L, int> chosen;
};

// One row of a schedule: StartGame registers `method` as a repeating call after
// `firstDelay`, every `interval` (seconds of scaled time). Rows with a negative first
// delay are called by the director itself, not by the schedule.
template <class L> struct SpawnRow {
    std::string_view method;
    float firstDelay;
    float interval;
    Named<L, hp::TemplateRef> prefab;
    Where where;
    Named<L, hp::ObjectRef> point{};
    float rotation = 0; // degrees, anticlockwise
    PickFromList<L> pick{};
};

// The first delay of a row the director calls itself, on its own draw.
inline constexpr float kByDraw = -1;

// The level's constants: its number, its item counter and the fields the portal and the
// every-frame labels use.
// The defaults are the family's usual spellings; a level states only where it differs.
template <class L, class Count> struct LevelSpec {
    int number;
    Count* counter;
    bool clearCounterAtStart = true;
    std::string_view canEndLevelName = "canEndLevel";
    Named<L, std::vector<hp::ObjectRef>> points{"coins", &L::coins};
    int randomPoints = 3; // how many entries of the point list the random spawns use
    Named<L, hp::TemplateRef> portal{"portalPREFAB", &L::portalPREFAB};
    Named<L, hp::ObjectRef> portalPoint{"portalPoint", &L::portalPoint};
    Named<L, hp::ComponentRef<hp::UiElement>> coinText{"coinText", &L::coinText};
    Named<L, hp::ComponentRef<hp::UiElement>> itemText;
};

inline constexpr int kItemsToOpenPortal = 16;

// Specialised next to each level's definitions: `spec` (a LevelSpec) and `schedule`
// (an array of SpawnRow).
template <class L> struct Level;

template <class L> class CollectDirector : public hp::Behaviour {
  public:
    bool canEndLevel = false;
    // True while the portal has not yet been spawned in this scene.
    bool once = true;

    void StartGame();

    // The shared half of each level's field table.
    static void describeDirector(hp::ClassBuilder<L>& c);
    // The whole table of a level whose fields are all named in Level<L>.
    static void describe(hp::ClassBuilder<L>& c) { describeDirector(c); }

  protected:
    void start() override;
    void update() override;

  private:
    void spawnFrom(const SpawnRow<L>& row);
    hp::GameObject* randomPoint();
    L& self() { return static_cast<L&>(*this); }
};

} // namespace game::levels
