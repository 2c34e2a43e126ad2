#include "scenery/BGLooper.h"

#include "platform/content/Content.h"
#include "shell/Vocabulary.h"

#include <array>
#include <string_view>

namespace game {

namespace {
struct Row {
    std::string_view tag;
    float BGLooper::*count;
    // Some rows land a little short of their end so that neighbours overlap, not gap.
    float shortBy; // in piece widths
};

constexpr std::array kRows{
    Row{tag::Background, &BGLooper::noOfBG, 0.03f}, Row{tag::Tree, &BGLooper::noOfTree, 0.0f},
    Row{tag::Bush, &BGLooper::noOfBush, 0.03f},     Row{tag::Ground, &BGLooper::noOfGround, 0.03f},
    Row{tag::Water, &BGLooper::noOfWater, 0.0f},
};

constexpr std::array kRemoved{tag::Enemy, tag::Obstacle, tag::Pickup};

const Row* rowOf(std::string_view tag) {
    for (const Row& row : kRows)
        if (row.tag == tag) return &row;
    return nullptr;
}

// Where a piece of width w at x goes on to: the end of its row, less the overlap. The
// looper moves pieces by it in float; the layout spaces them by it in double, so that a
// row's pieces stand exactly where the hand-laid ones of old stood.
template <class F> F movedOn(F x, F w, F count, F shortBy) {
    return x + w * count - shortBy * w;
}
} // namespace

void BGLooper::awake() {
    for (const SceneryRow& r : rows) {
        const Row* row = r.piece ? rowOf(r.piece.target->root.tag) : nullptr;
        if (!row) continue; // --check has said why
        const int count = static_cast<int>(this->*row->count);
        double pitch = 0;
        for (int k = 0; k < count; ++k) {
            const double x = r.at.x + k * pitch;
            hp::GameObject* piece = spawn(r.piece, hp::Vec2{static_cast<float>(x), r.at.y});
            if (!piece) return;
            piece->setName(piece->name() + std::to_string(k + 1));
            if (hp::Sprite* s = piece->sprite()) {
                if (!r.pictures.empty()) s->image = r.pictures[k % r.pictures.size()];
                if (r.size.x > 0) s->size = r.size;
            }
            // A row of `count` pieces spans one move on, so every seam keeps its overlap.
            if (k == 0)
                pitch = movedOn<double>(0, piece->spriteBounds().size().x, this->*row->count,
                                        row->shortBy) /
                        (this->*row->count);
        }
    }
}

void BGLooper::onTriggerEnter(hp::GameObject& other) {
    for (std::string_view removed : kRemoved)
        if (other.compareTag(removed)) {
            destroy(other);
            return;
        }
    const Row* row = rowOf(other.tag());
    if (!row) return;
    // Only a real piece knows its width: one without a picture or a box stays put.
    if (!other.sprite() || !other.collider()) return;
    const float w = other.spriteBounds().size().x;
    const hp::Vec3 p = other.position();
    other.setPosition(hp::Vec3{movedOn(p.x, w, this->*row->count, row->shortBy), p.y, p.z});
}

void BGLooper::describe(hp::ClassBuilder<BGLooper>& c) {
    c.field("noOfBG", &BGLooper::noOfBG)
        .field("noOfTree", &BGLooper::noOfTree)
        .field("noOfBush", &BGLooper::noOfBush)
        .field("noOfGround", &BGLooper::noOfGround)
        .field("noOfWater", &BGLooper::noOfWater)
        .field("rows", &BGLooper::rows)
        .validate([](const BGLooper& b, hp::FieldContext& ctx) {
            for (std::size_t i = 0; i < b.rows.size(); ++i) {
                const SceneryRow& r = b.rows[i];
                if (!r.piece) continue; // reported as it was read
                const hp::ObjectDesc& piece = r.piece.target->root;
                const std::string where = "rows[" + std::to_string(i) + "]: ";
                const Row* row = rowOf(piece.tag);
                if (!row)
                    ctx.error(where + "the piece '" + r.piece.target->name + "' is tagged '" +
                              piece.tag + "', which the looper does not move on");
                else if (!piece.sprite || piece.colliders.empty())
                    ctx.error(where + "the piece '" + r.piece.target->name +
                              "' needs a picture and a collider to be moved on");
                else if (b.*row->count < 1)
                    ctx.error(where + "its row needs at least one piece");
            }
        });
}

} // namespace game

namespace hp {

std::string FieldCodec<game::SceneryRow>::typeName() {
    return "scenery row";
}

void FieldCodec<game::SceneryRow>::read(const Json& v, FieldContext& ctx, game::SceneryRow& out) {
    if (!v.is_object() || !v.contains("piece") || !v.contains("at"))
        return ctx.error("expected {\"piece\": template, \"at\": [x, y], \"picture\": name or "
                         "[names in turn], \"size\": [w, h]}");
    for (auto& [key, value] : v.items()) {
        if (key == "piece")
            FieldCodec<TemplateRef>::read(value, ctx, out.piece);
        else if (key == "at")
            FieldCodec<Vec2>::read(value, ctx, out.at);
        else if (key == "picture" && value.is_array())
            FieldCodec<std::vector<std::string>>::read(value, ctx, out.pictures);
        else if (key == "picture")
            FieldCodec<std::string>::read(value, ctx, out.pictures.emplace_back());
        else if (key == "size")
            FieldCodec<Vec2>::read(value, ctx, out.size);
        else
            ctx.error("a row has no key '" + key + "' (piece, at, picture, size)");
    }
}

} // namespace hp
