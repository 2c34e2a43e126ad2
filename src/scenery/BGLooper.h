#pragma once

#include "platform/objects/Registry.h"

#include <string>
#include <vector>

namespace game {

// One row of scenery as the designer gives it: the looper lays its pieces side by side,
// as many as its count for the piece's tag, at the spacing it keeps them at for ever.
struct SceneryRow {
    hp::TemplateRef piece;
    hp::Vec2 at; // the first piece's centre
    // The pieces' pictures in turn, so a row can mix them; none: the piece's own.
    std::vector<std::string> pictures;
    hp::Vec2 size; // the picture's size; zero: the piece's own
};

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
    std::vector<SceneryRow> rows;

    void awake() override;
    void onTriggerEnter(hp::GameObject& other) override;

    static void describe(hp::ClassBuilder<BGLooper>& c);
};

} // namespace game

namespace hp {
template <> struct FieldCodec<game::SceneryRow> {
    static std::string typeName();
    static void read(const Json& v, FieldContext& ctx, game::SceneryRow& out);
};
} // namespace hp
