#include "OffscreenWorld.h"

#include "game/Registration.h"
#include "platform/base/Files.h"
#include "platform/content/Content.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

namespace {

// Row pieces are laid side by side with a slight overlap, so a picture joins itself: its two
// edge columns must agree, and every band must run flat into the overlap or the join steps.
const std::set<std::string, std::less<>> kRowTags = {"Background", "Tree", "Bush", "Ground",
                                                     "Water"};
constexpr int kPixelsPerUnit = 64;
// Wider than the widest overlap the looper leaves (1 % of a far piece).
constexpr float kFlatMargin = 0.025f;
constexpr int kChannelTolerance = 40;
// Antialiasing on a band that is flat but not pixel-aligned.
constexpr int kRowsAllowedToDiffer = 2;

using Rows = std::map<std::string, hp::Vec2>; // picture -> its size in world units

// The row pictures an object shows, and those its looper lays out.
void collect(const hp::Content& content, const hp::ObjectDesc& o, Rows& rows) {
    if (kRowTags.count(o.tag) && o.sprite && !o.sprite->image.empty())
        rows.emplace(o.sprite->image, o.sprite->size);
    for (const auto& b : o.behaviours) {
        if (b.type != "BGLooper" || !b.fields.contains("rows")) continue;
        for (const auto& row : b.fields["rows"]) {
            const hp::Template* piece = content.findTemplate(row.value("piece", ""));
            if (!piece || !piece->root.sprite) continue;
            hp::Vec2 size = piece->root.sprite->size;
            if (row.contains("size")) size = {row["size"][0], row["size"][1]};
            const hp::Json pictures = row.value("picture", hp::Json(piece->root.sprite->image));
            for (const auto& image : pictures.is_array() ? pictures : hp::Json::array({pictures}))
                rows.emplace(image.get<std::string>(), size);
        }
    }
    for (const auto& child : o.children)
        collect(content, child, rows);
}

struct Surface {
    SDL_Surface* s = nullptr;
    ~Surface() { SDL_FreeSurface(s); }
    SDL_Color at(int x, int y) const {
        SDL_Color c{};
        Uint32 v = 0;
        SDL_memcpy(&v, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
        SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
};

// Colours premultiplied by alpha: two transparent pixels match whatever their colour.
bool near(SDL_Color a, SDL_Color b) {
    auto ch = [](int v, int alpha) { return v * alpha / 255; };
    return std::abs(ch(a.r, a.a) - ch(b.r, b.a)) <= kChannelTolerance &&
           std::abs(ch(a.g, a.a) - ch(b.g, b.a)) <= kChannelTolerance &&
           std::abs(ch(a.b, a.a) - ch(b.b, b.a)) <= kChannelTolerance &&
           std::abs(a.a - b.a) <= kChannelTolerance;
}

// The rows at which two columns differ; the first one found, for the message.
int differingRows(const Surface& s, int x0, int x1, int& firstRow) {
    int count = 0;
    firstRow = -1;
    for (int y = 0; y < s.s->h; ++y)
        if (!near(s.at(x0, y), s.at(x1, y))) {
            if (firstRow < 0) firstRow = y;
            ++count;
        }
    return count;
}

TEST(SceneryRowSeams, EveryRowPictureJoinsItselfFlat) {
    sdl_test::useOffscreenVideo();
    hp::sdl::MediaLibraries media;
    ASSERT_TRUE(media.ok()) << media.error();
    const sdl_test::ShippedContent shipped;
    const hp::Content* content = shipped.content.get();
    ASSERT_TRUE(content);

    Rows rows;
    for (const auto& [name, t] : content->templates())
        collect(*content, t->root, rows);
    for (int i = 0; i < content->sceneCount(); ++i)
        for (const auto& root : content->scene(i)->roots)
            collect(*content, root, rows);
    // The shared rows and every level's own: a count that falls means the search broke.
    ASSERT_GT(rows.size(), 20u);

    for (const auto& [image, size] : rows) {
        SCOPED_TRACE(image);
        const auto svg = hp::readFile(content->dir() / "art" / (image + ".svg"));
        ASSERT_TRUE(svg) << "no art/" << image << ".svg";
        const int w = static_cast<int>(size.x * kPixelsPerUnit);
        const int h = static_cast<int>(size.y * kPixelsPerUnit);
        SDL_RWops* source = SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size()));
        Surface raw{IMG_LoadSizedSVG_RW(source, w, h)};
        SDL_RWclose(source);
        ASSERT_TRUE(raw.s) << IMG_GetError();
        Surface px{SDL_ConvertSurfaceFormat(raw.s, SDL_PIXELFORMAT_RGBA32, 0)};
        ASSERT_TRUE(px.s);
        ASSERT_EQ(px.s->w, w);

        int row = -1;
        const int edges = differingRows(px, 0, w - 1, row);
        EXPECT_LE(edges, kRowsAllowedToDiffer)
            << image << ": the left and right edges differ in " << edges << " of " << h
            << " rows (first at y " << row << " of " << h << ")";
        const int margin = std::max(2, static_cast<int>(w * kFlatMargin));
        // Where neighbours overlap, a see-through pixel is drawn twice and shows darker.
        for (const int x : {0, margin, w - 1 - margin, w - 1}) {
            int seeThrough = 0;
            for (int y = 0; y < h; ++y) {
                const Uint8 a = px.at(x, y).a;
                if (a > 5 && a < 250) ++seeThrough;
            }
            EXPECT_LE(seeThrough, kRowsAllowedToDiffer + 1)
                << image << ": " << seeThrough << " see-through pixels in column " << x;
        }
        for (const auto& [edge, inward, side] :
             {std::tuple{0, 1, "left"}, std::tuple{w - 1, -1, "right"}}) {
            for (int d = 1; d <= margin; ++d) {
                const int differ = differingRows(px, edge, edge + inward * d, row);
                if (differ > kRowsAllowedToDiffer) {
                    ADD_FAILURE() << image << ": not flat " << d << " px from the " << side
                                  << " edge (" << differ << " rows differ, first at y " << row
                                  << " of " << h << ")";
                    break;
                }
            }
        }
    }
}

} // namespace
